// starmatter-autoplay: whole games with no window, every planet (planet 0
// included) played by the computer, with the game's own set-up, turn logic
// and victory test. The same arguments give the same game to the last digit.
//
// Where the windowed game seeds the standard generator with the clock (at
// set-up) and the tick count (every frame), autoplay uses --seed S at set-up
// and S + frame number every frame.
#include <allegro.h>
#include <loadpng.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/computer_player.h"
#include "app/settings.h"
#include "game/autoplay.h"
#include "game/replay_check.h"
#include "gfx/page.h"
#include "net/net_autoplay.h"
#include "shared/world.h"

namespace {

// Everything the command line can set, with the values used when an option is absent; ParseOptions
// fills it and main turns it into a local, replayed or network game.
struct Options {
    std::string dataDir = ".";
    std::string mission;
    int bots = 1;
    int gameType = 0;
    int maxScore = 5;
    int turns = 500;
    unsigned seed = 1;
    std::vector<int> races;
    std::vector<int> levels;
    std::string trace;
    std::string record;
    std::string replay;
    // ParseOptions sets this for any option outside its kNotGameOptions list, which includes
    // --host, --players and --mission, so --join and --replay can refuse such a command line.
    bool gameOptions = false;  // any option that sets up a new game
    // Network games: host on [ADDRESS:]PORT for this many humans, or join one.
    std::string host;
    int players = 0;
    std::string join;
    std::string name;
    // A long because ParseInt writes a long; NetMain narrows it to 32 bits, which the 0..UINT_MAX
    // range keeps intact.
    long protocol = NET_PROTOCOL_VERSION;
};

// Printed after any parse failure, below the one-line reason ParseOptions has already given.
void Usage() {
    std::fprintf(stderr,
                 "usage: starmatter-autoplay [--data-dir DIR] --mission FILE [--bots N] "
                 "[--gametype 0|1] [--maxscore N] [--turns N] [--seed S] [--races LIST] "
                 "[--levels LIST] [--trace FILE] [--record FILE]\n"
                 "       starmatter-autoplay [--data-dir DIR] --replay FILE [--trace FILE]\n"
                 "       starmatter-autoplay [--data-dir DIR] --host [ADDRESS:]PORT --players N --mission FILE\n"
                 "           [game options as above] [--name NAME]\n"
                 "       starmatter-autoplay [--data-dir DIR] --join HOST[:PORT] [--name NAME] [--trace FILE] "
                 "[--record FILE]\n"
                 "  LIST is a comma-separated value per planet from planet 0: its race (0 waves, 1 bombs, "
                 "2 probes/bursts) or its computer level (0 Easy, 1 Normal, 2 Hard)\n"
                 "  --record writes a replay of the game; --replay plays one back and checks every turn\n"
                 "  (exit 0: every turn matches, 3: it diverges, 1: the file cannot be used)\n"
                 "  --host waits for N-1 players to join, then plays; --join plays the host's game; each\n"
                 "  process plays its own planet as a computer player would (exit 0: the game was played\n"
                 "  to its end, 1: it could not start or the host went away, 3: the worlds went out of step)\n"
                 "  --protocol N claims another network protocol (to test the refusal)\n");
}

// Accepts only a whole decimal number within lo..hi: empty text, trailing characters such as "5x",
// or overflow of long fail, and *out is left untouched on failure; for example "12" with range
// 1..10 fails while "7" gives 7.
bool ParseInt(const char* text, long lo, long hi, long* out) {
    char* end = nullptr;
    // strtol sets errno only on overflow, so a leftover ERANGE from an earlier call would
    // otherwise reject a good number.
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || value < lo || value > hi) return false;
    *out = value;
    return true;
}

// A comma-separated list of numbers 0..2 (races, levels).
bool ParseList(const char* text, std::vector<int>* values) {
    std::string list(text);
    size_t pos = 0;
    // Running while pos <= size makes a trailing comma yield one more, empty item, which ParseInt
    // rejects; "1,,2" and "" fail the same way, while "0,2,1" pushes 0, 2, 1 and stops at the last
    // item.
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        std::string item = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        long value = 0;
        if (!ParseInt(item.c_str(), 0, 2, &value)) return false;
        values->push_back(static_cast<int>(value));
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return !values->empty();
}

