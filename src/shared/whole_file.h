// Reading a whole file into memory.
#pragma once

#include <cstddef>
#include <string>

// The whole of a file, or false (and `bytes` empty) when it cannot be read
// (missing, a folder, no permission) or holds more than maxBytes.
bool ReadWholeFile(const char* path, size_t maxBytes, std::string* bytes);
