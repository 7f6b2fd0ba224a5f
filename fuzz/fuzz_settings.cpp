// settings.ini as a player may leave it: read at start-up with the load rules
// (and the palette list it names), rewritten at exit, read again. Every value
// must land in its range, and the rewritten file must give the game back
// exactly what it was playing with.
#include <cmath>
#include <string>

#include "app/settings.h"
#include "front/menu.h"
#include "fuzz_support.h"
#include "galaxy/palette.h"
#include "game/chat.h"
#include "shared/config_file.h"
#include "shared/world.h"

namespace {

const char* const kSettingsFile = "settings.ini";

struct SLoaded {
    SVideoSettings video;
    std::string sName;
    int nChat, nRace, nGameType, nMaxScore, nBots, nPalettes, nCurrentPalette;
    float fDamage;
};

SLoaded Load() {
    SelectConfigFile(kSettingsFile);
    SLoaded s;
    LoadSettings(&s.video);
    LoadPalettes();
    s.sName = GetPlayerName();
    s.nChat = g_nChatSize;
    s.nRace = g_nPlayerRace;
    s.nGameType = g_nGameType;
    s.nMaxScore = g_nMaxPoints;
    s.nBots = g_nNumComputerPlayers;
    s.fDamage = g_fDamageMultiplier;
    s.nPalettes = GetPaletteCount();
    s.nCurrentPalette = GetCurrentPalette();
    return s;
}

void CheckRanges(const SLoaded& s) {
    if (s.sName.empty()) fuzz::Fault("empty player name");
    if (s.nChat < 0 || s.nChat > 3) fuzz::Fault("chat outside 0..3");
    if (s.nRace < 0 || s.nRace > 2) fuzz::Fault("race outside 0..2");
    if (s.nGameType < 0 || s.nGameType > 1) fuzz::Fault("gametype outside 0..1");
    if (s.nMaxScore < 5 || s.nMaxScore > MAX_SCORE_LIMIT) fuzz::Fault("maxscore outside its range");
    if (s.nBots < 0 || s.nBots > MAX_COMPUTER_PLAYERS) fuzz::Fault("bots outside its range");
    if (!(s.fDamage >= 0.0f && s.fDamage <= MAX_DAMAGE_MULTIPLIER)) fuzz::Fault("damage_x outside 0..100");
    if (s.nPalettes < 1 || s.nCurrentPalette < 0 || s.nCurrentPalette >= s.nPalettes)
        fuzz::Fault("no palette in use");
}

bool SameGame(const SLoaded& a, const SLoaded& b) {
    // damage_x is written with six decimals.
    return a.video.nWidth == b.video.nWidth && a.video.nHeight == b.video.nHeight &&
           a.video.bFullscreen == b.video.bFullscreen && a.sName == b.sName && a.nChat == b.nChat &&
           a.nRace == b.nRace && a.nGameType == b.nGameType && a.nMaxScore == b.nMaxScore &&
           a.nBots == b.nBots && std::fabs(a.fDamage - b.fDamage) <= 1e-6f && a.nPalettes == b.nPalettes &&
           a.nCurrentPalette == b.nCurrentPalette;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Start(argc, argv);
    // One real palette image for the keys to name; "palette0 = p.bmp" in the
    // seeds loads it.
    PALETTE pal;
    for (int i = 0; i < PAL_SIZE; ++i) pal[i].r = pal[i].g = pal[i].b = static_cast<unsigned char>(i / 4);
    BITMAP* image = create_bitmap_ex(8, 4, 4);
    clear_to_color(image, 0);
    save_bitmap("palettes/p.bmp", image, pal);
    destroy_bitmap(image);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_config_data("", 0);  // let go of the last file before it is replaced
    fuzz::WriteFile(kSettingsFile, data, size);
    const SLoaded first = Load();
    CheckRanges(first);
    WriteSettingsFile(kSettingsFile);
    const SLoaded again = Load();
    if (!SameGame(first, again)) fuzz::Fault("the rewritten settings.ini reads back differently");
    return 0;
}
