// Little-endian bytes in and out, with every read checked against the end.
// Replays and network packets are built from these; nothing read from them
// is trusted until the reader has said it fits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class SByteWriter {
public:
    void U8(uint32_t v) { m_sBytes.push_back(static_cast<char>(v & 0xFF)); }
    void U16(uint32_t v);
    void U32(uint32_t v);
    void U64(uint64_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v);
    // A length (u16, or u32 with Blob) followed by the bytes.
    void Text(const std::string& s);
    void Blob(const std::string& s);
    void Raw(const std::string& s) { m_sBytes += s; }
    const std::string& Bytes() const { return m_sBytes; }
    std::string& Bytes() { return m_sBytes; }

private:
    std::string m_sBytes;
};

// Reads stop at the first fault: every later read returns zero and Ok()
// stays false, so a decoder can read a whole record and check once, as long
// as it checks before it uses a count to size anything.
class SByteReader {
public:
    SByteReader(const char* data, size_t size) : m_pData(data), m_nSize(size) {}
    explicit SByteReader(const std::string& s) : SByteReader(s.data(), s.size()) {}
    // The reader only points at its bytes: a temporary would be gone.
    explicit SByteReader(std::string&&) = delete;

    uint32_t U8();
    uint32_t U16();
    uint32_t U32();
    uint64_t U64();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32();
    // Text of at most maxBytes; a longer length is a fault, not a cut.
    std::string Text(size_t maxBytes);
    std::string Blob(size_t maxBytes);
    std::string Raw(size_t n);
    bool Skip(size_t n);

    bool Ok() const { return m_bOk; }
    void Fail() { m_bOk = false; }
    size_t Left() const { return m_bOk ? m_nSize - m_nPos : 0; }
    size_t Pos() const { return m_nPos; }
    bool AtEnd() const { return m_bOk && m_nPos == m_nSize; }

private:
    bool Have(size_t n);
    const char* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
    bool m_bOk = true;
};
