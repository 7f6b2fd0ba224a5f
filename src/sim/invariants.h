// What must hold of the world after every action frame. Tests and the
// headless autoplay check it; the game itself does not.
#pragma once

#include <string>

#include "shared/world.h"

// True when every living planet's energy is 0 or more, no shield charge is
// above its cap, every owner and attacker index names a planet (or is -1 for
// an attacker), every order state is -1..4 and no float in the world is NaN
// or infinite. Otherwise false, with the first fault found written to `why`
// (when given).
bool CheckWorldInvariants(const ActionParam& param, std::string* why);
