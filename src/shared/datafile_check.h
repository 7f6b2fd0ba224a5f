// Looks through a datafile before Allegro loads it. Allegro's loader trusts
// the file: a truncated or damaged one can crash it. This walk reads the
// same structure with bounds on every size, so such a file is refused with a
// reason instead.
#pragma once

#include <string>

// True when `path` holds a complete datafile, stored without compression,
// whose objects are all samples and bitmaps with sane headers, at least as
// many as the game uses. Otherwise false, with a reason a player can act on
// in *why.
bool ValidateDataFile(const char* path, std::string* why);
