/*
 * Keeps a private copy of each layer and hashes it with the row hash band by band, restarting from
 * saved lanes so that only the bands from the first written one onward are hashed again. Start
 * hashes everything but the layers and brings the copies up to date from the watch's written
 * blocks. It then either hashes the layers at once, when no band is stale, or hands them to a
 * worker thread that is started on first need. Result waits and combines the parts. m_eJob,
 * guarded by m_mutex, decides which thread owns the copies, and pixel buffers are reused through a
 * small shared spare list.
 */
#include "replay/row_checksummer.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>

#include "replay/world_checksum_detail.h"

using namespace world_checksum_detail;

namespace {

// The copies' pixels outlive a checksummer, for the next one: fresh
// megabytes cost a page fault every few kilobytes, as much as hashing them.
std::mutex g_spareMutex;
// Spare buffers and their byte sizes, kept side by side by index, never more than kMostSpare of
// them.
std::vector<std::unique_ptr<unsigned char[]>> g_spare;
std::vector<size_t> g_spareSize;
constexpr size_t kMostSpare = 2;

// `size` bytes, their values left to the caller.
std::unique_ptr<unsigned char[]> TakePixels(size_t size) {
    std::lock_guard<std::mutex> lock(g_spareMutex);
    for (size_t i = 0; i < g_spare.size(); ++i) {
        // A spare is reused only if its size matches exactly; otherwise a new buffer is allocated
        // with its bytes unset.
        if (g_spareSize[i] != size) continue;
        std::unique_ptr<unsigned char[]> pixels = std::move(g_spare[i]);
        g_spare.erase(g_spare.begin() + static_cast<std::ptrdiff_t>(i));
        g_spareSize.erase(g_spareSize.begin() + static_cast<std::ptrdiff_t>(i));
        return pixels;
    }
    return std::unique_ptr<unsigned char[]>(new unsigned char[size]);
}

void GiveBackPixels(std::unique_ptr<unsigned char[]> pixels, size_t size) {
    if (!pixels) return;
    std::lock_guard<std::mutex> lock(g_spareMutex);
    // With two spares already kept, the buffer is freed when `pixels` goes out of scope here.
    if (g_spare.size() >= kMostSpare) return;
    g_spare.push_back(std::move(pixels));
    g_spareSize.push_back(size);
}

}  // namespace

SRowChecksummer::~SRowChecksummer() {
    // Waiting first ensures no hashing is running on the copies; JOB_QUIT then lets Work return so
    // the join completes.
    Wait();
    if (m_worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_eJob = JOB_QUIT;
        }
        m_changed.notify_all();
        m_worker.join();
    }
    for (SLayerCopy* copy : {&m_space, &m_subspace}) {
        StopLayerWatch(&copy->watch);
        // The copy's own nW * nH is passed, so a later TakePixels of the same layer size can find
        // this buffer.
        GiveBackPixels(std::move(copy->pPixels), static_cast<size_t>(copy->nW) * copy->nH);
    }
}

void SRowChecksummer::HashLayers() {
    HashLayer(&m_space);
    HashLayer(&m_subspace);
}

void SRowChecksummer::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // The worker wakes only for a handed-over job or for quit; it hashes with the lock
        // released, so Wait and the destructor meanwhile see JOB_TAKEN and block on m_changed.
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
void SRowChecksummer::Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // If the worker has not yet taken the job, this thread hashes the layers itself; no notify is
    // needed, because the worker waits only for JOB_WAITING or JOB_QUIT.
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

void SRowChecksummer::Start(const ActionParam& world) {
    Wait();  // the copies are this thread's again
    // The non-layer part is hashed on the caller's thread, before the simulation can change the
    // world again.
    m_nAllButLayers = HashAllButLayers(world);
    TakeLayer(&m_space, world.pSpace);
    TakeLayer(&m_subspace, world.pSubspace);
    const auto stale = [](const SLayerCopy& c) {
        // A copy is stale when nFirstStale is below its band count (vLanes holds bands + 1
        // entries); a missing layer never is.
        return c.pLayer && c.nFirstStale + 1 < static_cast<int>(c.vLanes.size());
    };
    if (!stale(m_space) && !stale(m_subspace)) {
        // Nothing to hash again: HashLayers only finishes nHash from the stored last lanes, which
        // is cheap enough to do here.
        HashLayers();
        return;
    }
    // The worker starts on the first turn that needs it and lives until the destructor.
    if (!m_worker.joinable()) m_worker = std::thread([this] { Work(); });
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_eJob = JOB_WAITING;
    }
    m_changed.notify_all();
}

uint64_t SRowChecksummer::Result() {
    Wait();
    return WithLayers(m_nAllButLayers, m_space.nHash, m_subspace.nHash);
}

void SRowChecksummer::TakeLayer(SLayerCopy* copy, BITMAP* layer) {
    if (!layer) {
        StopLayerWatch(&copy->watch);
        copy->pLayer = nullptr;
        return;
    }
    // Bands of 32 rows, rounded up: a 100-row layer has 4 bands.
    const int bands = (layer->h + LAYER_BLOCK_SIZE - 1) / LAYER_BLOCK_SIZE;
    if (copy->pLayer != layer || !copy->bWatched) {
        // A layer seen for the first time (or one nobody could watch) is
        // copied and hashed whole.
        StopLayerWatch(&copy->watch);
        copy->pLayer = layer;
        copy->bWatched = StartLayerWatch(&copy->watch, layer);
        // The old buffer goes back before the new one is taken, so a layer of the same size can
        // get its own buffer again.
        GiveBackPixels(std::move(copy->pPixels), static_cast<size_t>(copy->nW) * copy->nH);
        copy->nW = layer->w;
        copy->nH = layer->h;
        copy->pPixels = TakePixels(static_cast<size_t>(layer->w) * layer->h);
        // vLines points into the copy, so hashing reads the copy and not the layer the simulation
        // keeps writing.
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
    // Only blocks the watch saw written are copied over; a block starting at row 64 lowers
    // nFirstStale to band 2 at most, making that band and every later one stale.
    for (int block : copy->watch.vnWritten) {
        int x, y, w, h;
        GetLayerBlock(copy->watch, block, &x, &y, &w, &h);
        for (int row = y; row < y + h; ++row)
            std::memcpy(copy->pPixels.get() + static_cast<size_t>(row) * copy->nW + x, layer->line[row] + x,
                        static_cast<size_t>(w));
        copy->nFirstStale = std::min(copy->nFirstStale, y / LAYER_BLOCK_SIZE);
    }
    // Clearing the watch means the next turn sees only writes made after this copy.
    ClearLayerWatch(&copy->watch);
}

void SRowChecksummer::HashLayer(SLayerCopy* copy) {
    if (!copy->pLayer) {
        copy->nHash = 0;
        return;
    }
    const int bands = static_cast<int>(copy->vLanes.size()) - 1;
    // Band 0 starts from FIRST_LANES and each later band starts from the lanes the band before
    // left, so hashing from nFirstStale gives the same lanes as hashing the whole layer.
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
