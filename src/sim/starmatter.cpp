#include "sim/starmatter.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "sim/layer_watch.h"

// Both disc operations visit the same pixels: (x +- i, y +- j) for
// 0 <= i < R and 0 <= j <= trunc(sqrt(R^2 - i^2)), each once. The disc is
// one pixel narrower to the left and right than up and down; that shape is
// part of the game's economy, so it is kept. Each pixel's work depends on
// the single-precision distance of its column/row offsets.
//
// A pixel is visited once and its result depends on nothing but its own
// value and its offsets, so the disc is walked row by row (the order of
// the layer's memory) with the distances worked out once per radius.
namespace {

struct DiscRows {
    int R = 0;
    // Row j (0..R) runs over the columns -half[j]..half[j] of the centre;
    // its entries start at first[j] in the tables below, column -half[j] first.
    std::vector<int> half, first;
    std::vector<float> dist;          // sqrtf(i^2 + j^2), as the walk by columns computed it
    std::vector<unsigned char> take;  // what a harvest takes there: 0..10

    explicit DiscRows(int radius) : R(radius), half(radius + 1, -1), first(radius + 1, 0) {
        for (int i = 0; i < R; i++) {
            // The square root of the float difference in double precision:
            // exact for every radius the game uses, and the same everywhere.
            const int jMax = static_cast<int>(std::sqrt(static_cast<double>(static_cast<float>(R * R - i * i))));
            // Columns widen toward the centre row: row j reaches out to the
            // last column whose height covers it.
            for (int j = 0; j <= std::min(jMax, R); j++) half[j] = i;
        }
        const float k = -10.1f / static_cast<float>(R);
        for (int j = 0; j <= R; j++) {
            first[j] = static_cast<int>(dist.size());
            for (int i = -half[j]; i <= half[j]; i++) {
                const float d = std::sqrt(static_cast<float>(i * i + j * j));
                dist.push_back(d);
                // d <= R keeps d * k + 10 above -0.1, so the take is 0..10.
                take.push_back(static_cast<unsigned char>(static_cast<int>(d * k + 10.0f)));
            }
        }
    }
};

// The tables of every radius seen up to kKeptDisc, one set per thread that
// plays frames (a computer player may play trial frames on another thread).
// Radii are few: planets harvest at 10 + 4 per generator, fragments furrow
// at 2. A larger disc (a planet of more than 60 generators) gets tables for
// the one call, so that memory stays bounded.
constexpr int kKeptDisc = 256;

template <typename Fn>
void WithDisc(int R, Fn fn) {
    if (R > kKeptDisc) {
        fn(DiscRows(R));
        return;
    }
    static thread_local std::vector<std::unique_ptr<DiscRows>> tables;  // by radius
    if (tables.size() <= static_cast<size_t>(R)) tables.resize(R + 1);
    std::unique_ptr<DiscRows>& rows = tables[R];
    if (!rows) rows.reset(new DiscRows(R));
    fn(*rows);
}

// Calls fn(row, n, column0) for each clipped run of the disc: `row` points at
// the run's first pixel, `n` pixels long, whose offset in the disc's row is
// column0 (an index into the tables).
template <typename Fn>
void ForEachDiscRun(BITMAP* layer, int x, int y, const DiscRows& disc, Fn fn) {
    const int R = disc.R;
    NoteLayerWrite(layer, x - (R - 1), y - R, x + (R - 1), y + R);
    const int w = layer->w;
    const int h = layer->h;
    for (int j = 0; j <= R; j++) {
        const int half = disc.half[j];
        if (half < 0) continue;
        // long long: a centre far outside the layer must not overflow.
        const long long left = static_cast<long long>(x) - half;
        const long long right = static_cast<long long>(x) + half;
        const long long x0 = std::max<long long>(left, 0);
        const long long x1 = std::min<long long>(right, w - 1);
        if (x0 > x1) continue;
        const int n = static_cast<int>(x1 - x0 + 1);
        const int column0 = disc.first[j] + static_cast<int>(x0 - left);
        const long long rows[2] = {static_cast<long long>(y) + j, static_cast<long long>(y) - j};
        for (int b = 0; b < (j == 0 ? 1 : 2); b++) {
            if (rows[b] < 0 || rows[b] >= h) continue;
            fn(&layer->line[rows[b]][x0], n, column0);
        }
    }
}

}  // namespace

int HarvestStarMatter(BITMAP* space, int x, int y, int R, int* outRemaining) {
    int gained = 0;
    int remaining = 0;
    if (space && R > 0) {
        WithDisc(R, [&](const DiscRows& disc) {
            ForEachDiscRun(space, x, y, disc, [&](unsigned char* row, int n, int column0) {
                const unsigned char* take = &disc.take[column0];
                // A pixel poorer than its take gives what it has and is left
                // empty; sums of bytes, so the order of the pixels is free.
                int before = 0, after = 0;
                for (int c = 0; c < n; c++) {
                    const unsigned char v = row[c];
                    const unsigned char left = v > take[c] ? static_cast<unsigned char>(v - take[c]) : 0;
                    before += v;
                    after += left;
                    row[c] = left;
                }
                gained += before - after;
                remaining += after;
            });
        });
    }
    if (outRemaining) *outRemaining = remaining;
    return gained;
}

void DestroyStars(BITMAP* layer, int x, int y, int R, float strength) {
    if (!layer || R <= 0) return;
    const float k = 10.1f / static_cast<float>(R) * strength;
    WithDisc(R, [&](const DiscRows& disc) {
        ForEachDiscRun(layer, x, y, disc, [&](unsigned char* row, int n, int column0) {
            const float* dist = &disc.dist[column0];
            for (int c = 0; c < n; c++) {
                const int v = row[c];
                if (v <= 0) continue;
                const float loss = dist[c] * k;
                // A loss that is not positive (or not a number) would raise or
                // poison the layer; values only ever fall.
                if (!(loss > 0.0f)) continue;
                row[c] = loss >= static_cast<float>(v) ? 0 : static_cast<unsigned char>(v - static_cast<int>(loss));
            }
        });
    });
}
