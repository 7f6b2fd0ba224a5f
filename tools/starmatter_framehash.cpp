// starmatter-framehash: plays a scripted game with no window, drawing every
// frame exactly as the game does onto a memory page, and prints a hash of
// each finished page. Two builds that print the same lines draw the same
// pictures; scripts/compare-builds uses it to check that a change to the
// drawing or the simulation changed nothing a player sees.
#include <allegro.h>
#include <loadpng.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "gfx/page.h"
#include "input/input_functions.h"

namespace {

uint32_t PageHash(BITMAP* page) {
    uint32_t h = 2166136261u;  // FNV-1a over the rows
    for (int y = 0; y < page->h; ++y)
        for (int x = 0; x < page->w; ++x) h = (h ^ page->line[y][x]) * 16777619u;
    return h;
}

// The keys and mouse of frame f: view modes, grid, scrolling past every edge
// of the world, orders of several kinds, the help overlay and the score table.
void ScriptFrame(int f, int w, int h, char* keys, int* buttons, int* mx, int* my) {
    std::memset(keys, 0, INPUT_NUM_KEYS);
    *buttons = 0;
    *mx = w / 2 + (f * 7) % 200 - 100;
    *my = h / 2 + (f * 5) % 160 - 80;
    if (f % 90 == 10) keys[KEY_F2] = 1;
    if (f % 400 == 200) keys[KEY_F3] = 1;
    const int phase = (f / 60) % 8;
    if (phase == 1) keys[KEY_RIGHT] = keys[KEY_DOWN] = 1;
    if (phase == 3) keys[KEY_LEFT] = 1;
    if (phase == 5) keys[KEY_UP] = keys[KEY_LEFT] = 1;
    if (phase == 6) keys[KEY_RIGHT] = 1;
    if (f % 300 >= 40 && f % 300 < 60) keys[KEY_F1] = 1;
    if (f % 300 >= 120 && f % 300 < 135) keys[KEY_F10] = 1;
    // An order now and then: aim with the right button, then end the turn.
    const int t = f % 130;
    if (t >= 20 && t < 30) *buttons = 2;
    if (t >= 26 && t < 30) *mx += 40;
    if (t == 35) keys[KEY_PGUP] = 1;
    if (t == 50) keys[KEY_TAB] = 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir = ".", mission = "missions/open_field.mis";
    int w = 1024, h = 768, frames = 1500, bots = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--data-dir") dataDir = argv[i + 1];
        else if (arg == "--mission") mission = argv[i + 1];
        else if (arg == "--size") std::sscanf(argv[i + 1], "%dx%d", &w, &h);
        else if (arg == "--frames") frames = std::atoi(argv[i + 1]);
        else if (arg == "--bots") bots = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: starmatter-framehash [--data-dir DIR] [--mission FILE] [--size WxH] "
                                 "[--frames N] [--bots N]\n");
            return 2;
        }
    }
    if (w < 1 || h < 1 || frames < 0 || bots < 0 || chdir(dataDir.c_str()) != 0) {
        std::fprintf(stderr, "starmatter-framehash: bad arguments or data folder\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(8);
    register_png_file_type();
    BITMAP* page = create_bitmap(w, h);
    clear_bitmap(page);
    SetDrawPage(page);

    std::unique_ptr<SGameState> game(new SGameState());
    SGameSetup setup;
    setup.sMissionFile = mission;
    setup.nNumComputerPlayers = bots;
    setup.nSeed = 77;
    setup.nScreenW = w;
    setup.nScreenH = h;
    g_nGameType = 1;
    g_nMaxPoints = 1000;
    std::string why;
    if (!SetUpGame(game.get(), setup, &why)) {
        std::fprintf(stderr, "starmatter-framehash: %s\n", why.c_str());
        return 1;
    }
    LayOutGameButtons(w, h);
    ShowPage();  // the loading screen is not part of the game's pictures
    char keys[INPUT_NUM_KEYS];
    uint32_t all = 0;
    for (int f = 0; f < frames; ++f) {
        int buttons = 0, mx = 0, my = 0;
        ScriptFrame(f, w, h, keys, &buttons, &mx, &my);
        UpdateInputFrom(keys, buttons, mx, my, 0);
        g_nTime = f;
        const bool left = GameFrame(*game) == FRAME_LEAVE;
        const uint32_t hash = PageHash(page);
        all = (all ^ hash) * 16777619u;
        std::printf("frame %d view %d,%d mode %d phase %d hash %08x\n", f, game->nViewX, game->nViewY,
                    game->nViewMode, game->bActionPhase, hash);
        ShowPage();
        if (left) break;
    }
    std::printf("all %08x\n", all);
    TearDownGame(game.get());
    SetDrawPage(nullptr);
    destroy_bitmap(page);
    return 0;
}
