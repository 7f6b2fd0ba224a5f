/*
 * Moves, spawns and draws the two NPC kinds: type 0 probes drift through subspace, paying crossing
 * cost from nRange and firing shots into the bomb list; type 1 bounty circles age until they time
 * out or are collected. MoveNPC dispatches by type and returns whether the NPC stays. Each frame
 * GatherCircles copies the collectable circles into aligned columns for the waves and projectiles.
 */
#include "sim/npc.h"

#include <allegro.h>
#include <cmath>

#include "front/sound.h"
#include "galaxy/random.h"
#include "gfx/aa.h"
#include "gfx/page.h"
#include "shared/assets.h"
#include "sim/layer.h"
#include "sim/saturate.h"

static float SquaredDistance(float dx, float dy) { return dx * dx + dy * dy; }

// The nearest target of a probe's shot: the nearest living planet but its
// owner and, in Bounty, a circle weighed by half its squared distance.
static bool FindProbeTarget(const PlanetVector& planets, const NPCList& npcs, const SNPC& probe, int* tx,
                            int* ty) {
    bool found = false;
    float best = 0.0f;
    for (size_t i = 0; i < planets.size(); i++) {
        const SPlanet& planet = planets[i];
        if (static_cast<int>(i) == probe.nOwner || planet.bDead) continue;
        float d = SquaredDistance(planet.nX - probe.fX, planet.nY - probe.fY);
        if (!found || d < best) {
            found = true;
            best = d;
            *tx = planet.nX;
            *ty = planet.nY;
        }
    }
    if (g_nGameType != 1) return found;
    // With no planet, only a circle whose weighted distance is below 1e8 counts as a target.
    if (!found) best = 100000000.0f;
    for (const SNPC& circle : npcs) {
        if (circle.nType != 1) continue;
        // Halving favours circles: a circle 141 away (19881 / 2 = 9940) beats a planet 100 away
        // (10000).
        float d = SquaredDistance(circle.fX - probe.fX, circle.fY - probe.fY) / 2;
        if (d < best) {
            found = true;
            best = d;
            *tx = static_cast<int>(circle.fX);
            *ty = static_cast<int>(circle.fY);
        }
    }
    return found;
}

static bool MoveProbe(PlanetVector* planets, NPCList* npcs, BombList* bombs, SNPC* probe, BITMAP* subspace) {
    float c = cosf(probe->fAngle);
    float s = sinf(probe->fAngle);
    // Off the layer the probe pays the most, (100 - 0) * 5 / 2 = 250 per half-pixel step.
    int p = LayerValueOrClosed(subspace, static_cast<int>(probe->fX), static_cast<int>(probe->fY));
    // Half a pixel's crossing cost for half a pixel of travel.
    probe->nRange -= ((100 - p) * 5) / 2;
    probe->fX += c * 0.5f;
    probe->fY += s * 0.5f;

    probe->nFireCount += 1;
    // With NewProbe's timer of 30, a shot leaves every 31 steps; the sound plays even with no
    // target.
    if (probe->nFireCount > probe->nTimer) {
        int x = static_cast<int>(probe->fX);
        int y = static_cast<int>(probe->fY);
        PlaySound(GetSample(SND_PROBE_SHOT), x, y, false);
        probe->nFireCount = 0;
        int tx = 0;
        int ty = 0;
        if (FindProbeTarget(*planets, *npcs, *probe, &tx, &ty)) {
            SBomb shot;
            shot.nX = x;
            shot.nY = y;
            // A probe with 150000 energy fires a shot of range 20000 and power 15000.
            shot.fRange = static_cast<float>(probe->nEnergy / 15 + 10000);
            shot.nDistance = 0;
            shot.fAngle = atan2f(ty - probe->fY, tx - probe->fX);
            shot.nDelay = 0;
            shot.bExplodes = false;
            shot.bSubspace = false;
            shot.nPower = probe->nEnergy / 10;
            shot.nOwner = probe->nOwner;
            bombs->push_back(shot);
        }
    }
    // A range of exactly 0 still survives the step.
    return probe->nRange >= 0;
}

