// ParseParams on any text: the first byte says how many numbers to read
// (1 to 8), the rest is the text. The values live in a heap array of exactly
// that size, so reading one too many is caught.
#include <cmath>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "galaxy/galaxy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int count = data[0] % 8 + 1;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string original = text;
    std::vector<float> values(static_cast<size_t>(count), -12345.0f);
    ParseParams(&text, values.data(), count);
    if (text != original) fuzz::Fault("ParseParams changed its text");
    // A field with no digits reads as 0; fields past the end of the text too.
    if (text.empty())
        for (float v : values)
            if (v != 0.0f) fuzz::Fault("an empty text gave a non-zero value");
    return 0;
}
