// The ring walk as a template, so that a caller whose per-pixel work is
// small (the wave's front) can have it inlined; cont_arc is this walk with
// a function-pointer callback. `visit(x, y, index, edge)` is called for each
// pixel of the arc that lies inside the bitmap, in the walk's fixed order.
#pragma once

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "shared/world.h"

namespace arc_walk {

// Octant arithmetic and square roots in the precisions below are what make
// the numbering of a front identical on every machine; keep them.
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfSqrt2 = 0.707106781;

// Directions are expected in 0..2pi. Anything else (2pi itself, a negative
// angle, not a number) would name an octant the walk never reaches, so it is
// folded back into one turn first.
inline float FoldAngle(float a) {
    if (a >= 0.0f && a < TWO_PI) return a;
    double f = std::fmod(static_cast<double>(a), TWO_PI);
    if (!(f == f)) return 0.0f;
    if (f < 0.0) f += TWO_PI;
    const float folded = static_cast<float>(f);
    return folded < TWO_PI ? folded : 0.0f;
}

inline int OctantOf(float a) { return static_cast<int>(a / kPi * 4); }

inline float Square(int v) { return static_cast<float>(static_cast<long long>(v) * v); }

inline int OctantLength(int r) {
    const int f = static_cast<int>(r * kHalfSqrt2);
    return static_cast<int>(sqrtf(Square(r) - Square(f))) == f ? f : f + 1;
}

// Which octants an arc covers, and whether it covers almost all the ring
// (both ends in one octant, the end before the start).
struct ArcWindow {
    bool octants[8] = {false, false, false, false, false, false, false, false};
    bool wraps = false;
    int oEnd = 0, oStart = 0;

    // inEnd / inStart: the pixel's end and start tests.
    bool Passes(int o, bool inEnd, bool inStart) const {
        if (!octants[o]) return false;
        if (wraps) return o != oEnd || inEnd || o != oStart || inStart;
        return (o != oEnd || inEnd) && (o != oStart || inStart);
    }
};

// The octants of an arc whose directions are already folded into one turn.
inline ArcWindow MakeArcWindow(float from, float to) {
    ArcWindow win;
    win.oEnd = OctantOf(to);
    win.oStart = OctantOf(from);
    if (win.oStart == win.oEnd && to < from) {
        for (bool& o : win.octants) o = true;
        win.wraps = true;
    } else {
        for (int o = win.oStart;; o = (o + 1) % 8) {
            win.octants[o] = true;
            if (o == win.oEnd) break;
        }
    }
    return win;
}

// A rectangle (inclusive) that holds every pixel the walk below can visit
// for this ring and arc: the union of the boxes of its octants, with a
// margin for the rounding of the ring's pixels.
inline void ArcBounds(int cx, int cy, int r, float from, float to, int* x0, int* y0, int* x1, int* y1) {
    const ArcWindow win = MakeArcWindow(FoldAngle(from), FoldAngle(to));
    // The octants' corner directions, worked out once: this runs for every
    // move of every wave while a layer is watched.
    struct Corners {
        double c[9], s[9];
        Corners() {
            for (int k = 0; k <= 8; k++) {
                c[k] = std::cos(k * kPi / 4);
                s[k] = std::sin(k * kPi / 4);
            }
        }
    };
    static const Corners corners;
    double lx = 0, ly = 0, hx = 0, hy = 0;
    bool any = false;
    for (int o = 0; o < 8; o++) {
        if (!win.octants[o]) continue;
        for (int k = o; k <= o + 1; k++) {
            const double x = r * corners.c[k];
            const double y = r * corners.s[k];
            if (!any || x < lx) lx = x;
            if (!any || x > hx) hx = x;
            if (!any || y < ly) ly = y;
            if (!any || y > hy) hy = y;
            any = true;
        }
    }
    *x0 = cx + static_cast<int>(std::floor(lx)) - 2;
    *y0 = cy + static_cast<int>(std::floor(ly)) - 2;
    *x1 = cx + static_cast<int>(std::ceil(hx)) + 2;
    *y1 = cy + static_cast<int>(std::ceil(hy)) + 2;
}

// An interval of columns, inclusive; empty when lo > hi.
struct Span {
    int lo, hi;
    bool Has(int i) const { return i >= lo && i <= hi; }
};

// Columns of the walk in which an octant's tests can pass, as at most two
// ranges. Each test is a half-line in the column i (i >= a or i <= a), so an
// octant passes on an interval, or on two when the arc wraps around it; the
// ranges are cut to the octant's columns `within`.
struct ColumnRanges {
    int lo[16], hi[16];  // inclusive
    int n = 0;
    void Add(int a, int b, Span within) {
        if (a < within.lo) a = within.lo;
        if (b > within.hi) b = within.hi;
        if (a <= b) {
            lo[n] = a;
            hi[n] = b;
            n++;
        }
    }
};

// An octant's two tests, each as a half-line: i >= bound (atLeast) or i <= bound.
struct HalfLine {
    bool atLeast;
    int bound;
    int Lo() const { return atLeast ? bound : 0; }
    int Hi(int F) const { return atLeast ? F : bound; }
};

inline void AddOctantColumns(const ArcWindow& win, int o, HalfLine end, HalfLine start, int F, Span within,
                             ColumnRanges* out) {
    if (!win.octants[o]) return;
    const bool isEnd = o == win.oEnd, isStart = o == win.oStart;
    if (win.wraps) {
        if (!isEnd || !isStart) {
            out->Add(0, F, within);
        } else {
            out->Add(end.Lo(), end.Hi(F), within);
            out->Add(start.Lo(), start.Hi(F), within);
        }
        return;
    }
    int lo = 0, hi = F;
    if (isEnd) {
        lo = std::max(lo, end.Lo());
        hi = std::min(hi, end.Hi(F));
    }
    if (isStart) {
        lo = std::max(lo, start.Lo());
        hi = std::min(hi, start.Hi(F));
    }
    out->Add(lo, hi, within);
}

// The rows of column i that the ring of radius r covers: inner < j <= outer,
// with outer = trunc(sqrtf(r^2 - i^2)) and inner the same for r - 1 (-1 where
// the inner circle does not reach the column), in single precision as the
// walk was written. Up to kExactRing every square and difference is an integer
// a float holds exactly, and then those truncated roots are the integer
// square roots (checked for every such integer by a test): over columns
// walked upward they only fall, so a column costs a comparison or two
// instead of two square roots. Larger rings take the square roots.
constexpr int kExactRing = 4096;

struct ColumnBand {
    float r2, rIn2;
    bool exact;
    int rSq, rInSq;  // the same squares as integers, when exact
    int last = -2;   // the column outer and inner are for
    int outer = 0, inner = -1;

