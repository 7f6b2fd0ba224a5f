// Everything that flies straight: bombs, fragments and probe shots.
#pragma once

#include <vector>

#include "shared/world.h"

struct BITMAP;

// The bounty circles as the projectiles of one frame see them, column by
// column so that the test of a projectile against all of them vectorises:
// where each stands and the square of its reach, which stay put while
// projectiles move, and the circle itself, whose timer a collection ends.
struct CircleReachList {
    std::vector<float> vfX, vfY, vfReach2;
    std::vector<SNPC*> vpCircle;
};

// The circles a projectile can still collect, in the order of `npcs`; empty
// outside Bounty.
void GatherCircles(NPCList* npcs, CircleReachList* out);

// One step of a projectile; `circles` from GatherCircles this frame (null
// outside Bounty). The form with the NPC list gathers them itself.
void MoveBomb(PlanetVector* planets, const CircleReachList* circles, SBomb* bomb, BITMAP* space, BITMAP* subspace);
void MoveBomb(PlanetVector* planets, NPCList* npcs, SBomb* bomb, BITMAP* space, BITMAP* subspace);
void DrawBomb(SBomb* bomb, int viewX, int viewY);
