#include "sim/planet.h"

#include <allegro.h>

#include <cmath>

#include "sim/saturate.h"

void IncreaseWavePower(SPlanet* planet) { planet->fWavePower += 10000.0f; }

void DecreaseWavePower(SPlanet* planet) {
    planet->fWavePower -= 10000.0f;
    if (planet->fWavePower <= 10000.0f) planet->fWavePower = 10000.0f;
}

int GetWavePower(SPlanet* planet) {
    if (planet->nState != 1 && planet->nState != 2) return 0;
    return TruncToInt(planet->fWavePower);
}

// The do_line callback of the path walk; the globals carry the running cost
// and the last pixel that could be paid for from one call to the next.
void TeleportIntergatorLim(BITMAP* bitmap, int x, int y, int limit) {
    if (x < 0 || y < 0 || x >= bitmap->w || y >= bitmap->h) return;
    const int step = (100 - bitmap->line[y][x]) * 5;
    // The running cost is always below the limit, so this is the test
    // cost + step < limit without the overflow a limit near INT_MAX invites.
    if (step < limit - g_nTeleportTempVar) {
        g_nTeleportTempX = x;
        g_nTeleportTempY = y;
        g_nTeleportTempVar += step;
    }
}

int GetMoveCost(int x1, int y1, int x2, int y2, int limit, int* outX, int* outY, BITMAP* subspace) {
    g_nTeleportTempVar = 0;
    g_nTeleportTempX = x1;
    g_nTeleportTempY = y1;
    do_line(subspace, x1, y1, x2, y2, limit, TeleportIntergatorLim);
    if (outX && outY) {
        *outX = g_nTeleportTempX;
        *outY = g_nTeleportTempY;
    }
    return g_nTeleportTempVar;
}

int SetMoveState(SPlanet* planet, int x, int y, BITMAP* subspace) {
    planet->nTargetX = x;
    planet->nTargetY = y;
    planet->nState = 0;
    const int cost = GetMoveCost(planet->nX, planet->nY, x, y, planet->nEnergy, &planet->nTargetX,
                                 &planet->nTargetY, subspace);
    planet->fOrderCost = static_cast<float>(cost);
    return cost;
}

void SetGeneratorState(SPlanet* planet) {
    planet->nState = 3;
    planet->fOrderCost = static_cast<float>(planet->nGenerators * 20000);
}

void SetShieldState(SPlanet* planet) {
    planet->nState = 4;
    planet->fOrderCost = static_cast<float>(planet->nShields * 20000);
}

void SetIniWaveState(SPlanet* planet, int x, int y, bool subspace) {
    planet->nTargetX = x;
    planet->nTargetY = y;
    planet->nState = subspace ? 2 : 1;
}

void SetIniBurstState(SPlanet* planet, int x, int y, bool subspace) { SetIniWaveState(planet, x, y, subspace); }

// The anchor direction of a wave or burst.
static float AnchorDirection(const SPlanet* planet) {
    return atan2f(static_cast<float>(planet->nTargetY - planet->nY), static_cast<float>(planet->nTargetX - planet->nX));
}

// The angle between the pointer direction and the anchor direction, 0..pi.
// A pointer or anchor on the planet's own pixel has no direction; the
// half-width is then 0, so the order never holds a value that is not a
// number. A cosine carried past +-1 by rounding is held at the bound.
static float HalfWidth(const SPlanet* planet, int x, int y) {
    const float ux = static_cast<float>(x - planet->nX);
    const float uy = static_cast<float>(y - planet->nY);
    const float vx = static_cast<float>(planet->nTargetX - planet->nX);
    const float vy = static_cast<float>(planet->nTargetY - planet->nY);
    const double uu = static_cast<double>(ux) * ux + static_cast<double>(uy) * uy;
    const double vv = static_cast<double>(vx) * vx + static_cast<double>(vy) * vy;
    if (uu == 0.0 || vv == 0.0) return 0.0f;
    const double dot = static_cast<double>(ux) * vx + static_cast<double>(uy) * vy;
    float cosine = static_cast<float>(dot / std::sqrt(uu * vv));
    if (cosine > 1.0f) cosine = 1.0f;
    if (cosine < -1.0f) cosine = -1.0f;
    return std::fabs(acosf(cosine));
}

// One step back into 0..2pi at most: the inputs lie within one turn of it.
static float WrapOnce(float a) {
    if (a < 0.0f) a += TWO_PI;
    if (a > TWO_PI) a -= TWO_PI;
    return a;
}

void SetWaveState(SPlanet* planet, float half) {
    if (!(half == half)) half = 0.0f;
    const float dir = AnchorDirection(planet);
    planet->fOrderAngle = WrapOnce(dir - half);
    planet->fOrderParam = WrapOnce(dir + half);
}

void SetWaveState(SPlanet* planet, int x, int y) { SetWaveState(planet, HalfWidth(planet, x, y)); }

void SetBurstState(SPlanet* planet, float half) {
    if (!(half == half)) half = 0.0f;
    planet->fOrderAngle = AnchorDirection(planet);
    planet->fOrderParam = half;
}

void SetBurstState(SPlanet* planet, int x, int y) { SetBurstState(planet, HalfWidth(planet, x, y)); }

void SetBombState(SPlanet* planet, int x, int y, bool subspace, BITMAP* subspaceLayer) {
    planet->fOrderAngle = atan2f(static_cast<float>(y - planet->nY), static_cast<float>(x - planet->nX));
    const float energy = static_cast<float>(planet->nEnergy);
    const float carried = planet->fWavePower < energy ? planet->fWavePower : energy;
    const int limit = TruncToInt(carried) / 2;
    planet->fOrderParam = static_cast<float>(
        GetMoveCost(planet->nX, planet->nY, x, y, limit, &planet->nTargetX, &planet->nTargetY, subspaceLayer));
    planet->nState = subspace ? 2 : 1;
}

void SetPodState(SPlanet* planet, int x, int y, BITMAP* subspaceLayer) {
    SetBombState(planet, x, y, false, subspaceLayer);
}
