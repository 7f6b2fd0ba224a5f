#include "galaxy/galaxy.h"

#include <allegro.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "galaxy/layer_pool.h"
#include "galaxy/noise_rows.h"
#include "galaxy/random.h"
#include "galaxy/shape_image.h"
#include "gfx/page.h"

namespace {

constexpr int CELL = WORLD_SIZE / (SHAPE_SIZE - 1);  // 16: 127 cells cover 0..2031

// A grey shape image (taken over) as levels, or null when it is missing or
// too small for a layer.
BITMAP* ShapeLevels(BITMAP* image) {
    if (image && (image->w < SHAPE_SIZE || image->h < SHAPE_SIZE)) {
        destroy_bitmap(image);
        return nullptr;
    }
    if (image) ConvertGrayToIdx(image);
    return image;
}

// Where a displacement lands, clamped into 0..last. Truncation toward zero
// followed by the clamp, done on the float so that no out-of-range value
// (or NaN from a wild amplitude) is ever converted to int.
// Written as two selects (no branch) so that the loops over a row vectorise.
inline int ClampedTarget(float target, int last) {
    const float lastF = static_cast<float>(last);  // exact: layers are far below 2^24
    const float t = target > 0.0f ? target : 0.0f;  // NaN too
    return static_cast<int>(t < lastF ? t : lastF);
}

// The pause lets the player see the finished loading screen; with no screen
// (tests, the preview tool) nobody is looking.
void PauseForPlayer() {
    if (screen) rest(50);
}

}  // namespace

const char* GetLoadingHeadline() {
    return g_nGameType == 0
               ? "DeathMatch: Destroy all of your opponents to win!"
               : "Bounty: Destroy as many of the bounty circles as you can. Planet that reaches the "
                 "score limit wins.";
}

void ConvertGrayToIdx(BITMAP* image) {
    for (int y = 0; y < image->h; ++y) {
        unsigned char* row = image->line[y];
        // g / 256 * 100 is exactly g * 25 / 64 in float; truncation gives 0..99.
        for (int x = 0; x < image->w; ++x) row[x] = static_cast<unsigned char>(row[x] * 25 / 64);
    }
}

BITMAP* CreateGalaxy(const char* imageFile) {
    return CreateGalaxyFromShape(LoadShapeImage(imageFile, nullptr));
}

BITMAP* CreateGalaxyFromShape(BITMAP* greyImage) {
    BITMAP* image = ShapeLevels(greyImage);
    if (!image) return nullptr;
    BITMAP* layer = AcquireLayer(WORLD_SIZE, WORLD_SIZE);
    if (!layer) {
        destroy_bitmap(image);
        return nullptr;
    }
    // The cells below write every other pixel; a kept bitmap holds old levels.
    const int covered = CELL * (SHAPE_SIZE - 1);
    rectfill(layer, covered, 0, WORLD_SIZE - 1, WORLD_SIZE - 1, 0);
    rectfill(layer, 0, covered, WORLD_SIZE - 1, WORLD_SIZE - 1, 0);
    const char* headline = GetLoadingHeadline();
    for (int y = 0; y < SHAPE_SIZE - 1; ++y) {
        const unsigned char* src = image->line[y];
        const unsigned char* below = image->line[y + 1];
        for (int x = 0; x < SHAPE_SIZE - 1; ++x) {
            const float a = src[x], b = src[x + 1], c = below[x], d = below[x + 1];
            for (int k = 0; k < CELL; ++k) {
                const float v = static_cast<float>(k) / CELL;
                unsigned char* out = layer->line[CELL * y + k] + CELL * x;
                for (int l = 0; l < CELL; ++l) {
                    const float u = static_cast<float>(l) / CELL;
                    const float top = a + (b - a) * u;
                    const float bottom = c + (d - c) * u;
                    out[l] = static_cast<unsigned char>(top + (bottom - top) * v);
                }
            }
        }
        if (y % 16 == 0) DrawProgress(y / 128.0f, "Generating Shape...", headline);
    }
    DrawProgress(1.1f, "Done!", headline);
    destroy_bitmap(image);
    return layer;
}

