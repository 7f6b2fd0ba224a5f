// Shared helpers of the galaxy tests: fixture paths and layer checksums.
#pragma once

#include <allegro.h>
#include <unistd.h>

#include <cstdint>
#include <string>

inline std::string FixtureImage(const char* name) {
    return std::string(STARMATTER_SOURCE_DIR "/tests/fixtures/missions/") + name;
}

// Missions name their images relative to missions/ of the working
// directory; fixture missions live in tests/fixtures/missions.
class InFixtureDir {
public:
    InFixtureDir() {
        if (!getcwd(m_sOld, sizeof m_sOld)) m_sOld[0] = '\0';
        m_bOk = chdir(STARMATTER_SOURCE_DIR "/tests/fixtures") == 0;
    }
    ~InFixtureDir() {
        if (m_sOld[0] && chdir(m_sOld) != 0) m_bOk = false;
    }
    bool Ok() const { return m_bOk; }

private:
    char m_sOld[4096];
    bool m_bOk = false;
};

// FNV-1a over the pixels, row by row.
inline uint32_t LayerChecksum(BITMAP* layer) {
    uint32_t h = 2166136261u;
    for (int y = 0; y < layer->h; ++y)
        for (int x = 0; x < layer->w; ++x) h = (h ^ layer->line[y][x]) * 16777619u;
    return h;
}
