/*
 * Writes and reads the sectioned replay file. SReplayWriter::Open writes the magic, format, HEAD
 * and INIT to path + ".part". AddTurn appends one TURN per call. Finish appends DONE and a footer
 * holding DONE's length, then flushes, syncs, closes and renames the file to its real name;
 * Abandon or the destructor deletes the partial file instead. SReplayReader::Open uses the footer
 * to locate DONE from the end of the file, reads HEAD and DONE, and without summaryOnly leaves the
 * file positioned after INIT. NextTurn then reads TURN sections one by one up to DONE's offset.
 */
#include "replay/replay_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "replay/byte_codec.h"
#include "replay/record_codec.h"

namespace {

const char kMagic[8] = {'S', 'M', 'R', 'E', 'P', 'L', 'A', 'Y'};
const char kEndMagic[8] = {'S', 'M', 'R', 'E', 'P', 'E', 'N', 'D'};

// Packs four characters little-endian, so a tag written with U32 appears in the file in the order
// given, for example the bytes H, E, A, D.
constexpr uint32_t Tag(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}
constexpr uint32_t TAG_HEAD = Tag('H', 'E', 'A', 'D');
constexpr uint32_t TAG_INIT = Tag('I', 'N', 'I', 'T');
constexpr uint32_t TAG_TURN = Tag('T', 'U', 'R', 'N');
constexpr uint32_t TAG_DONE = Tag('D', 'O', 'N', 'E');

// Far above what a game writes (a turn of 64 planets is under 15 KB), low
// enough that a lying length never makes us allocate much.
constexpr uint32_t MAX_HEAD_BYTES = 200u << 20;
// The cap on how much of HEAD a summary read loads. The prefix decode needs only the start of the
// body.
constexpr uint32_t MAX_SUMMARY_BYTES = 256u << 10;
constexpr uint32_t MAX_TURN_BYTES = 1u << 20;
constexpr uint32_t MAX_DONE_BYTES = 64u << 10;
// The cap on the ending's sHow text, used both when cutting on write and when reading.
constexpr size_t MAX_HOW_BYTES = 64;

bool Refuse(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

// The field order must match DecodeEnding.
void EncodeEnding(const SReplayEnding& e, SByteWriter* out) {
    out->U32(e.nTurns);
    out->I32(e.nDecidedAtTurn);
    out->I32(e.nWinner);
    out->U8(e.bLocalWon ? 1 : 0);
    out->U8(static_cast<uint32_t>(e.vScores.size()));
    for (int score : e.vScores) out->I32(score);
    out->Text(e.sHow.substr(0, MAX_HOW_BYTES));
}

bool DecodeEnding(SByteReader* in, size_t planets, SReplayEnding* e, std::string* why) {
    e->nTurns = in->U32();
    e->nDecidedAtTurn = in->I32();
    e->nWinner = in->I32();
    const uint32_t won = in->U8();
    const size_t scores = in->U8();
    // Everything is validated before the score loop runs. The score count must equal the header's
    // planet count, so vScores lines up with the planets. The winner must be -1 or a planet index.
    // The deciding turn must be -1 or lie in 0..nTurns; with nTurns 40, for example, a deciding
    // turn of 41 is refused.
    if (!in->Ok() || scores != planets || won > 1 || e->nWinner < -1 || e->nWinner >= static_cast<int>(planets) ||
        e->nDecidedAtTurn < -1 || (e->nDecidedAtTurn >= 0 && static_cast<uint32_t>(e->nDecidedAtTurn) > e->nTurns))
        return Refuse(why, "the replay's ending is damaged");
    e->bLocalWon = won == 1;
    for (size_t i = 0; i < scores; i++) e->vScores.push_back(in->I32());
    e->sHow = in->Text(MAX_HOW_BYTES);
    // The DONE body must hold nothing after the sHow text.
    if (!in->Ok() || !in->AtEnd()) return Refuse(why, "the replay's ending is damaged");
    // Every byte outside printable ASCII (32..126) becomes '?'.
    for (char& c : e->sHow)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    return true;
}

// A short read caused by end of file and one caused by an error both give false.
bool ReadExactly(std::FILE* f, void* out, size_t n) { return std::fread(out, 1, n, f) == n; }

// A section's tag and length at the file's position.
bool ReadSectionHead(std::FILE* f, uint32_t* tag, uint32_t* length) {
    char head[8];
    if (!ReadExactly(f, head, sizeof head)) return false;
    // A reader over exactly eight bytes cannot run short, so Ok() needs no check.
    SByteReader in(head, sizeof head);
    *tag = in.U32();
    *length = in.U32();
    return true;
}

}  // namespace

// ---------------------------------------------------------------- writing

SReplayWriter::~SReplayWriter() { Abandon(); }

// m_bOk is sticky. Once any write fails, later sections write nothing and return false, so the
// caller can check a single result.
bool SReplayWriter::Section(uint32_t tag, const std::string& body) {
    SByteWriter head;
    head.U32(tag);
    head.U32(static_cast<uint32_t>(body.size()));
    if (m_bOk) m_bOk = std::fwrite(head.Bytes().data(), 1, head.Bytes().size(), m_pFile) == head.Bytes().size();
    if (m_bOk) m_bOk = std::fwrite(body.data(), 1, body.size(), m_pFile) == body.size();
    // Flushed every turn: what a crash leaves is the game up to there, under
    // the temporary name.
    if (m_bOk) m_bOk = std::fflush(m_pFile) == 0;
    return m_bOk;
}

bool SReplayWriter::Open(const std::string& path, const SGameHeader& header, uint64_t initialChecksum,
                         std::string* why) {
    // Drops any replay still being written, removing its temporary file.
    Abandon();
    m_sPath = path;
    m_sTempPath = path + ".part";
    m_pFile = std::fopen(m_sTempPath.c_str(), "wb");
    if (!m_pFile) return Refuse(why, "cannot write " + m_sTempPath + ": " + std::strerror(errno));
    m_bOk = true;
    m_nTurns = 0;
    SByteWriter start;
    start.Raw(std::string(kMagic, sizeof kMagic));
    start.U32(REPLAY_FORMAT_VERSION);
    // This result replaces m_bOk. The sections below write only if it is true.
    m_bOk = std::fwrite(start.Bytes().data(), 1, start.Bytes().size(), m_pFile) == start.Bytes().size();
    SByteWriter head;
    EncodeHeader(header, &head);
    // HEAD's result is not checked here. Because m_bOk is sticky, the INIT check below also fails
    // when the start or HEAD failed.
    Section(TAG_HEAD, head.Bytes());
    SByteWriter init;
    init.U64(initialChecksum);
    if (!Section(TAG_INIT, init.Bytes())) {
        Abandon();
        return Refuse(why, "cannot write " + m_sTempPath);
    }
    return true;
}

// Returns false without writing when no file is open, for example after a failed Open or after
// Finish.
bool SReplayWriter::AddTurn(const STurnRecord& record, uint64_t checksum) {
    if (!m_pFile) return false;
    SByteWriter body;
    EncodeTurn(record, &body);
    // The checksum sits inside the TURN body after the turn's fields. NextTurn reads it after
    // DecodeTurn and requires the body to end there.
    body.U64(checksum);
    if (!Section(TAG_TURN, body.Bytes())) return false;
    // Only sections that were written in full are counted.
    m_nTurns++;
    return true;
}

bool SReplayWriter::Finish(const SReplayEnding& ending, std::string* why) {
    if (!m_pFile) return Refuse(why, "no replay is being written");
    SByteWriter done;
    EncodeEnding(ending, &done);
    // DONE's result is carried in m_bOk and checked with the footer.
    Section(TAG_DONE, done.Bytes());
    SByteWriter foot;
    // The reader uses this length to find DONE from the file's end: DONE starts at size − 12 −
    // length − 8.
    foot.U32(static_cast<uint32_t>(done.Bytes().size()));
    foot.Raw(std::string(kEndMagic, sizeof kEndMagic));
    if (m_bOk) m_bOk = std::fwrite(foot.Bytes().data(), 1, foot.Bytes().size(), m_pFile) == foot.Bytes().size();
    // Syncing before the rename means the name is given only to bytes already on disk.
    if (m_bOk) m_bOk = std::fflush(m_pFile) == 0 && fsync(fileno(m_pFile)) == 0;
    // The file is closed on every path, so m_pFile is null afterwards whatever the outcome.
    const bool closed = std::fclose(m_pFile) == 0;
    m_pFile = nullptr;
    // On any failure the temporary file is removed, and nothing is left under either name.
    if (!m_bOk || !closed || std::rename(m_sTempPath.c_str(), m_sPath.c_str()) != 0) {
        std::remove(m_sTempPath.c_str());
        return Refuse(why, "cannot write " + m_sPath + ": " + std::strerror(errno));
    }
    return true;
}

void SReplayWriter::Abandon() {
    // Does nothing when no file is open.
    if (!m_pFile) return;
    std::fclose(m_pFile);
    m_pFile = nullptr;
    std::remove(m_sTempPath.c_str());
}

// ---------------------------------------------------------------- reading

SReplayReader::~SReplayReader() {
    if (m_pFile) std::fclose(m_pFile);
}

bool SReplayReader::Open(const std::string& path, std::string* why, bool summaryOnly) {
    // The previous file is closed. On the early refusals below, the newly opened file stays open
    // until the next Open or the destructor.
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = std::fopen(path.c_str(), "rb");
    if (!m_pFile) return Refuse(why, "cannot read " + path + ": " + std::strerror(errno));
    m_nTurnsRead = 0;
    std::FILE* f = m_pFile;

    // Eight magic bytes followed by the u32 format number.
    char start[12];
    if (!ReadExactly(f, start, sizeof start) || std::memcmp(start, kMagic, sizeof kMagic) != 0)
        return Refuse(why, "not a Starmatter replay");
    SByteReader version(start + 8, 4);
    const uint32_t format = version.U32();
    if (format > REPLAY_FORMAT_VERSION)
        return Refuse(why, "the replay was written by a newer game (format " + std::to_string(format) +
                               "; this game reads format " + std::to_string(REPLAY_FORMAT_VERSION) + ")");
    // Only formats 1 up to REPLAY_FORMAT_VERSION get past these two checks.
    if (format == 0) return Refuse(why, "the replay's format number is damaged");
    m_nFormat = format;

    // The end marker first: a file without it was never finished.
    if (std::fseek(f, 0, SEEK_END) != 0) return Refuse(why, "cannot read " + path);
    const long size = std::ftell(f);
    char foot[12];
    // The smallest file has 12 bytes of start, an 8-byte DONE section head and a 12-byte footer,
    // 32 bytes in all.
    if (size < 12 + 8 + 12 || std::fseek(f, size - 12, SEEK_SET) != 0 || !ReadExactly(f, foot, sizeof foot) ||
        std::memcmp(foot + 4, kEndMagic, sizeof kEndMagic) != 0)
        return Refuse(why, "the replay is truncated (it has no end marker)");
    SByteReader footIn(foot, 4);
    const uint32_t doneLength = footIn.U32();
    // A length this large would place DONE before the end of the 12-byte start.
    if (doneLength > MAX_DONE_BYTES || static_cast<long>(doneLength) > size - 12 - 12 - 8)
        return Refuse(why, "the replay's end marker is damaged");
    // For example, with size 1000 and doneLength 100, DONE's head starts at 880, its body spans
    // 888..987 and the footer 988..999.
    m_nEndOfTurns = size - 12 - static_cast<long>(doneLength) - 8;

    // Header and initial checksum.
    uint32_t tag = 0, length = 0;
    // HEAD must be the first section and must end before DONE starts.
    if (std::fseek(f, 12, SEEK_SET) != 0 || !ReadSectionHead(f, &tag, &length) || tag != TAG_HEAD ||
        length > MAX_HEAD_BYTES || 12 + 8 + static_cast<long>(length) > m_nEndOfTurns)
        return Refuse(why, "the replay's header is damaged");
    const long afterHead = 12 + 8 + static_cast<long>(length);
    // A summary read loads at most 256 KiB of HEAD, enough for the prefix; a full read loads the
    // whole body.
    std::string body(summaryOnly && length > MAX_SUMMARY_BYTES ? MAX_SUMMARY_BYTES : length, '\0');
    if (!ReadExactly(f, &body[0], body.size())) return Refuse(why, "the replay's header is cut short");
    SByteReader headIn(body);
    std::string reason;
    // The ternary's third operand is the whole "||" expression. A full read must decode the header
    // and reach the body's end, while a summary read ignores any bytes it did not decode.
    if (summaryOnly ? !DecodeHeaderPrefix(&headIn, &m_header, &reason)
                    : !DecodeHeader(&headIn, &m_header, &reason) || !headIn.AtEnd()) {
        // The reason is empty only when decoding succeeded but bytes remained after the header.
        if (reason.empty()) reason = "the header holds more than a header";
        return Refuse(why, "the replay's header is damaged: " + reason);
    }

    // The ending.
    if (std::fseek(f, m_nEndOfTurns, SEEK_SET) != 0 || !ReadSectionHead(f, &tag, &length) || tag != TAG_DONE ||
        length != doneLength)
        return Refuse(why, "the replay's ending is damaged");
    std::string done(length, '\0');
    if (!ReadExactly(f, &done[0], done.size())) return Refuse(why, "the replay's ending is cut short");
    SByteReader doneIn(done);
    m_ending = SReplayEnding();
    // The ending is checked against the header's planet count, so HEAD must be decoded first.
    if (!DecodeEnding(&doneIn, m_header.vPlanets.size(), &m_ending, why)) return false;

    if (summaryOnly) return true;
    // INIT must directly follow HEAD and hold exactly one u64. Reading it leaves the file at the
    // first TURN.
    if (std::fseek(f, afterHead, SEEK_SET) != 0 || !ReadSectionHead(f, &tag, &length) || tag != TAG_INIT ||
        length != 8)
        return Refuse(why, "the replay's first checksum is missing");
    char init[8];
    if (!ReadExactly(f, init, sizeof init)) return Refuse(why, "the replay's first checksum is cut short");
    SByteReader initIn(init, sizeof init);
    m_nInitialChecksum = initIn.U64();
    return true;
}

int SReplayReader::NextTurn(STurnRecord* record, uint64_t* checksum, std::string* why) {
    if (!m_pFile) {
        Refuse(why, "no replay is open");
        return -1;
    }
    const long at = std::ftell(m_pFile);
    const std::string where = "the replay is damaged at turn " + std::to_string(m_nTurnsRead + 1);
    // Reaching DONE's offset exactly means the turns are over. The count read must then equal the
    // ending's nTurns.
    if (at == m_nEndOfTurns) {
        if (m_nTurnsRead != m_ending.nTurns) {
            Refuse(why, "the replay holds " + std::to_string(m_nTurnsRead) + " turns but says it holds " +
                            std::to_string(m_ending.nTurns));
            return -1;
        }
        return 0;
    }
    uint32_t tag = 0, length = 0;
    // There must be room for an 8-byte section head before DONE, and the body must end by DONE, so
    // a turn never reads into the ending.
    if (at < 0 || at > m_nEndOfTurns - 8 || !ReadSectionHead(m_pFile, &tag, &length) || tag != TAG_TURN ||
        length > MAX_TURN_BYTES || static_cast<long>(length) > m_nEndOfTurns - at - 8) {
        Refuse(why, where);
        return -1;
    }
    std::string body(length, '\0');
    if (!ReadExactly(m_pFile, &body[0], body.size())) {
        Refuse(why, where);
        return -1;
    }
    SByteReader in(body);
    std::string reason;
    if (!DecodeTurn(&in, m_header.vPlanets, record, &reason)) {
        Refuse(why, where + ": " + reason);
        return -1;
    }
    *checksum = in.U64();
    // Turns are numbered from 1 without gaps. After 3 turns have been read, the next one must
    // carry nTurn 4.
    if (!in.AtEnd() || record->nTurn != m_nTurnsRead + 1) {
        Refuse(why, where + ": its turn number or length is wrong");
        return -1;
    }
    m_nTurnsRead++;
    return 1;
}

// Opens with summaryOnly, so the mission's bytes and the turns are never read.
bool ReadReplaySummary(const std::string& path, SReplaySummary* summary, std::string* why) {
    SReplayReader reader;
    if (!reader.Open(path, why, true)) return false;
    *summary = SReplaySummary();
    summary->sPath = path;
    summary->sMissionName = reader.Header().sMissionName;
    summary->nCreated = reader.Header().nCreated;
    for (const SRecordedPlanet& p : reader.Header().vPlanets) summary->vPlayers.push_back(p.sName);
    summary->nLocalPlayer = reader.Header().nLocalPlayer;
    summary->ending = reader.Ending();
    return true;
}
