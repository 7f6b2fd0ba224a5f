#include "game/auto_end.h"

#include <cmath>
#include <string>

#include "game/chat.h"

namespace {

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Whether angle `a` lies on the arc from `from` to `to` (growing, wrapping
// through 0 when `to` is the smaller).
bool OnArc(double a, double from, double to) {
    if (a < 0) a += TWO_PI;
    return from <= to ? (a >= from && a <= to) : (a >= from || a <= to);
}

// How far a wave's front is from the point: to the nearest point of its arc.
double WaveDistance(const SWave& w, double x, double y) {
    const double d = Distance(w.nX, w.nY, x, y);
    const double a = std::atan2(y - w.nY, x - w.nX);
    if (OnArc(a, w.fAngleFrom, w.fAngleTo)) return std::fabs(d - w.nRadius);
    const double r = w.nRadius;
    return std::min(Distance(w.nX + r * std::cos(w.fAngleFrom), w.nY + r * std::sin(w.fAngleFrom), x, y),
                    Distance(w.nX + r * std::cos(w.fAngleTo), w.nY + r * std::sin(w.fAngleTo), x, y));
}

// A wave, fragment, shot or probe of another planet that can hit (subspace
// ones hit nobody) within range of the planet.
bool ShotNear(const SGameState& game, const SPlanet& local) {
    const int me = game.nLocalPlayer;
    for (const SWave& w : game.lWaves)
        if (w.nOwner != me && !w.bSubspace && WaveDistance(w, local.nX, local.nY) <= AUTO_END_RANGE) return true;
    for (const SBomb& b : game.lBombs) {
        if (b.nOwner == me || b.bSubspace) continue;
        const double x = b.nX + std::cos(b.fAngle) * b.nDistance;
        const double y = b.nY + std::sin(b.fAngle) * b.nDistance;
        if (Distance(x, y, local.nX, local.nY) <= AUTO_END_RANGE) return true;
    }
    for (const SNPC& n : game.lNPCs)
        if (n.nType == 0 && n.nOwner != me && Distance(n.fX, n.fY, local.nX, local.nY) <= AUTO_END_RANGE) return true;
    return false;
}

int CirclesNear(const SGameState& game, const SPlanet& local) {
    int n = 0;
    for (const SNPC& c : game.lNPCs)
        if (c.nType == 1 && c.nTimer >= 0 && Distance(c.fX, c.fY, local.nX, local.nY) <= AUTO_END_RANGE) n++;
    return n;
}

int DeadCount(const SGameState& game) {
    int n = 0;
    for (const SPlanet& p : game.vPlanets) n += p.bDead ? 1 : 0;
    return n;
}

bool EnemyNear(const SGameState& game, size_t i) {
    const SPlanet& local = game.vPlanets[static_cast<size_t>(game.nLocalPlayer)];
    const SPlanet& p = game.vPlanets[i];
    return static_cast<int>(i) != game.nLocalPlayer && !p.bDead &&
           Distance(p.nX, p.nY, local.nX, local.nY) <= AUTO_END_RANGE;
}

// What concerns the player since the last look, or null; the look is then
// taken again, so that what stays near concerns them only once.
const char* Concern(SGameState* game) {
    SAidsState& aids = game->aids;
    const SPlanet& local = game->vPlanets[static_cast<size_t>(game->nLocalPlayer)];
    const char* why = nullptr;
    if (local.nShieldCharge < aids.nLocalCharge) why = "your planet was hit";
    aids.nLocalCharge = local.nShieldCharge;
    const int dead = DeadCount(*game);
    if (!why && dead > aids.nDead) why = "a planet was destroyed";
    aids.nDead = dead;
    aids.vEnemyNear.resize(game->vPlanets.size(), false);
    for (size_t i = 0; i < game->vPlanets.size(); i++) {
        const bool near = EnemyNear(*game, i);
        if (!why && near && !aids.vEnemyNear[i]) why = "an enemy planet came within 400 pixels";
        aids.vEnemyNear[i] = near;
    }
    const bool shot = ShotNear(*game, local);
    if (!why && shot && !aids.bShotNear) why = "a shot came within 400 pixels";
    aids.bShotNear = shot;
    const int circles = CirclesNear(*game, local);
    if (!why && circles > aids.nCirclesNear) why = "a bounty circle appeared near your planet";
    aids.nCirclesNear = circles;
    return why;
}

}  // namespace

void ToggleAutoEnd(SGameState* game) {
    SAidsState& aids = game->aids;
    aids.bAutoEnd = !aids.bAutoEnd && !game->bGameOver;
    if (aids.bAutoEnd) Concern(game);  // what is near now is known
}

void RunAutoEnd(SGameState* game, bool keyPressed) {
    SAidsState& aids = game->aids;
    if (!aids.bAutoEnd) return;
    SPlanet& local = game->vPlanets[static_cast<size_t>(game->nLocalPlayer)];
    if (game->bGameOver || local.bDead || keyPressed) {
        aids.bAutoEnd = false;
        return;
    }
    if (const char* why = Concern(game)) {
        aids.bAutoEnd = false;
        PutInChat((std::string("Auto-end stopped: ") + why).c_str());
        return;
    }
    if (!game->bActionPhase) local.bReady = true;
}
