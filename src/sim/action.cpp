#include "sim/action.h"

#include "sim/action_steps.h"

#include <allegro.h>
#include <cmath>
#include <string>

#include "front/sound.h"
#include "galaxy/random.h"
#include "game/chat.h"
#include "shared/assets.h"
#include "sim/bomb.h"
#include "sim/npc.h"
#include "sim/starmatter.h"
#include "sim/saturate.h"
#include "sim/wave.h"

static const int kFragmentsPerBurst = 50;

static void AddFlash(ActionParam& param, int brush, int x, int y) {
    SParticle flash;
    flash.pBrush = param.pBrushes[brush];
    flash.nX = x;
    flash.nY = y;
    flash.nLife = 10;
    param.pParticles->push_back(flash);
}

static void PlayAt(int sound, int x, int y) { PlaySound(GetSample(sound), x, y, false); }

static void LaunchBomb(ActionParam& param, const SPlanet& planet, int index, float e) {
    PlayAt(planet.nState == 1 ? SND_BOMB_SPACE : SND_BOMB_SUBSPACE, planet.nX, planet.nY);
    SBomb bomb;
    bomb.nX = planet.nX;
    bomb.nY = planet.nY;
    bomb.fRange = planet.fOrderParam;
    bomb.nDistance = 0;
    bomb.fAngle = planet.fOrderAngle;
    bomb.nDelay = 0;
    bomb.bExplodes = true;
    bomb.bSubspace = planet.nState == 2;
    bomb.nPower = static_cast<int>(e);
    bomb.nOwner = index;
    param.pBombs->push_back(bomb);
}

static void LaunchWave(ActionParam& param, const SPlanet& planet, int index, float e) {
    PlayAt(planet.nState == 1 ? SND_WAVE_SPACE : SND_WAVE_SUBSPACE, planet.nX, planet.nY);
    SWave wave;
    wave.nX = planet.nX;
    wave.nY = planet.nY;
    wave.fAngleFrom = planet.fOrderAngle;
    wave.fAngleTo = planet.fOrderParam;
    wave.nOwner = index;
    float span = GetSpan(wave.fAngleFrom, wave.fAngleTo);
    // An arc of width 0, or one so thin that its strength per radian leaves
    // the int range, gets no strength at all: its first move finds nothing
    // left and removes it, and the energy is lost.
    wave.nPower = 0;
    if (span > 0) {
        float power = e * 10 / span;
        if (power < 2147483648.0f) wave.nPower = static_cast<int>(power);
    }
    wave.nRadius = 5;
    wave.bSubspace = planet.nState == 2;
    wave.vfStrength.assign(10, static_cast<float>(wave.nPower / 10));
    param.pWaves->push_back(wave);
}

// 50 fragments leave (x, y); each draws its delay and then its heading.
template <typename Heading>
static void AppendFragments(ActionParam& param, SBomb fragment, Heading heading) {
    for (int i = 0; i < kFragmentsPerBurst; i++) {
        fragment.nDelay = static_cast<int>(rande() * 20);
        fragment.fAngle = heading();
        param.pBombs->push_back(fragment);
    }
}

static void LaunchProbeOrBurst(ActionParam& param, const SPlanet& planet, int index, float e) {
    if (planet.nState == 1) {
        param.pNPCs->push_back(NewProbe(planet, index, e));
        PlayAt(SND_PROBE_LAUNCH, planet.nX, planet.nY);
        return;
    }
    PlayAt(SND_BURST, planet.nX, planet.nY);
    SBomb fragment;
    fragment.nX = planet.nX;
    fragment.nY = planet.nY;
    fragment.fRange = e;
    fragment.nDistance = 0;
    fragment.bExplodes = false;
    fragment.bSubspace = true;
    fragment.nPower = static_cast<int>(e);
    fragment.nOwner = index;
    AppendFragments(param, fragment, [&planet] {
        return static_cast<float>(((rande() * 200 - 100) / 100) * planet.fOrderParam + planet.fOrderAngle);
    });
}

