#include "game/chat.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <allegro.h>
#include <cstdlib>

#include "front/sound.h"
#include "front/text_wrap.h"
#include "gfx/page.h"
#include "shared/assets.h"

std::vector<std::string> g_sChatBuffer;
int g_nChatSize = 0;

// Per thread, as the sound queue's.
static thread_local bool g_bChatMuted = false;

void MuteChat(bool muted) { g_bChatMuted = muted; }

void PutInChat(const char* text) {
    if (g_bChatMuted) return;
    PlaySound(GetSample(SND_CHAT), false);
    g_sChatBuffer.push_back(text);
}

void ClearChat() { g_sChatBuffer.clear(); }

void DrawChat(int lines, int scroll) {
    BITMAP* page = GetDrawPage();
    int n = static_cast<int>(g_sChatBuffer.size());
    int t = text_height(font) / 2;
    int y = GetScreenH() - 50;
    int newest = std::min(n - scroll - 1, n - 1);
    int oldest = std::max(0, n - lines - scroll);
    int colour = 110;
    for (int line = newest; line >= oldest; line--) {
        // Newer lines hidden below the bottom row are announced there.
        const char* text = (scroll != 0 && line == newest) ? "V V V" : g_sChatBuffer[line].c_str();
        textout_ex(page, font, text, 10, y + t, colour, -1);
        y -= 15;
        colour -= 2;
    }
}

void GetChatArea(int lines, int scroll, int area[4]) {
    int n = static_cast<int>(g_sChatBuffer.size());
    int newest = std::min(n - scroll - 1, n - 1);
    int oldest = std::max(0, n - lines - scroll);
    int t = text_height(font) / 2;
    int y = GetScreenH() - 50 + t;
    area[0] = 10;
    area[1] = y - 15 * (newest - oldest);
    area[2] = 9;
    area[3] = y + text_height(font) - 1;
    for (int line = newest; line >= oldest; line--) {
        const char* text = (scroll != 0 && line == newest) ? "V V V" : g_sChatBuffer[line].c_str();
        area[2] = std::max(area[2], 10 + text_length(font, text) - 1);
    }
}

// Destroyed planets sink below every living one.
static long long ScoreKey(const SScore* entry) {
    return static_cast<long long>(entry->pPlanet->nScore) - (entry->pPlanet->bDead ? 100000 : 0);
}

int score_compare(const void* a, const void* b) {
    long long ka = ScoreKey(static_cast<const SScore*>(a));
    long long kb = ScoreKey(static_cast<const SScore*>(b));
    if (ka > kb) return -1;
    if (ka < kb) return 1;
    return 0;
}


void DrawScores(PlanetVector* planets, int highlight, int maxBottom) {
    static std::vector<SScore> scores;
    if (highlight == -1 || scores.empty()) {
        scores.resize(planets->size());
        for (size_t i = 0; i < planets->size(); i++) scores[i].pPlanet = &(*planets)[i];
        return;
    }
    // qsort is not stable: sorting only when needed keeps equal keys in the
    // places they had, so the table does not flicker from frame to frame.
    for (size_t i = 1; i < scores.size(); i++) {
        if (score_compare(&scores[i], &scores[i - 1]) < 0) {
            qsort(scores.data(), scores.size(), sizeof(SScore), score_compare);
            break;
        }
    }

    BITMAP* page = GetDrawPage();
    int W = GetScreenW();
    int H = GetScreenH();
    int h = 15 * static_cast<int>(scores.size());
    int t = text_height(font) / 2;
    // Up from the middle as far as it must go to end above maxBottom, but not
    // off the top of the screen.
    int top = (H - h) / 2 - 20;
    int shift = std::min(0, maxBottom - ((H + h) / 2 + 20));
    shift = std::max(shift, -top);
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    rectfill(page, W / 2 - 100, top + shift, W / 2 + 100, (H + h) / 2 + 20 + shift, 30);
    solid_mode();
    for (size_t k = 0; k < scores.size(); k++) {
        const SPlanet* planet = scores[k].pPlanet;
        bool marked = planet - planets->data() == highlight;
        int y = (H - h) / 2 + 15 * static_cast<int>(k) + shift;
        // A name too long for its row is cut short of its score.
        char score[16];
        std::snprintf(score, sizeof score, "%d", planet->nScore);
        const std::string name = FitText(planet->sName, 160 - text_length(font, score) - 8);
        textout_ex(page, font, name.c_str(), W / 2 - 80, y + t, marked ? 128 : 110, -1);
        textout_right_ex(page, font, score, W / 2 + 80, y + t, planet->bDead ? 50 : 110, -1);
    }
}
