/*
 * Names, lists and prunes the replay files of one folder. NewReplayPath builds a name from the
 * local start time and the mission file's stem, then adds a number until neither the replay nor
 * its ".part" file exists. ListReplays and PruneReplays both rely on FilesByAge, which returns the
 * folder's regular files oldest first, with ties broken by path. File system errors are caught in
 * error codes and skipped, so an unreadable folder gives an empty list.
 */
#include "replay/replay_folder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "replay/replay_file.h"

namespace fs = std::filesystem;

namespace {

// The mission's file name without folder and extension, in characters any
// file system takes.
std::string MissionStem(const std::string& missionFile) {
    std::string stem = fs::path(missionFile).stem().string();
    for (char& c : stem) {
        // Any character other than a-z, A-Z, 0-9, '-' and '_' becomes '_', so "missions/open
        // field.mis" gives "open_field".
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_';
        if (!plain) c = '_';
    }
    if (stem.size() > 64) stem.resize(64);
    return stem.empty() ? "game" : stem;
}

bool IsReplayName(const fs::path& p) { return p.extension() == REPLAY_EXTENSION; }

struct SAged {
    fs::path path;
    fs::file_time_type when;
};

// Regular files of the folder that `keep` accepts, oldest first.
std::vector<SAged> FilesByAge(const std::string& folder, bool (*keep)(const fs::path&)) {
    std::vector<SAged> files;
    std::error_code ec;
    // A failed open or step ends the loop with the files gathered so far; a file whose type or
    // write time cannot be read is left out.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statError;
        if (!it->is_regular_file(statError) || !keep(it->path())) continue;
        const fs::file_time_type when = it->last_write_time(statError);
        if (!statError) files.push_back({it->path(), when});
    }
    std::sort(files.begin(), files.end(), [](const SAged& a, const SAged& b) {
        // Equal write times fall back to the path, so the order never depends on how the directory
        // lists its entries.
        return a.when != b.when ? a.when < b.when : a.path < b.path;
    });
    return files;
}

}  // namespace

std::string NewReplayPath(const std::string& folder, const std::string& missionFile, std::time_t when) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    char stamp[32] = "undated";
    std::tm local;
    // If localtime_r fails, the name keeps "undated" in place of the stamp.
    if (localtime_r(&when, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    const std::string base = folder + "/" + stamp + "_" + MissionStem(missionFile);
    std::string path = base + REPLAY_EXTENSION;
    // A name counts as taken if the replay or the same name plus ".part" exists; the first clash
    // tries base_2, then base_3, and so on.
    for (int n = 2; fs::exists(path, ec) || fs::exists(path + ".part", ec); n++)
        path = base + "_" + std::to_string(n) + REPLAY_EXTENSION;
    return path;
}

std::vector<std::string> ListReplays(const std::string& folder) {
    std::vector<std::string> names;
    for (const SAged& f : FilesByAge(folder, IsReplayName)) names.push_back(f.path.string());
    // FilesByAge gives the oldest first, so reversing it puts the newest first.
    std::reverse(names.begin(), names.end());
    return names;
}

void PruneReplays(const std::string& folder, size_t keep) {
    std::error_code ec;
    std::vector<SAged> replays = FilesByAge(folder, IsReplayName);
    // With 5 replays and keep 3, i takes the values 0 and 1, removing the two oldest; writing i +
    // keep rather than size - keep avoids an underflow when keep exceeds the count.
    for (size_t i = 0; i + keep < replays.size(); i++) fs::remove(replays[i].path, ec);
    const auto dayAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // Only ".part" files last written more than 24 hours ago are removed.
    for (const SAged& part : FilesByAge(folder, [](const fs::path& p) { return p.extension() == ".part"; })) {
        if (part.when < dayAgo) fs::remove(part.path, ec);
    }
}