void FireOrders(ActionParam& param) {
    PlanetVector& planets = *param.pPlanets;
    for (size_t i = 0; i < planets.size(); i++) {
        SPlanet& planet = planets[i];
        if (planet.bDead || (planet.nState != 1 && planet.nState != 2)) continue;
        int index = static_cast<int>(i);
        float e = planet.fWavePower;
        if (e > planet.nEnergy) e = static_cast<float>(planet.nEnergy);
        switch (planet.nRace) {
            case 0: LaunchWave(param, planet, index, e); break;
            case 1: LaunchBomb(param, planet, index, e); break;
            case 2: LaunchProbeOrBurst(param, planet, index, e); break;
            default: break;
        }
        planet.nState = -1;
        planet.nEnergy = static_cast<int>(planet.nEnergy - e);
        AddFlash(param, clip(static_cast<int>(e / 20000), 4), planet.nX, planet.nY);
    }
}

// Clears a build order and pays for it when the reserve allows; an order
// that cannot be paid lapses silently.
static bool PayForBuild(SPlanet& planet, bool local, int sound) {
    planet.nState = -1;
    if (!(planet.nEnergy >= planet.fOrderCost)) return false;
    if (local) PlayAt(sound, planet.nX, planet.nY);
    planet.nEnergy = TruncToInt(planet.nEnergy - planet.fOrderCost);
    return true;
}

void EconomyOrders(ActionParam& param) {
    PlanetVector& planets = *param.pPlanets;
    for (size_t i = 0; i < planets.size(); i++) {
        SPlanet& planet = planets[i];
        if (planet.bDead) continue;
        bool local = static_cast<int>(i) == param.nLocalPlayer;
        if (planet.nState == 0) {
            // A move is never refused: a reserve that has fallen below its
            // cost since the order is clamped at the end of the frame.
            int brush = clip(TruncToInt(planet.fOrderCost / 20000), 4);
            AddFlash(param, brush, planet.nX, planet.nY);
            planet.nX = planet.nTargetX;
            planet.nY = planet.nTargetY;
            PlayAt(SND_WORMHOLE, planet.nX, planet.nY);
            planet.nEnergy = TruncToInt(planet.nEnergy - planet.fOrderCost);
            AddFlash(param, brush, planet.nX, planet.nY);
            planet.nState = -1;
        }
        if (planet.nState == 3 && PayForBuild(planet, local, SND_GENERATOR_BUILT)) planet.nGenerators += 1;
        if (planet.nState == 4 && PayForBuild(planet, local, SND_SHIELD_BUILT)) {
            planet.nShields += 1;
            planet.nShieldCharge += 1000;
        }
    }
}

void HarvestPlanets(ActionParam& param) {
    for (SPlanet& planet : *param.pPlanets) {
        if (planet.bDead) continue;
        planet.nEnergy += HarvestStarMatter(param.pSpace, planet.nX, planet.nY, planet.nGenerators * 4 + 10,
                                            &planet.nHarvestable);
        planet.nEnergy += planet.nGenerators * 250;
    }
}

void MoveWaves(ActionParam& param) {
    WaveList& waves = *param.pWaves;
    for (auto it = waves.begin(); it != waves.end();) {
        MoveWave(param.pPlanets, param.pNPCs, &*it, param.pSpace, param.pSubspace);
        if (it->nPower <= 9 || it->vfStrength.empty())
            it = waves.erase(it);
        else
            ++it;
    }
}

static void BurstBomb(ActionParam& param, const SBomb& bomb) {
    // Each product is truncated before the launch point is added.
    int bx = bomb.nX + static_cast<int>(cosf(bomb.fAngle) * bomb.nDistance);
    int by = bomb.nY + static_cast<int>(sinf(bomb.fAngle) * bomb.nDistance);
    AddFlash(param, clip(bomb.nPower / 20000, 4), bx, by);
    PlayAt(SND_BOMB_EXPLODE, bx, by);
    SBomb fragment;
    fragment.nX = bx;
    fragment.nY = by;
    fragment.fRange = 5000.0f;
    fragment.nDistance = 0;
    fragment.bExplodes = false;
    fragment.bSubspace = bomb.bSubspace;
    fragment.nPower = bomb.nPower / 15;
    fragment.nOwner = bomb.nOwner;
    AppendFragments(param, fragment, [] { return static_cast<float>(rande() * TWO_PI); });
}