static bool AgeBountyCircle(SNPC* circle) {
    circle->nTimer += 1;
    circle->nRange += 1;
    // A collected circle (-999) ends in the frame of its collection.
    return !(circle->nTimer > 600 || circle->nTimer < 0);
}

bool MoveNPC(PlanetVector* planets, NPCList* npcs, BombList* bombs, SNPC* npc, BITMAP* /*space*/,
             BITMAP* subspace) {
    switch (npc->nType) {
        case 0: return MoveProbe(planets, npcs, bombs, npc, subspace);
        case 1: return AgeBountyCircle(npc);
        default: return true;
    }
}

SNPC NewProbe(const SPlanet& planet, int owner, float energy) {
    SNPC probe;
    probe.fX = static_cast<float>(planet.nX);
    probe.fY = static_cast<float>(planet.nY);
    probe.nType = 0;
    probe.nTimer = 30;
    // SetPodState prices the path through SetBombState, so the probe's range is that path cost.
    probe.nRange = static_cast<int>(planet.fOrderParam);
    probe.nEnergy = static_cast<int>(energy);
    probe.nOwner = owner;
    probe.fAngle = planet.fOrderAngle;
    return probe;
}

// One offset draw of a circle's coordinate, wrapped once into the field.
static float ScatterCoordinate(int planetCoordinate) {
    // A planet at x 100 with an offset of -450.7 gives -350, wrapped to WORLD_SIZE - 350.
    float offset = static_cast<float>(rande()) * 1200.0f - 600.0f;
    int c = static_cast<int>(planetCoordinate + offset);
    if (c < 0) c += WORLD_SIZE;
    if (c > WORLD_SIZE - 1) c -= WORLD_SIZE;
    return static_cast<float>(c);
}

SNPC NewBountyCircle(const SPlanet& planet) {
    SNPC circle;
    circle.fX = ScatterCoordinate(planet.nX);
    circle.fY = ScatterCoordinate(planet.nY);
    circle.nType = 1;
    circle.nTimer = 100;
    // Drawn with radius 12; projectiles reach it within 15.
    circle.nRange = 192;
    return circle;
}

void DrawNPC(SNPC* npc, int viewX, int viewY) {
    BITMAP* page = GetDrawPage();
    float fx = npc->fX - viewX;
    float fy = npc->fY - viewY;
    int x = static_cast<int>(fx);
    int y = static_cast<int>(fy);
    if (npc->nType == 0) {
        aa_circle(page, x, y, 5, 112);
    } else if (npc->nType == 1) {
        aa_circle(page, x, y, npc->nRange / 16, 118);
        // A four-pixel cross marks the centre, offset from the float position before truncation.
        putpixel(page, static_cast<int>(fx + 1), y, 118);
        putpixel(page, static_cast<int>(fx - 1), y, 118);
        putpixel(page, x, static_cast<int>(fy + 1), 118);
        putpixel(page, x, static_cast<int>(fy - 1), 118);
    }
}

void GatherCircles(NPCList* npcs, CircleReachList* out) {
    // All seven columns are emptied even outside Bounty, so no stale entries remain and the
    // columns stay aligned.
    out->vfX.clear();
    out->vfY.clear();
    out->vfReach2.clear();
    out->vnX.clear();
    out->vnY.clear();
    out->vnRadius.clear();
    out->vpCircle.clear();
    if (g_nGameType != 1 || !npcs) return;
    for (SNPC& circle : *npcs) {
        // A circle already collected (or not yet counting) cannot be
        // collected again this frame: waves and projectiles only end timers.
        if (circle.nType != 1 || circle.nTimer <= 0) continue;
        // A fresh circle of range 192 gives reach 15, stored as 225.
        const float reach = static_cast<float>(circle.nRange / 16 + 3);
        out->vfX.push_back(circle.fX);
        out->vfY.push_back(circle.fY);
        out->vfReach2.push_back(reach * reach);
        out->vnX.push_back(TruncToInt(circle.fX));
        out->vnY.push_back(TruncToInt(circle.fY));
        out->vnRadius.push_back(circle.nRange / 16);
        out->vpCircle.push_back(&circle);
    }
}
