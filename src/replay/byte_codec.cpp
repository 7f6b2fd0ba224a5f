/*
 * Writes and reads integers in little-endian order, low part first. Floats travel as their raw
 * 32-bit patterns, and texts and blobs as a length followed by their bytes. The reader's failure
 * sticks: once Have finds too few bytes, or a length is above its limit, every later read returns
 * zero or empty. A decoder may therefore read a whole record and test the reader's state once.
 */
#include "replay/byte_codec.h"

#include <cstring>

void SByteWriter::U16(uint32_t v) {
    U8(v);
    U8(v >> 8);
}

void SByteWriter::U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
}

void SByteWriter::U64(uint64_t v) {
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
}

void SByteWriter::F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

void SByteWriter::Text(const std::string& s) {
    // Callers cap their texts far below this; a longer one would otherwise
    // make the length lie about the bytes that follow.
    const size_t n = s.size() < 0xFFFF ? s.size() : 0xFFFF;
    U16(static_cast<uint32_t>(n));
    m_sBytes.append(s, 0, n);
}

void SByteWriter::Blob(const std::string& s) {
    U32(static_cast<uint32_t>(s.size()));
    m_sBytes += s;
}

bool SByteReader::Have(size_t n) {
    // Comparing n with the bytes that remain, rather than adding n to m_nPos, cannot overflow.
    if (!m_bOk || n > m_nSize - m_nPos) {
        m_bOk = false;
        return false;
    }
    return true;
}

uint32_t SByteReader::U8() {
    if (!Have(1)) return 0;
    return static_cast<unsigned char>(m_pData[m_nPos++]);
}

uint32_t SByteReader::U16() {
    if (!Have(2)) return 0;
    uint32_t lo = U8();
    return lo | (U8() << 8);
}

uint32_t SByteReader::U32() {
    if (!Have(4)) return 0;
    uint32_t lo = U16();
    return lo | (U16() << 16);
}

uint64_t SByteReader::U64() {
    if (!Have(8)) return 0;
    uint64_t lo = U32();
    return lo | (static_cast<uint64_t>(U32()) << 32);
}

float SByteReader::F32() {
    uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string SByteReader::Raw(size_t n) {
    if (!Have(n)) return std::string();
    std::string s(m_pData + m_nPos, n);
    m_nPos += n;
    return s;
}

bool SByteReader::Skip(size_t n) {
    if (!Have(n)) return false;
    m_nPos += n;
    return true;
}

std::string SByteReader::Text(size_t maxBytes) {
    size_t n = U16();
    // A length above the limit fails the reader, so Raw reads nothing and returns an empty string.
    if (n > maxBytes) Fail();
    return Raw(n);
}

std::string SByteReader::Blob(size_t maxBytes) {
    size_t n = U32();
    if (n > maxBytes) Fail();
    return Raw(n);
}
