#include "shared/config_file.h"

#include <allegro.h>

#include <cstdint>

#include "shared/whole_file.h"

// Length of the UTF-8 sequence that `lead` starts, 0 for a byte that
// cannot start one (a continuation byte, an overlong C0/C1, or F5..FF).
static size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The byte after `lead` is held to a narrower range where a wider one would
// make an overlong form (E0, F0), a UTF-16 surrogate (ED) or a code point
// past U+10FFFF (F4). Allegro decodes those and writes them back shorter,
// an overlong zero as the end of the string, so a value would not survive
// being stored and read again.
static bool SecondByteFits(unsigned char lead, unsigned char second) {
    switch (lead) {
        case 0xE0: return second >= 0xA0 && second <= 0xBF;
        case 0xED: return second >= 0x80 && second <= 0x9F;
        case 0xF0: return second >= 0x90 && second <= 0xBF;
        case 0xF4: return second >= 0x80 && second <= 0x8F;
        default: return (second & 0xC0) == 0x80;
    }
}

bool CleanUtf8(std::string* text) {
    bool clean = true;
    size_t i = 0;
    while (i < text->size()) {
        const unsigned char lead = static_cast<unsigned char>((*text)[i]);
        const size_t n = SequenceLength(lead);
        bool whole = n > 0 && i + n <= text->size();
        if (whole && n > 1) whole = SecondByteFits(lead, static_cast<unsigned char>((*text)[i + 1]));
        for (size_t k = 2; whole && k < n; ++k)
            whole = (static_cast<unsigned char>((*text)[i + k]) & 0xC0) == 0x80;
        if (whole) {
            i += n;
        } else {
            (*text)[i++] = '?';
            clean = false;
        }
    }
    return clean;
}

void CutUtf8(std::string* text, size_t maxBytes) {
    if (text->size() <= maxBytes) return;
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>((*text)[cut]) & 0xC0) == 0x80) cut--;
    text->resize(cut);
}

void SelectConfigFile(const char* path) {
    std::string text;
    if (!ReadWholeFile(path, SIZE_MAX, &text)) text.clear();
    SelectConfigText(text);
}

void SelectConfigText(std::string text) {
    if (text.empty()) {
        set_config_data("", 0);
        return;
    }
    CleanUtf8(&text);
    // Allegro's line reader grows its buffer with room for one more byte but
    // writes a whole character: a multi-byte one that lands at the end of
    // the buffer (byte 256, 512, ...) spills past it. Read as single bytes,
    // nothing spills, and the entries hold the same UTF-8 bytes.
    const int format = get_uformat();
    set_uformat(U_ASCII);
    set_config_data(text.c_str(), static_cast<int>(text.size()));
    set_uformat(format);
}
