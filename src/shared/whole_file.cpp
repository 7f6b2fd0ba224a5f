/*
 * Reads a file in 64 KB chunks into a string, clearing it and returning false on a read error or
 * once the file would pass maxBytes.
 */
#include "shared/whole_file.h"

#include <cstdio>

bool ReadWholeFile(const char* path, size_t maxBytes, std::string* bytes) {
    bytes->clear();
    std::FILE* in = std::fopen(path, "rb");
    if (!in) return false;
    char buffer[65536];
    size_t n;
    bool ok = true;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        // Compared as room left rather than size plus n, so a maxBytes of SIZE_MAX cannot wrap the
        // sum.
        if (n > maxBytes - bytes->size()) {
            ok = false;
        } else {
            bytes->append(buffer, n);
        }
    }
    if (std::ferror(in)) ok = false;
    std::fclose(in);
    if (!ok) bytes->clear();
    return ok;
}
