// Selecting a text file that players edit (settings.ini, ai.ini, missions)
// as Allegro's current configuration.
#pragma once

#include <string>

// Allegro reads configuration text as UTF-8, and its reader loops forever on
// some byte runs that are no UTF-8 at all (0xFE or 0xFF followed by enough
// continuation bytes). A file of well-formed UTF-8 is selected as it is, with
// set_config_file; any other is read from memory (set_config_data) with each
// stray byte turned into '?'. A file that cannot be read is selected as it
// is too: Allegro then starts from an empty configuration.
void SelectConfigFile(const char* path);

// `text` with every byte that is not part of a well-formed UTF-8 sequence
// replaced by '?'; true when nothing had to be replaced.
bool CleanUtf8(std::string* text);
