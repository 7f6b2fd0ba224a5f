/*
 * Draws a headline and its reason, wrapped to the screen's width less 40 pixels, centred on the
 * screen each tick with a hint line beneath, and returns once the player presses Esc or Enter,
 * clicks the first mouse button, the time limit passes, or g_bQuit is set.
 */
#include "game/message_screen.h"

#include <allegro.h>

#include "app/app_state.h"
#include "front/text_wrap.h"
#include "gfx/page.h"
#include "input/input_functions.h"

void ShowMessageUntilDismissed(const std::string& headline, const std::string& reason) {
    const int shownSince = g_nTime.load();
    while (!g_bQuit) {
        const int startTick = g_nTime.load();
        BITMAP* page = GetDrawPage();
        const int cx = GetScreenW() / 2;
        // The headline stands 12 pixels above the middle; each wrapped line steps 12 lower, and
        // the hint sits 24 below the last line drawn.
        int y = GetScreenH() / 2 - 12;
        textout_centre_ex(page, font, headline.c_str(), cx, y, COL_TEXT, -1);
        for (const std::string& line : WrapText(reason, GetScreenW() - 40)) {
            y += 12;
            textout_centre_ex(page, font, line.c_str(), cx, y, COL_TEXT, -1);
        }
        textout_centre_ex(page, font, "Press Esc or click to return to the menu", cx, y + 24, COL_PROGRESS_TEXT, -1);
        ShowPage();
        UpdateInput();
        // The limit counts from shownSince, not from this frame's start: 50 * 10 ticks, the ten
        // seconds the header names.
        if (IsKeyJustPressed(KEY_ESC) || IsKeyJustPressed(KEY_ENTER) || IsMKeyJustPressed(0) ||
            g_nTime.load() - shownSince > 50 * 10)
            break;
        WaitForNextTick(startTick);
    }
}
