// Text that must fit the screen's width, in the built-in font.
#pragma once

#include <string>
#include <vector>

// Splits `text` at spaces into lines no wider than `width` pixels in
// Allegro's `font`, filling each line with as many words as fit. A word wider
// than `width` on its own is cut into pieces that fit.
std::vector<std::string> WrapText(const std::string& text, int width);

// `text` as it fits `width` pixels: whole when it does, else as much of it as
// fits followed by "...".
std::string FitText(const std::string& text, int width);
