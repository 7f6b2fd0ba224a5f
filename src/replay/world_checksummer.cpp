#include "replay/world_checksummer.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>

#include "replay/world_checksum_detail.h"

using namespace world_checksum_detail;

SWorldChecksummer::~SWorldChecksummer() {
    Wait();
    if (m_worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_eJob = JOB_QUIT;
        }
        m_changed.notify_all();
        m_worker.join();
    }
    StopLayerWatch(&m_space.watch);
    StopLayerWatch(&m_subspace.watch);
}

void SWorldChecksummer::HashLayers() {
    HashLayer(&m_space);
    HashLayer(&m_subspace);
}

void SWorldChecksummer::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_eJob == JOB_WAITING || m_eJob == JOB_QUIT; });
        if (m_eJob == JOB_QUIT) return;
        m_eJob = JOB_TAKEN;
        lock.unlock();
        HashLayers();
        lock.lock();
        m_eJob = JOB_DONE;
        m_changed.notify_all();
    }
}

// Hashes the layers here if the worker has not taken them yet, or waits
// for it to finish.
void SWorldChecksummer::Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_eJob == JOB_WAITING) {
        m_eJob = JOB_TAKEN;
        lock.unlock();
        HashLayers();
        lock.lock();
        m_eJob = JOB_DONE;
        return;
    }
    m_changed.wait(lock, [this] { return m_eJob == JOB_DONE; });
}

void SWorldChecksummer::Start(const ActionParam& world) {
    Wait();  // the copies are this thread's again
    m_nAllButLayers = HashAllButLayers(world);
    TakeLayer(&m_space, world.pSpace);
    TakeLayer(&m_subspace, world.pSubspace);
    const auto stale = [](const SLayerCopy& c) {
        return c.pLayer && c.nFirstStale + 1 < static_cast<int>(c.vLanes.size());
    };
    if (!stale(m_space) && !stale(m_subspace)) {
        HashLayers();
        return;
    }
    if (!m_worker.joinable()) m_worker = std::thread([this] { Work(); });
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_eJob = JOB_WAITING;
    }
    m_changed.notify_all();
}

uint64_t SWorldChecksummer::Result() {
    Wait();
    return WithLayers(m_nAllButLayers, m_space.nHash, m_subspace.nHash);
}

void SWorldChecksummer::TakeLayer(SLayerCopy* copy, BITMAP* layer) {
    if (!layer) {
        StopLayerWatch(&copy->watch);
        copy->pLayer = nullptr;
        return;
    }
    const int bands = (layer->h + LAYER_BLOCK_SIZE - 1) / LAYER_BLOCK_SIZE;
    if (copy->pLayer != layer || !copy->bWatched) {
        // A layer seen for the first time (or one nobody could watch) is
        // copied and hashed whole.
        StopLayerWatch(&copy->watch);
        copy->pLayer = layer;
        copy->bWatched = StartLayerWatch(&copy->watch, layer);
        copy->nW = layer->w;
        copy->nH = layer->h;
        // Every byte is copied over at once: no need to clear them first.
        copy->pPixels.reset(new unsigned char[static_cast<size_t>(layer->w) * layer->h]);
        copy->vLines.resize(static_cast<size_t>(layer->h));
        for (int y = 0; y < layer->h; ++y) {
            unsigned char* row = copy->pPixels.get() + static_cast<size_t>(y) * layer->w;
            std::memcpy(row, layer->line[y], static_cast<size_t>(layer->w));
            copy->vLines[static_cast<size_t>(y)] = row;
        }
        copy->vLanes.assign(static_cast<size_t>(bands) + 1, {});
        copy->nFirstStale = 0;
        return;
    }
    // A block the simulation wrote may hold what it held before (a harvest
    // of stars already taken): only a block that differs makes its band stale.
    for (int block : copy->watch.vnWritten) {
        int x, y, w, h;
        GetLayerBlock(copy->watch, block, &x, &y, &w, &h);
        bool changed = false;
        for (int row = y; row < y + h; ++row) {
            unsigned char* to = copy->pPixels.get() + static_cast<size_t>(row) * copy->nW + x;
            if (std::memcmp(to, layer->line[row] + x, static_cast<size_t>(w)) == 0) continue;
            std::memcpy(to, layer->line[row] + x, static_cast<size_t>(w));
            changed = true;
        }
        if (changed) copy->nFirstStale = std::min(copy->nFirstStale, y / LAYER_BLOCK_SIZE);
    }
    ClearLayerWatch(&copy->watch);
}

void SWorldChecksummer::HashLayer(SLayerCopy* copy) {
    if (!copy->pLayer) {
        copy->nHash = 0;
        return;
    }
    const int bands = static_cast<int>(copy->vLanes.size()) - 1;
    if (copy->nFirstStale == 0) std::copy(FIRST_LANES, FIRST_LANES + 4, copy->vLanes[0].begin());
    for (int band = copy->nFirstStale; band < bands; ++band) {
        std::array<uint64_t, 4> lanes = copy->vLanes[static_cast<size_t>(band)];
        HashRows(copy->vLines.data(), copy->nW, band * LAYER_BLOCK_SIZE,
                 std::min(copy->nH, (band + 1) * LAYER_BLOCK_SIZE), lanes.data());
        copy->vLanes[static_cast<size_t>(band) + 1] = lanes;
    }
    copy->nFirstStale = bands;
    copy->nHash = FinishLayer(copy->nW, copy->nH, copy->vLanes[static_cast<size_t>(bands)].data());
}