// Every option takes exactly one value from the next argument, so an option given last fails. The
// mode checks then run in order: join, host/players pairing, replay, and only a new local or
// hosted game needs --mission.
bool ParseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "starmatter-autoplay: %s needs a value\n", arg.c_str());
            return false;
        }
        const char* value = argv[++i];
        long number = 0;
        bool ok = true;
        // --host, --players and --mission are left out of this list, so they count as game options
        // and --join or --replay combined with them is refused.
        static const char* const kNotGameOptions[] = {"--data-dir", "--trace", "--replay", "--record",
                                                      "--join", "--name", "--protocol"};
        bool gameOption = true;
        for (const char* option : kNotGameOptions) gameOption = gameOption && arg != option;
        if (gameOption) o->gameOptions = true;
        if (arg == "--data-dir") {
            o->dataDir = value;
        } else if (arg == "--record") {
            o->record = value;
        } else if (arg == "--replay") {
            o->replay = value;
        } else if (arg == "--mission") {
            o->mission = value;
        } else if (arg == "--bots") {
            // The field is written even when ok is false; the check after the chain then rejects
            // the whole command line, so the bad value is never used.
            ok = ParseInt(value, 1, MAX_COMPUTER_PLAYERS, &number);
            o->bots = static_cast<int>(number);
        } else if (arg == "--gametype") {
            ok = ParseInt(value, 0, 1, &number);
            o->gameType = static_cast<int>(number);
        } else if (arg == "--maxscore") {
            ok = ParseInt(value, 1, MAX_SCORE_LIMIT, &number);
            o->maxScore = static_cast<int>(number);
        } else if (arg == "--turns") {
            ok = ParseInt(value, 1, 1000000, &number);
            o->turns = static_cast<int>(number);
        } else if (arg == "--seed") {
            ok = ParseInt(value, 0, UINT_MAX, &number);
            // The range 0..UINT_MAX already checked fits unsigned, so the cast keeps the value.
            o->seed = static_cast<unsigned>(number);
        } else if (arg == "--races") {
            ok = ParseList(value, &o->races);
        } else if (arg == "--levels") {
            ok = ParseList(value, &o->levels);
        } else if (arg == "--trace") {
            o->trace = value;
        } else if (arg == "--host") {
            o->host = value;
        } else if (arg == "--players") {
            ok = ParseInt(value, 2, MAX_HUMAN_PLAYERS, &number);
            o->players = static_cast<int>(number);
        } else if (arg == "--join") {
            o->join = value;
        } else if (arg == "--name") {
            o->name = value;
        } else if (arg == "--protocol") {
            // Parses straight into o->protocol, which is why that field is a long.
            ok = ParseInt(value, 0, UINT_MAX, &o->protocol);
        } else {
            std::fprintf(stderr, "starmatter-autoplay: unknown option %s\n", arg.c_str());
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "starmatter-autoplay: bad value for %s: %s\n", arg.c_str(), value);
            return false;
        }
    }
    // A joiner takes no game settings of its own, so it returns before the host/players pairing
    // and the --mission requirement.
    if (!o->join.empty()) {
        if (o->gameOptions || !o->replay.empty()) {
            std::fprintf(stderr, "starmatter-autoplay: --join plays the host's game and takes no game options\n");
            return false;
        }
        return true;
    }
    // --players only accepts 2 and up, so 0 here means the option was not given.
    if (!o->host.empty() && o->players == 0) {
        std::fprintf(stderr, "starmatter-autoplay: --host needs --players N (2 to %d)\n", MAX_HUMAN_PLAYERS);
        return false;
    }
    if (o->players != 0 && o->host.empty()) {
        std::fprintf(stderr, "starmatter-autoplay: --players goes with --host\n");
        return false;
    }
    // A replay carries its own game, so it skips the --mission requirement; --replay with --host
    // is refused here because --host counts as a game option.
    if (!o->replay.empty()) {
        if (o->gameOptions) {
            std::fprintf(stderr, "starmatter-autoplay: --replay plays a recorded game and takes no game options\n");
            return false;
        }
        return true;
    }
    // Reached only for a local game or --host.
    if (o->mission.empty()) {
        std::fprintf(stderr, "starmatter-autoplay: --mission is required\n");
        return false;
    }
    return true;
}

// A file named on the command line, relative to where the tool was started
// (it works in the data folder).
std::string FromStartFolder(const std::string& file) {
    // Empty names stay empty so an unset --trace, --record or --replay still reads as unset;
    // absolute names are kept. It must run before main's chdir: "out.txt" started in /work becomes
    // /work/out.txt. If getcwd fails the name stays relative.
    if (file.empty() || file[0] == '/') return file;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return file;
    return std::string(cwd) + "/" + file;
}

// The mission may be named relative to where the tool was started or to the
// data folder; the data folder becomes the working directory.
std::string ResolveMission(const std::string& mission) {
    // A mission readable from the start folder becomes an absolute path; otherwise the name is
    // returned as given and, after main's chdir, is looked up in the data folder. An empty
    // mission, as for --join or --replay, fails access and stays empty.
    char resolved[PATH_MAX];
    if (access(mission.c_str(), R_OK) == 0 && realpath(mission.c_str(), resolved)) return resolved;
    return mission;
}

