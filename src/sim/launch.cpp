/*
 * Turns pending fire orders into projectiles. FireOrders walks the planets and, for each living
 * one in order state 1 (space) or 2 (subspace), spends its wave power, capped at its energy, on a
 * wave, bomb, or probe or burst chosen by race. It then clears the order, charges the energy and
 * adds a flash. Bombs, fragments and shots go to the bomb list, waves to the wave list and probes
 * to the NPC list. BurstBomb later breaks a spent bomb into fragments through the same
 * AppendFragments path.
 */
#include "sim/launch.h"

#include <cmath>

#include "front/sound.h"
#include "galaxy/random.h"
#include "shared/assets.h"
#include "sim/action_steps.h"
#include "sim/npc.h"
#include "sim/wave.h"

static const int kFragmentsPerBurst = 50;

static void PlayAt(int sound, int x, int y) { PlaySound(GetSample(sound), x, y, false); }

static void LaunchBomb(ActionParam& param, const SPlanet& planet, int index, float e) {
    PlayAt(planet.nState == 1 ? SND_BOMB_SPACE : SND_BOMB_SUBSPACE, planet.nX, planet.nY);
    SBomb bomb;
    bomb.nX = planet.nX;
    bomb.nY = planet.nY;
    // SetBombState stored the priced path cost, capped at half the carried energy, in fOrderParam;
    // here it becomes the bomb's range.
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
    // An arc of width 0 gets no strength: its first move ends it without
    // effect and the energy is lost.
    wave.nPower = GetWaveLaunchPower(e, GetSpan(wave.fAngleFrom, wave.fAngleTo));
    wave.nRadius = 5;
    wave.bSubspace = planet.nState == 2;
    // Ten equal samples; the integer division drops the remainder, so a power of 12345 gives ten
    // samples of 1234.
    wave.vfStrength.assign(10, static_cast<float>(wave.nPower / 10));
    param.pWaves->push_back(wave);
}

// 50 fragments leave (x, y); each draws its delay and then its heading.
template <typename Heading>
static void AppendFragments(ActionParam& param, SBomb fragment, Heading heading) {
    for (int i = 0; i < kFragmentsPerBurst; i++) {
        // The delay is drawn before the heading for each fragment; swapping the two changes which
        // draw of rande each value gets.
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
    // A burst fragment's range is the whole energy spent, not a path cost.
    fragment.fRange = e;
    fragment.nDistance = 0;
    fragment.bExplodes = false;
    fragment.bSubspace = true;
    fragment.nPower = static_cast<int>(e);
    fragment.nOwner = index;
    AppendFragments(param, fragment, [&planet] {
        // SetBurstState put the anchor direction in fOrderAngle and the half-width in fOrderParam,
        // so this factor spreads the headings on either side of the anchor.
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
        // A planet with 30000 energy and 50000 wave power spends 30000.
        if (e > planet.nEnergy) e = static_cast<float>(planet.nEnergy);
        switch (planet.nRace) {
            case 0: LaunchWave(param, planet, index, e); break;
            case 1: LaunchBomb(param, planet, index, e); break;
            case 2: LaunchProbeOrBurst(param, planet, index, e); break;
            default: break;
        }
        // The order is cleared and e charged whatever the race; the new energy is truncated toward
        // zero.
        planet.nState = -1;
        planet.nEnergy = static_cast<int>(planet.nEnergy - e);
        AddFlash(param, clip(static_cast<int>(e / 20000), 4), planet.nX, planet.nY);
    }
}

void BurstBomb(ActionParam& param, const SBomb& bomb) {
    // Each product is truncated before the launch point is added.
    int bx = bomb.nX + static_cast<int>(cosf(bomb.fAngle) * bomb.nDistance);
    int by = bomb.nY + static_cast<int>(sinf(bomb.fAngle) * bomb.nDistance);
    // Fragments carry a fifteenth of the bomb's power: a bomb of 30000 makes fifty fragments of
    // 2000 each.
    AddFlash(param, clip(bomb.nPower / 20000, 4), bx, by);
    PlayAt(SND_BOMB_EXPLODE, bx, by);
    SBomb fragment;
    fragment.nX = bx;
    fragment.nY = by;
    // Fragments fly a fixed range of 5000, in the bomb's own layer, in any direction.
    fragment.fRange = 5000.0f;
    fragment.nDistance = 0;
    fragment.bExplodes = false;
    fragment.bSubspace = bomb.bSubspace;
    fragment.nPower = bomb.nPower / 15;
    fragment.nOwner = bomb.nOwner;
    AppendFragments(param, fragment, [] { return static_cast<float>(rande() * TWO_PI); });
}

