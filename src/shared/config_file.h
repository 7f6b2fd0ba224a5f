// Selecting a text file that players edit (settings.ini, ai.ini, missions)
// as Allegro's current configuration.
#pragma once

#include <string>

// The file is read into memory and handed to Allegro (set_config_data), so
// nothing set afterwards is written back to it. Allegro's own reader cannot
// be given a player's file as it is: it loops forever on some byte runs that
// are no UTF-8 at all (0xFE or 0xFF followed by enough continuation bytes),
// so each stray byte is turned into '?' first, and it writes past its line
// buffer on long lines of multi-byte characters, so the lines are read as
// single bytes. A file that cannot be read is an empty configuration.
void SelectConfigFile(const char* path);

// `text` with every byte that is not part of a well-formed UTF-8 sequence
// replaced by '?'; true when nothing had to be replaced.
bool CleanUtf8(std::string* text);
