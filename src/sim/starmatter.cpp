#include "sim/starmatter.h"

#include <allegro.h>

#include <cmath>

#include "sim/layer_watch.h"

// Both disc operations visit the same pixels: (x +- i, y +- j) for
// 0 <= i < R and 0 <= j <= trunc(sqrt(R^2 - i^2)), each once. The disc is
// one pixel narrower to the left and right than up and down; that shape is
// part of the game's economy, so it is kept. `fn` gets the pixel and the
// single-precision distance of its column/row offsets.
template <typename Fn>
static void ForEachDiscPixel(BITMAP* layer, int x, int y, int R, Fn fn) {
    NoteLayerWrite(layer, x - (R - 1), y - R, x + (R - 1), y + R);
    const int w = layer->w;
    const int h = layer->h;
    for (int i = 0; i < R; i++) {
        // The square root of the float difference in double precision:
        // exact for every radius the game uses, and the same everywhere.
        const int jMax = static_cast<int>(std::sqrt(static_cast<double>(static_cast<float>(R * R - i * i))));
        for (int j = 0; j <= jMax; j++) {
            const float d = std::sqrt(static_cast<float>(i * i + j * j));
            const int xs[2] = {x + i, x - i};
            const int ys[2] = {y + j, y - j};
            const int nx = i == 0 ? 1 : 2;
            const int ny = j == 0 ? 1 : 2;
            for (int a = 0; a < nx; a++) {
                if (xs[a] < 0 || xs[a] >= w) continue;
                for (int b = 0; b < ny; b++) {
                    if (ys[b] < 0 || ys[b] >= h) continue;
                    fn(layer->line[ys[b]][xs[a]], d);
                }
            }
        }
    }
}

int HarvestStarMatter(BITMAP* space, int x, int y, int R, int* outRemaining) {
    int gained = 0;
    int remaining = 0;
    if (space && R > 0) {
        const float k = -10.1f / static_cast<float>(R);
        ForEachDiscPixel(space, x, y, R, [&](unsigned char& pixel, float d) {
            const int v = pixel;
            if (v <= 0) return;
            // d <= R keeps d * k + 10 above -0.1, so the take is 0..10.
            const int take = static_cast<int>(d * k + 10.0f);
            int left = v - take;
            if (left < 0) {
                gained += v;
                left = 0;
            } else {
                gained += take;
                remaining += left;
            }
            pixel = static_cast<unsigned char>(left);
        });
    }
    if (outRemaining) *outRemaining = remaining;
    return gained;
}

void DestroyStars(BITMAP* layer, int x, int y, int R, float strength) {
    if (!layer || R <= 0) return;
    const float k = 10.1f / static_cast<float>(R) * strength;
    ForEachDiscPixel(layer, x, y, R, [&](unsigned char& pixel, float d) {
        const int v = pixel;
        if (v <= 0) return;
        const float loss = d * k;
        // A loss that is not positive (or not a number) would raise or
        // poison the layer; values only ever fall.
        if (!(loss > 0.0f)) return;
        pixel = loss >= static_cast<float>(v) ? 0 : static_cast<unsigned char>(v - static_cast<int>(loss));
    });
}
