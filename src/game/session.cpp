#include "game/session.h"

#include <allegro.h>

#include <vector>

#include "galaxy/galaxy.h"
#include "gfx/page.h"
#include "input/input_functions.h"
#include "shared/world.h"

int g_nPlayerNumber = 0;

// What a game is today: the mission is loaded with its loading screen, then
// its layers are released and the player is back in the menu. The planets,
// the turn loop and the end screen join here with the session.
int RunGame(SMissionProfile* profile) {
    // The click or key that started the game is not new in its first frame.
    ShowPage();
    UpdateInput();

    std::vector<SPoint> startPoints;
    BITMAP* space = nullptr;
    BITMAP* subspace = nullptr;
    // The menu only starts missions that passed the same checks; a file
    // changed since then is refused here and the player is back in the menu.
    if (LoadMission(profile->sMissionFile.c_str(), &startPoints, &space, &subspace)) {
        destroy_bitmap(space);
        destroy_bitmap(subspace);
    }
    return 0;
}
