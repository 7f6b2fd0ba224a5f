// SHA-256, for telling whether two copies of a mission are the same.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

typedef std::array<uint8_t, 32> SDigest;

class SSha256 {
public:
    SSha256();
    void Add(const void* data, size_t size);
    void Add(const std::string& s) { Add(s.data(), s.size()); }
    SDigest Finish();

private:
    void Block(const uint8_t* p);
    uint32_t m_h[8];
    uint8_t m_buffer[64];
    size_t m_nBuffered = 0;
    uint64_t m_nBytes = 0;
};

std::string DigestHex(const SDigest& digest);
