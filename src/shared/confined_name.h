// File names read from data files (settings, missions) must stay inside the
// folder they are meant for.
#pragma once

#include <string>

// True for a relative name with no ".." part and no drive: one that cannot
// leave the folder it is appended to.
bool IsConfinedName(const std::string& name);