namespace {

// One layer's turbulence, shared by the threads that make its rows.
struct STurbulenceJob {
    BITMAP* pLayer;
    BITMAP* pOut;
    float fAmplitude;
    SNoiseField field;
    std::atomic<int> nNextRow{0};
};

// Rows are handed out a few at a time, so both threads stay busy to the end.
constexpr int ROWS_PER_CLAIM = 8;

// What one thread works with: its octaves' lattice rows and a row's numbers.
struct SRowScratch {
    SNoiseRowCache cache;
    std::vector<float> vfNoise;
    std::vector<int> vnDx, vnDy;
    explicit SRowScratch(int w) : vfNoise(2 * static_cast<size_t>(w)), vnDx(w), vnDy(w) {}
};

// Makes the rows [y0, y0 + ROWS_PER_CLAIM) of the output. Channel 0 moves
// pixels sideways, channel 1 up and down, both sampled at the same point.
void MakeRows(STurbulenceJob& job, SRowScratch& s, int y0) {
    const int w = job.pOut->w, h = job.pOut->h;
    const int y1 = std::min(y0 + ROWS_PER_CLAIM, h);
    const float* noise = s.vfNoise.data();
    int* dxs = s.vnDx.data();
    int* dys = s.vnDy.data();
    for (int y = y0; y < y1; ++y) {
        NoiseFieldRow(job.field, &s.cache, y, s.vfNoise.data());
        const float fy = static_cast<float>(y);
        for (int x = 0; x < w; ++x) {
            dxs[x] = ClampedTarget(noise[2 * x] * job.fAmplitude + static_cast<float>(x), w - 1);
            dys[x] = ClampedTarget(noise[2 * x + 1] * job.fAmplitude + fy, h - 1);
        }
        unsigned char* row = job.pOut->line[y];
        unsigned char* const* from = job.pLayer->line;
        for (int x = 0; x < w; ++x) row[x] = from[dys[x]][dxs[x]];
    }
}

// The helper thread's part: claim rows until none are left. It reads only
// the job's layer and field and writes only the rows it claimed.
void HelpWithRows(STurbulenceJob* job) {
    SRowScratch scratch(job->pOut->w);
    for (int y0; (y0 = job->nNextRow.fetch_add(ROWS_PER_CLAIM)) < job->pOut->h;) MakeRows(*job, scratch, y0);
}

}  // namespace

BITMAP* PerturbGalaxy(BITMAP* layer, int seed, float amplitude, int scale, float persistence,
                      int octaves) {
    const int w = layer->w, h = layer->h;
    BITMAP* out = AcquireLayer(w, h);
    if (!out) {
        ReleaseLayer(layer);  // the layer is consumed either way
        return nullptr;
    }
    STurbulenceJob job;
    job.pLayer = layer;
    job.pOut = out;
    job.fAmplitude = amplitude;
    PrepareNoiseField(&job.field, seed, w, h, scale, persistence, octaves);

    // Both cores make rows; the loading screen stays with this thread, which
    // shows each stage (rows 0, step, 2 step, ...) once a thread has reached it.
    std::thread helper;
    try {
        helper = std::thread(HelpWithRows, &job);
    } catch (const std::system_error&) {
        // No second thread to be had: this one makes every row.
    }
    const char* headline = GetLoadingHeadline();
    const int step = h >= 20 ? h / 20 : 1;
    int nextStage = 0;  // the next row whose stage has not been shown yet
    auto showStagesBelow = [&](int reached) {
        for (; nextStage < h && nextStage < reached; nextStage += step)
            DrawProgress(static_cast<float>(nextStage) / h, "Applying Turbulence...", headline);
    };
    SRowScratch scratch(w);
    for (int y0; (y0 = job.nNextRow.fetch_add(ROWS_PER_CLAIM)) < h;) {
        showStagesBelow(y0 + 1);
        MakeRows(job, scratch, y0);
    }
    if (helper.joinable()) helper.join();
    showStagesBelow(h);
    g_nSeed = 1;  // as if the last noise read was channel 1
    DrawProgress(1.1f, "Done!", headline);
    PauseForPlayer();
    ReleaseLayer(layer);
    return out;
}

BITMAP* CreateGalaxyThumb(const char* imageFile) {
    BITMAP* image = ShapeLevels(LoadShapeImage(imageFile, nullptr));
    if (!image || (image->w == SHAPE_SIZE && image->h == SHAPE_SIZE)) return image;
    BITMAP* thumb = create_bitmap_ex(8, SHAPE_SIZE, SHAPE_SIZE);
    if (thumb) blit(image, thumb, 0, 0, 0, 0, SHAPE_SIZE, SHAPE_SIZE);
    destroy_bitmap(image);
    return thumb;
}
