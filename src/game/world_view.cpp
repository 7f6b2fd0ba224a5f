/*
 * Draws the world onto the draw page, each item at its world position minus the view offset. It
 * draws a grid of crosses, planets with race symbols whose colour pulses with the global tick,
 * guides for the local planet's order, and planet labels. Waves, bombs and NPCs are drawn by their
 * own functions; particles are drawn here as brushes centred on their position.
 */
#include "game/world_view.h"

#include <allegro.h>

#include <cmath>
#include <cstdio>

#include "app/app_state.h"
#include "gfx/aa.h"
#include "gfx/page.h"
#include "input/input_functions.h"
#include "sim/bomb.h"
#include "sim/npc.h"
#include "sim/wave.h"

// Guides reach well past any screen; aa_line clips them per column.
constexpr float RAY_LENGTH = 3000.0f;

void DrawGrid(int viewX, int viewY) {
    BITMAP* page = GetDrawPage();
    // Two extra columns and rows cover the partly visible cells at both edges.
    int cols = GetScreenW() / 128 + 2;
    int rows = GetScreenH() / 128 + 2;
    // Offset of the first grid line: for viewX 300 it is 256 - 300 = -44, so crosses fall at -44,
    // 84, 212 and so on.
    int ox = (viewX / 128) * 128 - viewX;
    int oy = (viewY / 128) * 128 - viewY;
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < cols; c++) {
            int x = c * 128 + ox;
            int y = r * 128 + oy;
            vline(page, x, y - 10, y + 10, COL_GRID);
            hline(page, x - 10, y, x + 10, COL_GRID);
            // Sixteen dots 8 pixels apart run right and down from each cross, reaching 120 pixels,
            // just short of the next cross.
            for (int k = 0; k < 16; k++) {
                putpixel(page, x, y + 8 * k, COL_GRID);
                putpixel(page, x + 8 * k, y, COL_GRID);
            }
        }
    }
}

int GetPulseColour(int tick) {
    // The angle is rounded to float before the sine, as the pulse always was.
    float angle = static_cast<float>(TWO_PI * tick / 120.0);
    // The pulse has one period every 120 ticks and ranges from 0 to 120: tick 30 gives 120, and
    // tick 90 gives 0.
    return static_cast<int>(sinf(angle) * 60.0f + 60.0f);
}

static void DrawRay(BITMAP* page, int sx, int sy, float angle) {
    aa_line(page, sx, sy, static_cast<int>(sx + cosf(angle) * RAY_LENGTH),
            static_cast<int>(sy + sinf(angle) * RAY_LENGTH), COL_GUIDE);
}

// The aimed line of a bomb or probe, with a tick across it every 100 pixels.
static void DrawAimGuide(BITMAP* page, const SPlanet& p, int sx, int sy, int viewX, int viewY) {
    aa_line(page, sx, sy, p.nTargetX - viewX, p.nTargetY - viewY, COL_GUIDE);
    float dx = static_cast<float>(p.nTargetX - p.nX);
    float dy = static_cast<float>(p.nTargetY - p.nY);
    float dist = sqrtf(dx * dx + dy * dy);
    float c = cosf(p.fOrderAngle);
    float s = sinf(p.fOrderAngle);
    // Ticks fall every 100 pixels strictly short of the target, so a target 250 away gets ticks at
    // 100 and 200. Each tick is 10 pixels long and square to fOrderAngle.
    for (int t = 100; t < dist; t += 100) {
        // The point is truncated to whole pixels before the tick's ends are offset from it.
        float px = static_cast<float>(static_cast<int>(sx + t * c));
        float py = static_cast<float>(static_cast<int>(sy + t * s));
        aa_line(page, static_cast<int>(px - 5 * s), static_cast<int>(py + 5 * c),
                static_cast<int>(px + 5 * s), static_cast<int>(py - 5 * c), COL_GUIDE);
    }
}

static void DrawGuides(BITMAP* page, const SPlanet& p, int sx, int sy, int viewX, int viewY) {
    // The ring's radius grows with generators: 3 generators give 22 pixels.
    aa_circle(page, sx, sy, p.nGenerators * 4 + 10, COL_PLANET);
    if (p.nState == 0) aa_line(page, sx, sy, p.nTargetX - viewX, p.nTargetY - viewY, COL_GUIDE);
    putpixel(page, sx, sy, COL_PLANET);
    if (p.nState != 1 && p.nState != 2) return;
    // Race 0 shows rays at both stored angles. Race 1, and state 1 of the other races, show the
    // aim guide. The rest show a wedge of rays at fOrderAngle plus and minus fOrderParam.
    if (p.nRace == 0) {
        DrawRay(page, sx, sy, p.fOrderAngle);
        DrawRay(page, sx, sy, p.fOrderParam);
    } else if (p.nRace == 1 || p.nState == 1) {
        DrawAimGuide(page, p, sx, sy, viewX, viewY);
    } else {
        DrawRay(page, sx, sy, p.fOrderAngle - p.fOrderParam);
        DrawRay(page, sx, sy, p.fOrderAngle + p.fOrderParam);
    }
}

