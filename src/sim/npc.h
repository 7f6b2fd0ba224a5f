// Probes and bounty circles.
#pragma once

#include <vector>

#include "shared/world.h"

struct BITMAP;

// The bounty circles as the waves and projectiles of one frame see them,
// column by column so that the tests against all of them vectorise: where
// each stands (as floats for projectiles, truncated for waves), its reach,
// all of which stay put while waves and projectiles move, and the circle
// itself, whose timer a collection ends.
struct CircleReachList {
    std::vector<float> vfX, vfY, vfReach2;  // projectiles: reach (range / 16 + 3) squared
    std::vector<int> vnX, vnY, vnRadius;    // waves: radius range / 16
    std::vector<SNPC*> vpCircle;
};

// The circles that can still be collected, in the order of `npcs`; empty
// outside Bounty.
void GatherCircles(NPCList* npcs, CircleReachList* out);

bool MoveNPC(PlanetVector* planets, NPCList* npcs, BombList* bombs, SNPC* npc, BITMAP* space,
             BITMAP* subspace);
void DrawNPC(SNPC* npc, int viewX, int viewY);

// A probe launched by `planet` (index `owner`) with the energy spent on it.
SNPC NewProbe(const SPlanet& planet, int owner, float energy);
// A bounty circle scattered near `planet`; draws two values of rande.
SNPC NewBountyCircle(const SPlanet& planet);
