// Why nothing happened (an aid): when an order of the local player's is
// refused or lapses, one line in the chat says so.
#pragma once

#include "game/aids_state.h"
#include "shared/world.h"

// Around the action frame that carries out moves and builds: the order and
// stock before it, and a line after it when a build lapsed for want of energy.
void NoteBuildsBefore(SAidsState* aids, const SPlanet& local);
void NoteBuildsAfter(const SAidsState& aids, const SPlanet& local);
// A move order whose path was cut short by energy, when the button that
// gave it is released: (askedX, askedY) is where the pointer asked to go.
void NoteShortMove(const SPlanet& local, int askedX, int askedY);
// As the action phase begins: a wave without width fires to no effect.
void NoteActionStart(const SPlanet& local);
// An in-game button clicked during the action phase does nothing.
void NoteButtonsWait();
