// The Hard computer player. For each of its turns it builds a set of
// candidate orders (the design's seven actions and variations of them:
// other targets, aims, widths, energies, moves and builds), plays each
// forward in the real simulation on a copy of the world for the coming
// action phase, scores the outcome and gives the best one.
//
// It sees what a planet may see: the world as it stands, but not the orders
// other planets have given this turn; in its trials they are guessed.
// Its thinking draws no random numbers and does not depend on time: the same
// world gives the same order on every machine.
#pragma once

#include "shared/world.h"

struct STrialWorld;

// `trials`: TRIAL_WORLDS trial worlds (trial_world.h), one per thread the
// candidates are shared out to; the choice is the same however the threads
// are timed.
void HandlePlanAhead(int index, ActionParam& world, STrialWorld* trials);
