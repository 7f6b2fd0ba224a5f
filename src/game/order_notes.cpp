/*
 * Compares the local planet's orders and stock around events and, when an order lapsed or could do
 * nothing, puts one line into the chat. NoteBuildsBefore must run before the action frame so that
 * NoteBuildsAfter has the saved state to compare against.
 */
#include "game/order_notes.h"

#include <cmath>
#include <cstdio>

#include "game/chat.h"

namespace {

// One int is formatted into a 128-byte line; snprintf cuts anything longer.
void Say(const char* format, int value) {
    char line[128];
    std::snprintf(line, sizeof line, format, value);
    PutInChat(line);
}

}  // namespace

void NoteBuildsBefore(SAidsState* aids, const SPlanet& local) {
    aids->nBuildState = local.nState;
    aids->nBuildCost = static_cast<int>(local.fOrderCost);
    aids->nGenerators = local.nGenerators;
    aids->nShields = local.nShields;
}

void NoteBuildsAfter(const SAidsState& aids, const SPlanet& local) {
    if (local.bDead) return;
    // States 3 and 4 are the generator and shield builds; an unchanged count after the frame means
    // the build lapsed, and the cost reported is the one saved before it.
    if (aids.nBuildState == 3 && local.nGenerators == aids.nGenerators)
        Say("Not enough energy for a generator: %d needed", aids.nBuildCost);
    if (aids.nBuildState == 4 && local.nShields == aids.nShields)
        Say("Not enough energy for a shield: %d needed", aids.nBuildCost);
}

void NoteShortMove(const SPlanet& local, int askedX, int askedY) {
    // State 0 is the move order; no other order has a target to fall short of.
    if (local.bDead || local.nState != 0) return;
    const double dx = askedX - local.nTargetX;
    const double dy = askedY - local.nTargetY;
    // Distance from the asked point to the reachable end, truncated: asked (100, 0) with target
    // (97, 4) gives 5; under one pixel says nothing.
    const int shortBy = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    if (shortBy > 0) Say("Not enough energy to move that far: the move stops %d pixels short", shortBy);
}

void NoteActionStart(const SPlanet& local) {
    if (local.bDead || local.nRace != 0 || (local.nState != 1 && local.nState != 2)) return;
    if (local.fOrderAngle == local.fOrderParam) PutInChat("The wave has no width: drag sideways to open it");
}

void NoteButtonsWait() { PutInChat("The buttons work in the planning phase: wait for the action phase to end"); }