void MoveBombs(ActionParam& param) {
    BombList& bombs = *param.pBombs;
    // Fragments appended by a burst are at the back and are reached later in
    // this same pass: list iterators stay valid while elements are added.
    for (auto it = bombs.begin(); it != bombs.end();) {
        MoveBomb(param.pPlanets, param.pNPCs, &*it, param.pSpace, param.pSubspace);
        if (it->fRange < 0) {
            if (it->bExplodes) BurstBomb(param, *it);
            it = bombs.erase(it);
        } else {
            ++it;
        }
    }
}

void MoveNPCs(ActionParam& param) {
    NPCList& npcs = *param.pNPCs;
    for (auto it = npcs.begin(); it != npcs.end();) {
        if (MoveNPC(param.pPlanets, param.pNPCs, param.pBombs, &*it, param.pSpace, param.pSubspace)) {
            ++it;
            continue;
        }
        int x = static_cast<int>(it->fX);
        int y = static_cast<int>(it->fY);
        PlayAt(SND_NPC_GONE, x, y);
        AddFlash(param, 0, x, y);
        it = npcs.erase(it);
    }
}

void AgeFlashes(ActionParam& param) {
    ParticleList& flashes = *param.pParticles;
    for (auto it = flashes.begin(); it != flashes.end();) {
        it->nLife -= 1;
        if (it->nLife < 0)
            it = flashes.erase(it);
        else
            ++it;
    }
}

static void DestroyPlanet(ActionParam& param, int index) {
    PlanetVector& planets = *param.pPlanets;
    SPlanet& planet = planets[index];
    planet.bDead = true;
    if (planet.nLastHitBy == index) {
        PutInChat((planet.sName + " comitted suicide...").c_str());
        planet.nScore -= 1;
    } else if (planet.nLastHitBy != -1) {
        SPlanet& killer = planets[planet.nLastHitBy];
        PutInChat((planet.sName + " was destroyed by " + killer.sName).c_str());
        killer.nScore += 1;
    }
    PlayAt(SND_PLANET_DESTROYED, planet.nX, planet.nY);
    AddFlash(param, 4, planet.nX, planet.nY);
}

static void RechargeShield(SPlanet& planet) {
    int cap = planet.nShields * 1000;
    if (planet.nShieldCharge >= cap || planet.nEnergy <= 1000) return;
    int price = planet.nShields * 50;
    planet.nEnergy -= price;
    if (planet.nEnergy <= 999) {
        planet.nEnergy += price;
        return;
    }
    // In double, as written: the half shield per frame truncates differently
    // from an integer half when the charge is negative.
    int charge = static_cast<int>(planet.nShieldCharge + planet.nShields * 0.5 + 1);
    planet.nShieldCharge = charge < cap ? charge : cap;
}

void Upkeep(ActionParam& param) {
    PlanetVector& planets = *param.pPlanets;
    for (size_t i = 0; i < planets.size(); i++) {
        SPlanet& planet = planets[i];
        if (planet.bDead) continue;
        if (planet.nShieldCharge < 0) {
            if (g_nGameType != 0)
                planet.nShieldCharge = 0;
            else
                DestroyPlanet(param, static_cast<int>(i));
        }
        RechargeShield(planet);
        if (planet.nEnergy < 0) planet.nEnergy = 0;
    }
}

void ScatterBountyCircles(ActionParam& param) {
    for (const SPlanet& planet : *param.pPlanets) {
        SNPC circle = NewBountyCircle(planet);
        AddFlash(param, 0, static_cast<int>(circle.fX), static_cast<int>(circle.fY));
        param.pNPCs->push_back(circle);
    }
}

bool Action(ActionParam& param) {
    *param.pnGameTime += 1;
    if (turn == 0) FireOrders(param);
    if (turn == 50) EconomyOrders(param);
    if (turn % 33 == 0) HarvestPlanets(param);
    MoveWaves(param);
    MoveBombs(param);
    MoveNPCs(param);
    AgeFlashes(param);
    Upkeep(param);

    turn += 1;
    if (turn <= 99) return true;
    turn = 0;
    if (g_nGameType == 1) ScatterBountyCircles(param);
    return false;
}
