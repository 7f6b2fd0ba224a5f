// What the aids for the player remember from frame to frame of one game.
// They only look at the world and draw; nothing here changes it.
#pragma once

#include <vector>

// A planet's loss of shield charge, shown as a number that rises and fades.
struct SDamageNumber {
    int nPlanet = 0;
    int nAmount = 0;
    int nAge = 0;  // frames since the first loss it sums up
};

struct SAidsState {
    bool bMinimap = true;                // M toggles it
    bool bAutoEnd = false;               // A toggles it
    std::vector<int> vLastCharge;        // every planet's shield charge in the last frame
    std::vector<SDamageNumber> vDamage;  // the numbers on screen
    // Auto-end: what was already near the local planet when last looked at,
    // so that only what comes near stops it.
    std::vector<bool> vEnemyNear;
    int nCirclesNear = 0;
    bool bShotNear = false;
    bool bMoveAsked = false;  // the left button held now gave a move order
    int nDead = 0;
    int nLocalCharge = 0;
    // Refusal lines: the local planet's order and stock as the frame that
    // carries out builds began.
    int nBuildState = -1;
    int nBuildCost = 0;
    int nGenerators = 0;
    int nShields = 0;
};