    explicit ColumnBand(int r)
        : r2(Square(r)), rIn2(Square(r - 1)), exact(r <= kExactRing), rSq(exact ? r * r : 0),
          rInSq(exact ? (r - 1) * (r - 1) : 0) {}

    void At(int i) {
        if (exact && i == last + 1) {
            const int i2 = i * i;
            while (outer * outer > rSq - i2) outer--;
            while (inner >= 0 && inner * inner > rInSq - i2) inner--;
        } else {
            const float i2 = Square(i);
            outer = static_cast<int>(sqrtf(r2 - i2));
            // Near the axis of a small ring the inner circle does not reach
            // this column at all: the band then goes down to j = 0.
            const float innerSq = rIn2 - i2;
            inner = innerSq >= 0.0f ? static_cast<int>(sqrtf(innerSq)) : -1;
        }
        last = i;
    }
};

inline long long FloorSqrt(long long n) {
    long long s = static_cast<long long>(std::sqrt(static_cast<double>(n)));
    while (s > 0 && s * s > n) s--;
    while ((s + 1) * (s + 1) <= n) s++;
    return s;
}

// Most of a large ring lies outside the world: the columns in which an
// octant can still put a pixel inside the bitmap. Column i's pixels of an
// octant share one coordinate, centre +- i, and run along the other over
// centre +- j for j in inner(i) + 1 .. outer(i); both ends fall as i grows.
// For an exact ring (see ColumnBand) those ends are integer square roots,
// so the columns where the band can meet the bitmap are found in closed
// form. The span may hold columns whose pixels all fall outside (the walk
// still tests each pixel), never the other way round.
struct OctantAxes {
    int colCentre, colSign, colLimit;  // the coordinate of centre + colSign * i, in 0..colLimit-1
    int rowCentre, rowSign, rowLimit;  // the coordinate of centre + rowSign * j
};

inline Span OctantColumns(int r, int F, OctantAxes a) {
    const long long rSq = static_cast<long long>(r) * r;
    const long long rInSq = static_cast<long long>(r - 1) * (r - 1);
    long long lo = 0, hi = F;
    // centre + colSign * i in 0..colLimit-1.
    const long long c = a.colCentre, cl = a.colLimit;
    if (a.colSign > 0) {
        lo = std::max(lo, -c);
        hi = std::min(hi, cl - 1 - c);
    } else {
        lo = std::max(lo, c - cl + 1);
        hi = std::min(hi, c);
    }
    // Some j of the band in jMin..jMax (the rows that land inside) needs
    // inner(i) + 1 <= jMax, true from a column on, and outer(i) >= jMin,
    // true up to a column.
    const long long rc = a.rowCentre, rl = a.rowLimit;
    const long long jMax = a.rowSign > 0 ? rl - 1 - rc : rc;
    const long long jMin = a.rowSign > 0 ? -rc : rc - rl + 1;
    if (jMax < 0) return {1, 0};
    // inner(i) <= jMax - 1: (r-1)^2 - i^2 < jMax^2.
    const long long m = rInSq - jMax * jMax;
    if (m >= 0) lo = std::max(lo, FloorSqrt(m) + 1);
    if (jMin > 0) {
        // outer(i) >= jMin: i^2 <= r^2 - jMin^2.
        const long long n = rSq - jMin * jMin;
        if (n < 0) return {1, 0};
        hi = std::min(hi, FloorSqrt(n));
    }
    if (lo > hi) return {1, 0};
    return {static_cast<int>(lo), static_cast<int>(hi)};
}

// Whether no pixel of the ring can lie inside the bitmap: the bitmap lies
// wholly in the ring's hole, or wholly beside it (rings too large for
// OctantColumns have no other cut). The pixels of a ring lie between r - 2 and r + 2 from its
// centre (the float square roots miss by far less than a pixel below a
// million), so those are the margins. Waves that have left the world keep
// growing until they fade, and their rings then pass around it.
inline bool RingMissesBitmap(int cx, int cy, int r, int w, int h) {
    const long long x = cx, y = cy, R = r;
    if (r >= (1 << 20)) return false;
    if (x + R + 2 < 0 || x - R - 2 > w - 1 || y + R + 2 < 0 || y - R - 2 > h - 1) return true;
    const long long dx = std::max(std::abs(x), std::abs(x - (w - 1)));
    const long long dy = std::max(std::abs(y), std::abs(y - (h - 1)));
    return R > 2 && dx * dx + dy * dy < (R - 2) * (R - 2);
}

// AllColumns walks every column and tests each, as the walk was first
// written; the tests hold the column ranges and their cut to the bitmap to it.
template <bool AllColumns = false, typename Visit>
void WalkArc(BITMAP* bmp, int cx, int cy, int r, float from, float to, Visit&& visit) {
    if (r <= 0) return;
    if (!AllColumns && RingMissesBitmap(cx, cy, r, bmp->w, bmp->h)) return;
    from = FoldAngle(from);
    to = FoldAngle(to);

    const ArcWindow win = MakeArcWindow(from, to);
    const int cE = static_cast<int>(cosf(to) * r);
    const int sE = static_cast<int>(sinf(to) * r);
    const int cS = static_cast<int>(cosf(from) * r);
    const int sS = static_cast<int>(sinf(from) * r);

    int F = static_cast<int>(r * kHalfSqrt2);
    const int D = static_cast<int>(r * kHalfSqrt2 + 0.29);
    // (A ring of radius 1 has no diagonal pixel: D = 0 would be its centre.)
    const bool walkDiagonal = D == F && D > 0;
    ColumnBand band(r);
    if (static_cast<int>(sqrtf(band.r2 - Square(F))) == F) F--;
    const int Q = F + 1;

    const int w = bmp->w;
    const int h = bmp->h;
    auto hand = [&](int x, int y, int index, bool edge) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        visit(x, y, index, edge);
    };
    // A narrow arc passes in few columns: only those are looked at. The
    // ranges are merged and walked upward, so the columns that pass come in
    // the same order as in a walk over all of them.
    ColumnRanges ranges;
    Span in[8];
    for (Span& s : in) s = {0, F};
    if (AllColumns) {
        ranges.Add(0, F, {0, F});
    } else {
        // A ring whose box lies inside the bitmap needs no cut (its pixels
        // are at most r from the centre either way), nor does an octant the
        // arc leaves out.
        const long long x = cx, y = cy;
        const bool inside = x - r >= 0 && x + r <= w - 1 && y - r >= 0 && y + r <= h - 1;
        if (band.exact && !inside) {
            const OctantAxes axes[8] = {
                {cy, 1, h, cx, 1, w},  {cx, 1, w, cy, 1, h},   {cx, -1, w, cy, 1, h},  {cy, 1, h, cx, -1, w},
                {cy, -1, h, cx, -1, w}, {cx, -1, w, cy, -1, h}, {cx, 1, w, cy, -1, h}, {cy, -1, h, cx, 1, w},
            };
            for (int o = 0; o < 8; o++)
                if (win.octants[o]) in[o] = OctantColumns(r, F, axes[o]);
        }
        AddOctantColumns(win, 1, {true, cE}, {false, cS}, F, in[1], &ranges);
        AddOctantColumns(win, 0, {false, sE}, {true, sS}, F, in[0], &ranges);
        AddOctantColumns(win, 2, {false, -cE}, {true, -cS}, F, in[2], &ranges);
        AddOctantColumns(win, 7, {true, -sE}, {false, -sS}, F, in[7], &ranges);
        AddOctantColumns(win, 6, {false, cE}, {true, cS}, F, in[6], &ranges);
        AddOctantColumns(win, 3, {true, sE}, {false, sS}, F, in[3], &ranges);
        AddOctantColumns(win, 5, {true, -cE}, {false, -cS}, F, in[5], &ranges);
        AddOctantColumns(win, 4, {false, -sE}, {true, -sS}, F, in[4], &ranges);
    }
    int next = 0;  // first column not walked yet
    for (;;) {
        // The lowest range that still reaches past the columns walked.
        int from = F + 1, to = -1;
        for (int k = 0; k < ranges.n; k++) {
            if (ranges.hi[k] < next) continue;
            const int lo = std::max(ranges.lo[k], next);
            if (lo < from) {
                from = lo;
                to = ranges.hi[k];
            } else if (lo == from) {
                to = std::max(to, ranges.hi[k]);
            }
        }
        if (from > F) break;
        // Overlapping or touching ranges join it.
        for (bool grew = true; grew;) {
            grew = false;
            for (int k = 0; k < ranges.n; k++)
                if (ranges.lo[k] <= to + 1 && ranges.hi[k] > to) {
                    to = ranges.hi[k];
                    grew = true;
                }
        }
        next = to + 1;
        for (int i = from; i <= to; i++) {
            // The tests depend on the column only; octants 0, 2, 4 and 6 own no
            // pixel of column 0 (the axis pixels belong to their neighbours).
            const bool p1 = in[1].Has(i) && win.Passes(1, i >= cE, i <= cS);
            const bool p0 = i != 0 && in[0].Has(i) && win.Passes(0, i <= sE, i >= sS);
            const bool p2 = i != 0 && in[2].Has(i) && win.Passes(2, -i >= cE, -i <= cS);
            const bool p7 = in[7].Has(i) && win.Passes(7, -i <= sE, -i >= sS);
            const bool p6 = i != 0 && in[6].Has(i) && win.Passes(6, i <= cE, i >= cS);
            const bool p3 = in[3].Has(i) && win.Passes(3, i >= sE, i <= sS);
            const bool p5 = in[5].Has(i) && win.Passes(5, -i <= cE, -i >= cS);
            const bool p4 = i != 0 && in[4].Has(i) && win.Passes(4, -i >= sE, -i <= sS);
            if (!(p0 || p1 || p2 || p3 || p4 || p5 || p6 || p7)) continue;
            band.At(i);
            const int outer = band.outer;
            const int inner = band.inner;
            for (int j = outer; j > inner; j--) {
                if (j == i) continue;
                const bool edge = j == outer;
                if (p1) hand(cx + i, cy + j, 2 * Q - i - 1, edge);
                if (p0) hand(cx + j, cy + i, i, edge);
                if (p2) hand(cx - i, cy + j, 2 * Q + i, edge);
                if (p7) hand(cx + j, cy - i, 8 * Q - i - 1, edge);
                if (p6) hand(cx + i, cy - j, 6 * Q + i, edge);
                if (p3) hand(cx - j, cy + i, 4 * Q - i - 1, edge);
                // Octant 5 is numbered one higher than the pattern of the other
                // odd octants would give; fronts are stored in this numbering.
                if (p5) hand(cx - i, cy - j, 6 * Q - i, edge);
                if (p4) hand(cx - j, cy - i, 4 * Q + i, edge);
            }
        }
    }

    if (walkDiagonal) {
        if (win.Passes(0, D <= sE, D >= sS)) hand(cx + D, cy + D, Q, true);
        if (win.Passes(2, -D >= cE, -D <= cS)) hand(cx - D, cy + D, 3 * Q, true);
        if (win.Passes(4, -D >= sE, -D <= sS)) hand(cx - D, cy - D, 5 * Q, true);
        if (win.Passes(6, D <= cE, D >= cS)) hand(cx + D, cy - D, 7 * Q, true);
    }
}

}  // namespace arc_walk