// Plays a replay back; the exit status says whether every turn matched.
int ReplayMain(const std::string& file, const std::function<void(const std::string&)>& printLine) {
    // The timing covers the whole check for the turns/s figure; a zero duration prints 0 instead
    // of dividing by zero.
    auto started = std::chrono::steady_clock::now();
    SReplayCheck check = CheckReplay(file, printLine);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Status 0 when every turn matched, 3 on divergence (also written to stderr so it shows when
    // stdout is redirected), 1 for any other outcome, with the reason from sWhy.
    switch (check.eOutcome) {
        case REPLAY_MATCHES:
            std::printf("replay matches: %d turns\nspeed: %.1f turns/s\n", check.nTurns,
                        seconds > 0 ? check.nTurns / seconds : 0.0);
            return 0;
        case REPLAY_DIVERGES:
            std::printf("replay diverges at turn %d\n", check.nDivergedAt);
            std::fprintf(stderr, "starmatter-autoplay: replay diverges at turn %d\n", check.nDivergedAt);
            return 3;
        default:
            std::fprintf(stderr, "starmatter-autoplay: cannot use %s: %s\n", file.c_str(), check.sWhy.c_str());
            return 1;
    }
}

void PrintResult(const SAutoplayResult& result) {
    // When flags overlap, game over wins over stalled, which wins over reaching the turn limit.
    const char* ending = result.bGameOver ? "game over" : (result.bStalled ? "stalled" : "turn limit");
    std::printf("result: %s after %d turns", ending, result.nTurns);
    // nWinner indexes vNames, so a winner of 2 prints the third name; a negative value means no
    // winner.
    if (result.nWinner >= 0) {
        std::printf(", winner %d (%s)", result.nWinner, result.vNames[result.nWinner].c_str());
    } else {
        std::printf(", no winner");
    }
    std::printf("; scores");
    for (int score : result.vScores) std::printf(" %d", score);
    // Levels are printed only when the result carries them, each by its name.
    if (!result.vLevels.empty()) {
        std::printf("; levels");
        for (int level : result.vLevels) std::printf(" %s", GetAILevelName(level));
    }
    std::printf("\n");
}

// Shared by the local game and NetMain so both start from the same fields; the trace is not among
// them because printLine writes it.
SAutoplayOptions GameOptions(const Options& options, const std::string& mission) {
    SAutoplayOptions play;
    play.sMissionFile = mission;
    play.nBots = options.bots;
    play.nGameType = options.gameType;
    play.nMaxScore = options.maxScore;
    play.nTurns = options.turns;
    play.nSeed = options.seed;
    play.vRaces = options.races;
    play.vLevels = options.levels;
    play.sRecordFile = options.record;
    return play;
}

// A network game; the exit status says how it ended.
int NetMain(const Options& options, const std::string& mission, const std::function<void(const std::string&)>& printLine) {
    SNetAutoplayOptions net;
    net.bHost = !options.host.empty();
    net.game = GameOptions(options, mission);
    // Without --name, the host is called "Host" and a joiner "Joiner".
    net.sName = options.name.empty() ? (net.bHost ? "Host" : "Joiner") : options.name;
    // protocol was parsed within 0..UINT_MAX, so it fits uint32_t.
    net.nProtocol = static_cast<uint32_t>(options.protocol);
    std::string why;
    if (net.bHost) {
        // "PORT" listens on every interface, "ADDRESS:PORT" on that one only.
        std::string where = options.host.find(':') == std::string::npos ? "*:" + options.host : options.host;
        if (!ParseNetAddress(where, DEFAULT_NET_PORT, &net.sBindHost, &net.nPort, &why)) {
            std::fprintf(stderr, "starmatter-autoplay: bad value for --host: %s (%s)\n", options.host.c_str(), why.c_str());
            return 2;
        }
        if (net.sBindHost == "*") net.sBindHost.clear();
        net.nPlayers = options.players;
    } else {
        // The joiner's HOST[:PORT] is passed on as typed for PlayNetAutoGame to use.
        net.sAddress = options.join;
    }
    SNetAutoplayResult result;
    // A false return means no game was played; result.sMessage carries the reason.
    if (!PlayNetAutoGame(net, printLine, &result)) {
        std::fprintf(stderr, "starmatter-autoplay: %s\n", result.sMessage.c_str());
        return 1;
    }
    PrintResult(result.game);
    std::printf("network: %s\n", result.sMessage.c_str());
    // Checked in order: a failed replay write (1), then invariant faults (3), then how the network
    // game ended, so a game that ended normally still fails if its record or invariants did.
    if (!result.game.sRecordError.empty()) {
        std::fprintf(stderr, "starmatter-autoplay: the replay was not written: %s\n", result.game.sRecordError.c_str());
        return 1;
    }
    if (result.game.nInvariantFaults > 0) {
        std::printf("invariants: %d faulty frames, first: %s\n", result.game.nInvariantFaults,
                    result.game.sFirstFault.c_str());
        return 3;
    }
    switch (result.eEnd) {
        case NET_GAME_ENDED:
            return 0;
        case NET_OUT_OF_STEP:
            std::fprintf(stderr, "starmatter-autoplay: %s\n", result.sMessage.c_str());
            return 3;
        default:
            std::fprintf(stderr, "starmatter-autoplay: %s\n", result.sMessage.c_str());
            return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        Usage();
        return 2;
    }
    // Names from the command line are resolved before the chdir below, because afterwards relative
    // names would be read inside the data folder.
    std::string mission = ResolveMission(options.mission);
    options.trace = FromStartFolder(options.trace);
    options.record = FromStartFolder(options.record);
    options.replay = FromStartFolder(options.replay);
    if (chdir(options.dataDir.c_str()) != 0) {
        std::fprintf(stderr, "starmatter-autoplay: cannot enter %s: %s\n", options.dataDir.c_str(),
                     std::strerror(errno));
        return 1;
    }
    // The null system driver needs no display and no sound card.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "starmatter-autoplay: cannot start Allegro\n");
        return 1;
    }
    // Colour depth and PNG loading are set before any game data is loaded.
    set_color_depth(8);
    register_png_file_type();
    // The loading screen draws into a page nobody sees.
    BITMAP* page = create_bitmap(800, 600);
    // Drawing goes to this page, so it is set before any game set-up runs and cleared before the
    // bitmap is destroyed at the end of each mode below.
    SetDrawPage(page);

    FILE* trace = nullptr;
    // The trace is opened after the chdir, which is why main made its name absolute first.
    if (!options.trace.empty()) {
        trace = std::fopen(options.trace.c_str(), "w");
        if (!trace) {
            std::fprintf(stderr, "starmatter-autoplay: cannot write %s\n", options.trace.c_str());
            return 1;
        }
    }
    // Each line goes to stdout and, when a trace is open, to the trace too; the lambda holds the
    // FILE pointer, so it is used only before the fclose on each path.
    auto printLine = [trace](const std::string& line) {
        std::printf("%s\n", line.c_str());
        if (trace) std::fprintf(trace, "%s\n", line.c_str());
    };
    // Replay comes before network and local play; ParseOptions has already refused a replay with
    // game options.
    if (!options.replay.empty()) {
        int status = ReplayMain(options.replay, printLine);
        if (trace) std::fclose(trace);
        SetDrawPage(nullptr);
        destroy_bitmap(page);
        return status;
    }

    // Either --host or --join makes a network game; ParseOptions ensures --join has no game
    // options and --host has --players.
    if (!options.host.empty() || !options.join.empty()) {
        int status = NetMain(options, mission, printLine);
        if (trace) std::fclose(trace);
        SetDrawPage(nullptr);
        destroy_bitmap(page);
        return status;
    }

    SAutoplayOptions play = GameOptions(options, mission);

    auto started = std::chrono::steady_clock::now();
    SAutoplayResult result;
    // The clock stops right after the game, so the speed figures leave out closing files and
    // printing.
    bool played = PlayAutoGame(play, printLine, &result);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (trace) std::fclose(trace);
    SetDrawPage(nullptr);
    destroy_bitmap(page);
    // The error names the mission as typed, not its resolved path.
    if (!played) {
        std::fprintf(stderr, "starmatter-autoplay: cannot play %s: %s\n", options.mission.c_str(),
                     result.sError.c_str());
        return 1;
    }

    PrintResult(result);
    // Both rates fall back to 0 when no time was measured.
    std::printf("speed: %.0f frames/s, %.1f turns/s\n", seconds > 0 ? result.nFrames / seconds : 0.0,
                seconds > 0 ? result.nTurns / seconds : 0.0);
    // A failed replay write gives 1 and is checked before invariant faults, which give 3; a game
    // with neither exits 0.
    if (!result.sRecordError.empty()) {
        std::fprintf(stderr, "starmatter-autoplay: the replay was not written: %s\n", result.sRecordError.c_str());
        return 1;
    }
    if (result.nInvariantFaults > 0) {
        std::printf("invariants: %d faulty frames, first: %s\n", result.nInvariantFaults, result.sFirstFault.c_str());
        return 3;
    }
    return 0;
}
