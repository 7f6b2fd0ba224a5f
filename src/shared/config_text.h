// Changing a few keys of a configuration file that a player may have edited
// by hand: each key's line changes where it stands, a key the file lacks is
// added at the end of its top section, and every other byte (comments, other
// sections, keys the game does not know) stays as it was.
#pragma once

#include <string>
#include <vector>

struct SConfigUpdate {
    std::string sKey;
    std::string sValue;
    bool bRemove = false;  // take the key's lines out instead
};

// Keys are matched as Allegro reads them: in the unnamed top section (the
// lines before the first "[section]"), by the text up to the first blank or
// '=', ignoring case; where a key stands twice the first line counts (and a
// removed key goes from every line of the top section).
std::string UpdateConfigText(const std::string& text, const std::vector<SConfigUpdate>& updates);
