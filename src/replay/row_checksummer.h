// The checksum of replays whose layers are hashed row by row (the first
// format), turn after turn: it watches the layers, keeps a copy of each
// that it brings up to date block by block, hashes a layer again only from
// the band of rows of the highest block written since the last turn, and
// does that hashing on another thread while the game goes on (or itself,
// when asked for the number before that thread got to it: a busy machine
// never makes it wait for a thread that has not started). The numbers are
// those of WorldChecksum(world, ELayerHash::ROWS), whatever the timing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "replay/world_checksummer.h"
#include "shared/world.h"
#include "sim/layer_watch.h"

class SRowChecksummer : public IWorldChecksummer {
public:
    SRowChecksummer() = default;
    ~SRowChecksummer() override;

    void Start(const ActionParam& world) override;
    uint64_t Result() override;

private:
    struct SLayerCopy {
        BITMAP* pLayer = nullptr;  // the layer copied; null: no layer
        SLayerWatch watch;
        bool bWatched = false;
        int nW = 0, nH = 0;
        std::unique_ptr<unsigned char[]> pPixels;
        std::vector<const unsigned char*> vLines;
        // The lanes before each band of LAYER_BLOCK_SIZE rows, and after the last.
        std::vector<std::array<uint64_t, 4>> vLanes;
        int nFirstStale = 0;  // bands from here on must be hashed again
        uint64_t nHash = 0;
    };
    static void TakeLayer(SLayerCopy* copy, BITMAP* layer);
    static void HashLayer(SLayerCopy* copy);
    void HashLayers();
    void Wait();
    void Work();

    SLayerCopy m_space;
    SLayerCopy m_subspace;
    uint64_t m_nAllButLayers = 0;

    // The copies belong to whoever set m_eJob to JOB_TAKEN, until JOB_DONE.
    enum EJob { JOB_DONE, JOB_WAITING, JOB_TAKEN, JOB_QUIT };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    EJob m_eJob = JOB_DONE;
    std::thread m_worker;
};
