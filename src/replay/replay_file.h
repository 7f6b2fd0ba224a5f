// The replay file: a header, one turn record and world checksum per turn,
// and how the game ended. It is written through a temporary name and
// renamed once whole, so a file under a replay's name is always complete;
// a reader still trusts nothing in it.
//
//   "SMREPLAY" u32 format
//   sections: u32 tag, u32 length, body
//     HEAD  the game's header (record_codec)
//     INIT  u64 world checksum after set-up
//     TURN  a turn record, then u64 world checksum after its action phase (repeated)
//     DONE  how the game ended
//   u32 length of the DONE body, "SMREPEND"
//
// Format 1 hashed the layers row by row; format 2 hashes them tile by tile
// (world_checksum.h). Both are read; format 2 is written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "replay/game_header.h"
#include "replay/turn_record.h"
#include "replay/world_checksum.h"

constexpr uint32_t REPLAY_FORMAT_VERSION = 2;
constexpr const char* REPLAY_EXTENSION = ".smr";

struct SReplayEnding {
    uint32_t nTurns = 0;        // turns recorded
    int nDecidedAtTurn = -1;    // the turn after which the game was over, -1 if it never was
    int nWinner = -1;           // the planet that won, -1 for none
    bool bLocalWon = false;     // the local player's verdict when the game was decided
    std::vector<int> vScores;   // every planet's score at the end
    std::string sHow;           // "game over", "quit", "restart", "window closed", "turn limit", ...
};

class SReplayWriter {
public:
    SReplayWriter() = default;
    ~SReplayWriter();
    SReplayWriter(const SReplayWriter&) = delete;
    SReplayWriter& operator=(const SReplayWriter&) = delete;

    // Starts `path` (written under a temporary name beside it).
    bool Open(const std::string& path, const SGameHeader& header, uint64_t initialChecksum, std::string* why);
    bool AddTurn(const STurnRecord& record, uint64_t checksum);
    // Writes the ending and gives the file its name. False (and nothing
    // left behind) when it cannot be written.
    bool Finish(const SReplayEnding& ending, std::string* why);
    // Drops a replay being written.
    void Abandon();
    bool IsOpen() const { return m_pFile != nullptr; }
    uint32_t TurnsWritten() const { return m_nTurns; }
    const std::string& Path() const { return m_sPath; }

private:
    bool Section(uint32_t tag, const std::string& body);
    std::FILE* m_pFile = nullptr;
    std::string m_sPath;
    std::string m_sTempPath;
    bool m_bOk = true;
    uint32_t m_nTurns = 0;
};

class SReplayReader {
public:
    SReplayReader() = default;
    ~SReplayReader();
    SReplayReader(const SReplayReader&) = delete;
    SReplayReader& operator=(const SReplayReader&) = delete;

    // Reads the header and the ending; false with a one-line reason when
    // the file is no replay, is truncated, damaged or of a newer format.
    // With `summaryOnly` the header's mission is not read (for lists).
    bool Open(const std::string& path, std::string* why, bool summaryOnly = false);
    const SGameHeader& Header() const { return m_header; }
    const SReplayEnding& Ending() const { return m_ending; }
    uint64_t InitialChecksum() const { return m_nInitialChecksum; }
    // How the file's checksums hash the layers.
    ELayerHash LayerHash() const { return m_nFormat == 1 ? ELayerHash::ROWS : ELayerHash::TILES; }
    // The next turn: 1 when there is one, 0 after the last, -1 with a reason
    // when the file is damaged there.
    int NextTurn(STurnRecord* record, uint64_t* checksum, std::string* why);

private:
    std::FILE* m_pFile = nullptr;
    long m_nEndOfTurns = 0;  // where the DONE section starts
    uint32_t m_nTurnsRead = 0;
    uint32_t m_nFormat = REPLAY_FORMAT_VERSION;
    SGameHeader m_header;
    SReplayEnding m_ending;
    uint64_t m_nInitialChecksum = 0;
};

// What the list of replays shows, read without the mission's bytes.
struct SReplaySummary {
    std::string sPath;
    std::string sMissionName;
    uint64_t nCreated = 0;
    std::vector<std::string> vPlayers;
    int nLocalPlayer = 0;
    SReplayEnding ending;
};
bool ReadReplaySummary(const std::string& path, SReplaySummary* summary, std::string* why);
