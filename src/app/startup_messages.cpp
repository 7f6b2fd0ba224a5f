/*
 * Builds the start-up complaints for the terminal. A DISPLAY that is unset or empty gets its own
 * hint; otherwise the display's name is quoted, with the library's reason added only when it is
 * non-empty.
 */
#include "app/startup_messages.h"

const char* const NO_SOUND_MESSAGE = "Starmatter: no sound card found; the game runs without sound";

std::string NoWindowMessage(const char* display, const char* reason) {
    std::string why;
    if (!display || !*display) {
        why = "DISPLAY is not set. The game needs an X display (Xvfb will do for tests)";
    } else {
        why = std::string("the X display \"") + display + "\" cannot be used";
        if (reason && *reason) why += std::string(" (") + reason + ")";
    }
    return "Starmatter: no window could be opened: " + why;
}
