// Selecting a text file that players edit (settings.ini, ai.ini, missions)
// as Allegro's current configuration.
#pragma once

#include <string>

// The file is read into memory and handed to Allegro (set_config_data), so
// nothing set afterwards is written back to it. The text is held to
// well-formed UTF-8 first, each stray byte turned into '?': Allegro walks the
// values it keeps as UTF-8, where a bad lead byte (0xFE, 0xFF) makes it step
// past the end of a string and an overlong form reads as a shorter text. The
// lines are then read as single bytes, because as UTF-8 Allegro's line reader
// writes past its buffer on long lines of multi-byte characters. A file that
// cannot be read is an empty configuration.
void SelectConfigFile(const char* path);
// The same for a text held in memory (a mission carried by a replay or sent
// by a host).
void SelectConfigText(std::string text);

// `text` with every byte that is not part of a well-formed UTF-8 sequence
// replaced by '?'; true when nothing had to be replaced.
bool CleanUtf8(std::string* text);

// Cuts `text` to at most maxBytes without splitting a UTF-8 sequence.
void CutUtf8(std::string* text, size_t maxBytes);
