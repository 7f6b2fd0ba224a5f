/*
 * Keeps the floating damage numbers in SAidsState and draws them, along with a shield bar under
 * each living planet. TrackDamage runs once a frame and compares each planet's charge with the one
 * it stored last frame. DrawDamageNumbers then reads the resulting list, while DrawShieldBars
 * reads only the planets.
 */
#include "game/damage_marks.h"

#include <allegro.h>

#include <algorithm>

#include "gfx/page.h"

namespace {

// Losses this close together (a wave's front crossing a planet over a few
// frames) read as one number.
constexpr int MERGE_FRAMES = 10;
constexpr int RISE = 20;          // pixels a number rises over its second
constexpr int BAR_HALF = 10;      // the bar spans the symbol's width
constexpr int BAR_BELOW = 13;     // between the symbol and the label
constexpr int COL_BAR_EMPTY = 40;

}  // namespace

void TrackDamage(SAidsState* aids, const PlanetVector& planets) {
    // With no stored charges, or a different planet count, this frame only records a baseline and
    // reports no loss.
    const bool first = aids->vLastCharge.size() != planets.size();
    if (!first) {
        for (size_t i = 0; i < planets.size(); i++) {
            const int loss = aids->vLastCharge[i] - planets[i].nShieldCharge;
            if (loss <= 0) continue;
            auto recent = std::find_if(aids->vDamage.begin(), aids->vDamage.end(), [&](const SDamageNumber& d) {
                return d.nPlanet == static_cast<int>(i) && d.nAge < MERGE_FRAMES;
            });
            if (recent != aids->vDamage.end()) {
                recent->nAmount += loss;
            } else {
                // Age -1 becomes 0 in the ageing step below. A loss of 30 followed three frames
                // later by one of 20 shows as -50.
                aids->vDamage.push_back({static_cast<int>(i), loss, -1});
            }
        }
    }
    for (SDamageNumber& d : aids->vDamage) d.nAge++;
    // Numbers are dropped once they reach DAMAGE_NUMBER_FRAMES, so each is drawn at ages 0..49.
    aids->vDamage.erase(std::remove_if(aids->vDamage.begin(), aids->vDamage.end(),
                                       [](const SDamageNumber& d) { return d.nAge >= DAMAGE_NUMBER_FRAMES; }),
                        aids->vDamage.end());
    aids->vLastCharge.resize(planets.size());
    for (size_t i = 0; i < planets.size(); i++) aids->vLastCharge[i] = planets[i].nShieldCharge;
}

void DrawDamageNumbers(const SAidsState& aids, const PlanetVector& planets, int viewX, int viewY) {
    BITMAP* page = GetDrawPage();
    for (const SDamageNumber& d : aids.vDamage) {
        if (d.nPlanet < 0 || d.nPlanet >= static_cast<int>(planets.size())) continue;
        const SPlanet& p = planets[static_cast<size_t>(d.nPlanet)];
        const int sx = p.nX - viewX;
        // Starts 24 pixels above the planet and rises RISE pixels over its life: at age 25 it is
        // 10 pixels higher.
        const int sy = p.nY - viewY - 24 - d.nAge * RISE / DAMAGE_NUMBER_FRAMES;
        // Down the palette's ramp: the number dims as it rises.
        const int colour = COL_PLANET - d.nAge;
        textprintf_centre_ex(page, font, sx, sy, colour, -1, "-%d", d.nAmount);
    }
}

void DrawShieldBars(const PlanetVector& planets, int viewX, int viewY) {
    BITMAP* page = GetDrawPage();
    for (const SPlanet& p : planets) {
        if (p.bDead) continue;
        const int sx = p.nX - viewX;
        const int y = p.nY - viewY + BAR_BELOW;
        const int cap = p.nShields * 1000;
        const int span = 2 * BAR_HALF + 1;
        // The 64-bit product keeps charge times 21 from overflowing. A charge of 1500 against two
        // shields (cap 2000) fills 1500 * 21 / 2000 = 15 pixels, and the clamp keeps a charge
        // above the cap or below zero inside the bar.
        int full = cap > 0 ? static_cast<int>(static_cast<long long>(p.nShieldCharge) * span / cap) : 0;
        full = std::max(0, std::min(span, full));
        for (int row = 0; row < 2; row++) {
            hline(page, sx - BAR_HALF, y + row, sx + BAR_HALF, COL_BAR_EMPTY);
            if (full > 0) hline(page, sx - BAR_HALF, y + row, sx - BAR_HALF + full - 1, COL_GUIDE);
        }
    }
}
