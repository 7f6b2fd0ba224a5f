#include "galaxy/galaxy.h"

#include <allegro.h>

#include <vector>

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
inline int ClampedTarget(float target, int last) {
    if (!(target > 0.0f)) return 0;
    if (target >= static_cast<float>(last)) return last;
    return static_cast<int>(target);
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
    BITMAP* layer = create_bitmap_ex(8, WORLD_SIZE, WORLD_SIZE);
    if (!layer) {
        destroy_bitmap(image);
        return nullptr;
    }
    clear_to_color(layer, 0);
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

BITMAP* PerturbGalaxy(BITMAP* layer, int seed, float amplitude, int scale, float persistence,
                      int octaves) {
    const int w = layer->w, h = layer->h;
    BITMAP* out = create_bitmap_ex(8, w, h);
    if (!out) {
        destroy_bitmap(layer);  // the layer is consumed either way
        return nullptr;
    }
    psrand(seed);
    const char* headline = GetLoadingHeadline();
    const int step = h >= 20 ? h / 20 : 1;
    const float fScale = static_cast<float>(scale);
    std::vector<float> xs(w), noise(2 * w);
    for (int x = 0; x < w; ++x) xs[x] = static_cast<float>(x) / fScale;
    for (int y = 0; y < h; ++y) {
        if (y % step == 0)
            DrawProgress(static_cast<float>(y) / h, "Applying Turbulence...", headline);
        // Channel 0 moves pixels sideways, channel 1 up and down, both
        // sampled at the same point.
        PerlinNoiseRow(xs.data(), static_cast<float>(y) / fScale, w, persistence, octaves,
                       noise.data());
        unsigned char* row = out->line[y];
        for (int x = 0; x < w; ++x) {
            const int dx = ClampedTarget(noise[2 * x] * amplitude + static_cast<float>(x), w - 1);
            const int dy = ClampedTarget(noise[2 * x + 1] * amplitude + static_cast<float>(y), h - 1);
            row[x] = layer->line[dy][dx];
        }
    }
    g_nSeed = 1;  // as if the last noise read was channel 1
    DrawProgress(1.1f, "Done!", headline);
    PauseForPlayer();
    destroy_bitmap(layer);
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