struct SStroke {
    int x1, y1, x2, y2;
};

// Stroke ends are offsets from the planet's centre. Each table's length must match the count
// DrawSymbol uses for it.
static const SStroke kStar[] = {{5, 0, 10, 0},   {-5, 0, -10, 0}, {0, -5, 0, -10},
                                {0, 5, 0, 10},   {4, 4, 7, 7},    {-4, -4, -7, -7},
                                {-4, 4, -7, 7},  {4, -4, 7, -7}};
static const SStroke kBars[] = {{10, -3, 10, 3}, {-10, -3, -10, 3}, {-3, -10, 3, -10}, {-3, 10, 3, 10}};
static const SStroke kMark[] = {{0, 5, 0, 10}, {-4, -3, -9, -6}, {4, -3, 9, -6}};

static void DrawSymbol(BITMAP* page, int race, int sx, int sy, int colour) {
    const SStroke* strokes = kStar;
    int count = 8;
    // Races 1 and 2 have their own strokes; every other race value draws kStar.
    if (race == 1) {
        strokes = kBars;
        count = 4;
    } else if (race == 2) {
        strokes = kMark;
        count = 3;
    }
    for (int i = 0; i < count; i++) {
        aa_line(page, sx + strokes[i].x1, sy + strokes[i].y1, sx + strokes[i].x2,
                sy + strokes[i].y2, colour);
    }
}

void DrawPlanets(PlanetVector* planets, int localPlayer, int viewX, int viewY) {
    BITMAP* page = GetDrawPage();
    // One pulse value is used for every planet in this frame, so all symbols brighten together.
    int pulse = GetPulseColour(g_nTime.load());
    for (size_t i = 0; i < planets->size(); i++) {
        const SPlanet& p = (*planets)[i];
        if (p.bDead) continue;
        int sx = p.nX - viewX;
        int sy = p.nY - viewY;
        // Only the local planet shows its ring and order guides; the others get a single pixel.
        if (static_cast<int>(i) == localPlayer) {
            DrawGuides(page, p, sx, sy, viewX, viewY);
        } else {
            putpixel(page, sx, sy, COL_PLANET);
        }
        DrawSymbol(page, p.nRace, sx, sy, pulse);
    }
}

void DrawPlanetNames(PlanetVector* planets, int localPlayer, int viewX, int viewY) {
    BITMAP* page = GetDrawPage();
    int half = text_height(font) / 2;
    int mx = 0;
    int my = 0;
    GetMousePos(&mx, &my);
    for (size_t i = 0; i < planets->size(); i++) {
        const SPlanet& p = (*planets)[i];
        if (p.bDead) continue;
        int sx = p.nX - viewX;
        int sy = p.nY - viewY;
        char number[16];
        const char* label = nullptr;
        // Other humans (a network game's) are known by their names; computer
        // players by their numbers unless the pointer is on them.
        const bool otherHuman = !p.bAI && static_cast<int>(i) != localPlayer;
        // The pointer counts as on a planet within 9 pixels on both axes. The local planet is
        // labelled only then, and with its name.
        if (otherHuman || (std::abs(sx - mx) <= 9 && std::abs(sy - my) <= 9)) {
            label = p.sName.c_str();
        } else if (static_cast<int>(i) != localPlayer) {
            std::snprintf(number, sizeof(number), "%d", static_cast<int>(i));
            label = number;
        }
        // The label's centre sits 22 pixels below the planet's.
        if (label) textout_centre_ex(page, font, label, sx, sy - half + 22, COL_PLANET, -1);
    }
    solid_mode();
}

void DrawWaves(WaveList* waves, int viewX, int viewY) {
    for (SWave& wave : *waves) DrawWave(&wave, viewX, viewY);
}

void DrawBombs(BombList* bombs, int viewX, int viewY) {
    for (SBomb& bomb : *bombs) DrawBomb(&bomb, viewX, viewY);
}

void DrawNPCs(NPCList* npcs, int viewX, int viewY) {
    for (SNPC& npc : *npcs) DrawNPC(&npc, viewX, viewY);
}

void DrawParticles(ParticleList* particles, int viewX, int viewY) {
    BITMAP* page = GetDrawPage();
    for (const SParticle& particle : *particles) {
        // Particles without a brush are skipped.
        if (!particle.pBrush) continue;
        draw_trans_sprite(page, particle.pBrush, particle.nX - viewX - particle.pBrush->w / 2,
                          particle.nY - viewY - particle.pBrush->h / 2);
    }
}
