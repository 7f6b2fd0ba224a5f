#include "sim/bomb.h"

#include <allegro.h>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "front/sound.h"
#include "gfx/aa.h"
#include "gfx/page.h"
#include "shared/assets.h"
#include "sim/layer.h"
#include "sim/starmatter.h"
#include "sim/saturate.h"

// The cosine and sine of a heading. A projectile keeps its heading for its
// whole flight and steps every frame, so the last headings seen are kept in
// a small table (per thread that plays frames), found by their bits: the
// same float gives the same cosf and sinf, so a kept pair is what the
// functions would return.
static void HeadingOf(float angle, float* c, float* s) {
    struct Kept {
        uint32_t bits = 0;
        bool valid = false;
        float c = 0.0f, s = 0.0f;
    };
    static thread_local Kept kept[256];
    uint32_t bits;
    std::memcpy(&bits, &angle, sizeof bits);
    Kept& k = kept[(bits ^ (bits >> 8) ^ (bits >> 16) ^ (bits >> 24)) & 255u];
    if (!k.valid || k.bits != bits) {
        k.bits = bits;
        k.valid = true;
        k.c = cosf(angle);
        k.s = sinf(angle);
    }
    *c = k.c;
    *s = k.s;
}

// Where the projectile stands, relative to (offX, offY): the launch point
// plus nDistance steps along the heading, the sum truncated as a whole.
static void BombPosition(const SBomb& bomb, int offX, int offY, int* x, int* y) {
    float distance = static_cast<float>(bomb.nDistance);
    float c, s;
    HeadingOf(bomb.fAngle, &c, &s);
    *x = static_cast<int>(c * distance + bomb.nX - offX);
    *y = static_cast<int>(s * distance + bomb.nY - offY);
}

static void HitPlanets(PlanetVector* planets, SBomb* bomb, int x, int y) {
    for (size_t i = 0; i < planets->size(); i++) {
        SPlanet& planet = (*planets)[i];
        float dx = static_cast<float>(planet.nX - x);
        float dy = static_cast<float>(planet.nY - y);
        if (!(dx * dx + dy * dy < 9.0f)) continue;
        // A bomb flies over the planet that launched it.
        if (bomb->bExplodes && static_cast<int>(i) == bomb->nOwner) continue;
        if (!bomb->bExplodes && bomb->fRange > 0) {
            planet.nLastHitBy = bomb->nOwner;
            float damage = bomb->fRange * g_fDamageMultiplier / 5000 * bomb->nPower / 20;
            planet.nShieldCharge = TruncToInt(planet.nShieldCharge - damage);
            if (!(planet.bDead && planet.nShieldCharge <= 0)) PlaySound(GetSample(SND_HIT), x, y, false);
        }
        // Spent: while it stays in the planet's zone it is held at 0, and the
        // first step out of the zone ends it.
        bomb->fRange = 0;
    }
}

static void CollectCircles(PlanetVector* planets, const CircleReachList& circles, SBomb* bomb, int x, int y) {
    const size_t n = circles.vpCircle.size();
    const float* cx = circles.vfX.data();
    const float* cy = circles.vfY.data();
    const float* reach2 = circles.vfReach2.data();
    // Almost always no circle is in reach: one pass without side effects
    // (which the compiler vectorises) finds that out, the same comparisons
    // as below.
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    int any = 0;
    for (size_t k = 0; k < n; k++) {
        const float dx = cx[k] - fx;
        const float dy = cy[k] - fy;
        any |= dx * dx + dy * dy < reach2[k] ? 1 : 0;
    }
    if (!any) return;
    for (size_t k = 0; k < n; k++) {
        const float dx = cx[k] - x;
        const float dy = cy[k] - y;
        SNPC& circle = *circles.vpCircle[k];
        if (dx * dx + dy * dy < reach2[k] && circle.nTimer > 0) {
            (*planets)[bomb->nOwner].nScore += circle.nTimer / 100;
            circle.nTimer = -999;
            bomb->fRange = 0;
        }
    }
}

void MoveBomb(PlanetVector* planets, const CircleReachList* circles, SBomb* bomb, BITMAP* space, BITMAP* subspace) {
    if (bomb->nDelay > 0) {
        bomb->nDelay -= 1;
        return;
    }
    bomb->nDistance += 1;
    int x = 0;
    int y = 0;
    BombPosition(*bomb, 0, 0, &x, &y);
    int p = LayerValueOrClosed(subspace, x, y);
    bomb->fRange -= (100 - p) * 5;

    if (!bomb->bExplodes) {
        // The furrow fades as the range is used up.
        float strength = bomb->fRange / 5000;
        if (strength > 0) DestroyStars(bomb->bSubspace ? subspace : space, x, y, 2, strength);
    }
    if (bomb->bSubspace) return;
    HitPlanets(planets, bomb, x, y);
    if (g_nGameType == 1 && circles) CollectCircles(planets, *circles, bomb, x, y);
}

void MoveBomb(PlanetVector* planets, NPCList* npcs, SBomb* bomb, BITMAP* space, BITMAP* subspace) {
    CircleReachList circles;
    GatherCircles(npcs, &circles);
    MoveBomb(planets, &circles, bomb, space, subspace);
}

void DrawBomb(SBomb* bomb, int viewX, int viewY) {
    BITMAP* page = GetDrawPage();
    int x = 0;
    int y = 0;
    BombPosition(*bomb, viewX, viewY, &x, &y);
    if (bomb->bExplodes) circlefill(page, x, y, 2, 0);
    aa_circle(page, x, y, 2, 110);
}
