/*
 * Both functions measure strings in pixels of Allegro's global font: WrapText breaks text at
 * spaces into lines and cuts over-wide words, while FitText shortens one line and ends it with
 * "...".
 */
#include "front/text_wrap.h"

#include <allegro.h>

static int Width(const std::string& text) { return text_length(font, text.c_str()); }

std::vector<std::string> WrapText(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t space = text.find(' ', pos);
        const std::string word = text.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
        pos = space == std::string::npos ? text.size() : space + 1;
        const std::string longer = line.empty() ? word : line + " " + word;
        // A line's first word is taken whatever its width; the loop below then cuts it into
        // pieces.
        if (line.empty() || Width(longer) <= width) {
            line = longer;
        } else {
            lines.push_back(line);
            line = word;
        }
        // Each piece keeps at least one byte, so a single glyph wider than `width` stays whole
        // rather than looping forever.
        while (line.size() > 1 && Width(line) > width) {
            size_t fits = line.size() - 1;
            while (fits > 1 && Width(line.substr(0, fits)) > width) fits--;
            lines.push_back(line.substr(0, fits));
            line.erase(0, fits);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Drops the last character, with all its bytes when it is one of UTF-8.
static void DropLastCharacter(std::string* text) {
    while (!text->empty() && (static_cast<unsigned char>(text->back()) & 0xC0) == 0x80) text->pop_back();
    if (!text->empty()) text->pop_back();
}

std::string FitText(const std::string& text, int width) {
    if (Width(text) <= width) return text;
    static const std::string kMore = "...";
    if (Width(kMore) > width) return std::string();
    std::string cut = text;
    while (!cut.empty() && Width(cut + kMore) > width) DropLastCharacter(&cut);
    // Characters are dropped whole, UTF-8 bytes included; when nothing fits beside the dots, `cut`
    // is empty and only "..." is returned.
    return cut + kMore;
}
