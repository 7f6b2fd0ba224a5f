// One frame of the action phase.
#pragma once

#include "shared/world.h"

bool Action(ActionParam& param);
