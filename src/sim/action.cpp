#include "sim/action.h"

#include <string>

#include "front/sound.h"
#include "game/chat.h"
#include "shared/assets.h"
#include "sim/action_steps.h"
#include "sim/bomb.h"
#include "sim/launch.h"
#include "sim/npc.h"
#include "sim/saturate.h"
#include "sim/starmatter.h"
#include "sim/wave.h"

void AddFlash(ActionParam& param, int brush, int x, int y) {
    SParticle flash;
    flash.pBrush = param.pBrushes[brush];
    flash.nX = x;
    flash.nY = y;
    flash.nLife = 10;
    param.pParticles->push_back(flash);
}

static void PlayAt(int sound, int x, int y) { PlaySound(GetSample(sound), x, y, false); }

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

// The waves and projectiles of a frame test the bounty circles of one list,
// gathered once: neither adds an NPC or moves one, and a collection ends a
// timer, which the tests read from the circle itself. One list per thread
// that plays frames, kept so that a frame allocates nothing.
static CircleReachList& FrameCircles(ActionParam& param) {
    static thread_local CircleReachList circles;
    GatherCircles(param.pNPCs, &circles);
    return circles;
}

static void MoveWavesAmong(ActionParam& param, const CircleReachList& circles) {
    WaveList& waves = *param.pWaves;
    for (auto it = waves.begin(); it != waves.end();) {
        MoveWave(param.pPlanets, &circles, &*it, param.pSpace, param.pSubspace);
        if (it->nPower <= 9 || it->vfStrength.empty())
            it = waves.erase(it);
        else
            ++it;
    }
}

static void MoveBombsAmong(ActionParam& param, const CircleReachList& circles) {
    BombList& bombs = *param.pBombs;
    // Fragments appended by a burst are at the back and are reached later in
    // this same pass: list iterators stay valid while elements are added.
    for (auto it = bombs.begin(); it != bombs.end();) {
        MoveBomb(param.pPlanets, &circles, &*it, param.pSpace, param.pSubspace);
        if (it->fRange < 0) {
            if (it->bExplodes) BurstBomb(param, *it);
            it = bombs.erase(it);
        } else {
            ++it;
        }
    }
}

void MoveWaves(ActionParam& param) { MoveWavesAmong(param, FrameCircles(param)); }

void MoveBombs(ActionParam& param) { MoveBombsAmong(param, FrameCircles(param)); }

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
    const CircleReachList& circles = FrameCircles(param);
    MoveWavesAmong(param, circles);
    MoveBombsAmong(param, circles);
    MoveNPCs(param);
    AgeFlashes(param);
    Upkeep(param);

    turn += 1;
    if (turn <= 99) return true;
    turn = 0;
    if (g_nGameType == 1) ScatterBountyCircles(param);
    return false;
}

void BindWorld(ActionParam& param, PlanetVector* planets, WaveList* waves, ParticleList* particles, BombList* bombs,
               NPCList* npcs, BITMAP* space, BITMAP* subspace, int* gameTime) {
    param.pPlanets = planets;
    param.pWaves = waves;
    param.pParticles = particles;
    param.pBombs = bombs;
    param.pNPCs = npcs;
    param.pSpace = space;
    param.pSubspace = subspace;
    param.pnGameTime = gameTime;
}
