// What the game tells the terminal when it starts without something it
// would like to have: a window, a sound card.
#pragma once

#include <string>

// The line for standard error when no window could be opened. `display` is
// the DISPLAY variable as found (null when unset), `reason` the library's
// error text.
std::string NoWindowMessage(const char* display, const char* reason);

// The one line that replaces the sound library's complaints when there is
// no sound card.
extern const char* const NO_SOUND_MESSAGE;
