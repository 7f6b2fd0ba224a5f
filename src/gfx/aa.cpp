#include "gfx/aa.h"

#include <allegro.h>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

const double kPi = 3.14159265358979323846;
const double kTwoPi = 2.0 * kPi;

// One listing of a circle point: position = (xi*i + xm*m, yi*i + ym*m), where
// m is the inner or outer distance; `octant` is the one the point lies in.
// The point's arc coordinate is its i component (xi*i or yi*i).
struct Listing {
    int xi, xm, yi, ym;
    int octant;
};

// The drawing order of the eight symmetric points; it matters where two
// listings land on the same pixel (the axes, and next to the diagonals).
const Listing kListings[8] = {
    {+1, 0, 0, +1, 1}, {0, +1, +1, 0, 0}, {-1, 0, 0, +1, 2}, {0, +1, -1, 0, 7},
    {+1, 0, 0, -1, 6}, {0, -1, +1, 0, 3}, {-1, 0, 0, -1, 5}, {0, -1, -1, 0, 4},
};

// The diagonal pixels: (sign x, sign y, octant, sign of the arc coordinate).
// The coordinate follows its octant's axis, not the pixel's quadrant: the
// up-left corner of octant 4 counts as -corner and the up-right one of
// octant 6 as +corner.
const int kCorners[4][4] = {{+1, +1, 0, +1}, {-1, +1, 2, -1}, {-1, -1, 4, -1}, {+1, -1, 6, +1}};

// Walks the circle outline in its fixed order, blending each listed pixel for
// which keep(octant, coordinate) holds.
template <typename Keep>
void TraceCircle(BITMAP* bmp, int cx, int cy, int r, int colour, Keep keep) {
    // The constant is a double, r*r a float: this is what pins the pixels.
    const int n = int(r * 0.707106781);
    const int corner = int(r * 0.707106781 + 0.5);
    const float r2 = float(r) * float(r);
    for (int i = 0; i <= n; ++i) {
        const float h = sqrtf(r2 - float(i) * float(i));
        const int m = int(h);
        const float f = h - float(m);
        for (int pass = 0; pass < 2; ++pass) {
            const int mm = m + pass;
            const float coverage = pass == 0 ? 1.0f - f : f;
            for (const Listing& l : kListings) {
                const int coord = l.xi != 0 ? l.xi * i : l.yi * i;
                if (!keep(l.octant, coord)) continue;
                blended_putpixel(bmp, cx + l.xi * i + l.xm * mm,
                                 cy + l.yi * i + l.ym * mm, colour, coverage);
            }
        }
    }
    if (corner != n) {
        for (const auto& c : kCorners) {
            if (!keep(c[2], c[3] * corner)) continue;
            blended_putpixel(bmp, cx + c[0] * corner, cy + c[1] * corner, colour, 1.0f);
        }
    }
}

// Brings an angle into [0, 2pi) so its octant is 0 to 7. Angles already in
// range pass unchanged; an angle that lands on 2pi after rounding is 0.
float FoldAngle(float a) {
    if (double(a) >= 0.0 && double(a) < kTwoPi) return a;
    double d = std::fmod(double(a), kTwoPi);
    if (d < 0.0) d += kTwoPi;
    const float folded = float(d);
    return double(folded) < kTwoPi ? folded : 0.0f;
}

int Octant(float angle) { return int(angle / kPi * 4); }

// Whether a point at `coord` of `octant` lies on the near side of the end
// angle; the start test is the same comparison turned round.
// Octants 0, 3, 4, 7 move fastest along y, the others along x; in octants
// 0, 5, 6, 7 that coordinate grows with the angle.
bool UsesY(int octant) { return octant == 0 || octant == 3 || octant == 4 || octant == 7; }
bool Grows(int octant) { return octant == 0 || octant >= 5; }

}  // namespace

void blended_putpixel(BITMAP* bmp, int x, int y, int colour, float coverage) {
    if (x < 0 || y < 0 || x >= bmp->w || y >= bmp->h) return;
    // Direct access: the page's drawing mode must not touch the blend, and
    // the game's bitmaps are 8-bit.
    const int old = _getpixel(bmp, x, y);
    const double c = coverage;
    _putpixel(bmp, x, y, int(old * (1.0 - c) + colour * c));
}

void aa_circle(BITMAP* bmp, int cx, int cy, int r, int colour) {
    TraceCircle(bmp, cx, cy, r, colour, [](int, int) { return true; });
}

void aa_arc(BITMAP* bmp, int cx, int cy, int r, float from, float to, int colour) {
    if (!std::isfinite(from) || !std::isfinite(to)) return;
    from = FoldAngle(from);
    to = FoldAngle(to);
    const int s = Octant(from);
    const int e = Octant(to);
    const bool wrap = s == e && from > to;

    unsigned set = 1u << s;
    if (wrap) {
        set = 0xffu;
    } else {
        for (int k = s; k != e;) {
            k = (k + 1) & 7;
            set |= 1u << k;
        }
    }

    const float fr = float(r);
    const int ex = int(cosf(to) * fr), ey = int(sinf(to) * fr);
    const int sx = int(cosf(from) * fr), sy = int(sinf(from) * fr);

    TraceCircle(bmp, cx, cy, r, colour, [&](int octant, int coord) {
        if (!(set & (1u << octant))) return false;
        if (octant != s && octant != e) return true;
        const bool y = UsesY(octant);
        const int endRef = y ? ey : ex;
        const int startRef = y ? sy : sx;
        const bool passEnd = Grows(octant) ? coord <= endRef : coord >= endRef;
        const bool passStart = Grows(octant) ? coord >= startRef : coord <= startRef;
        if (wrap) return passEnd || passStart;
        return (octant != e || passEnd) && (octant != s || passStart);
    });
}

namespace {

// One line run along its major axis: (a, b) are the ends' coordinates on the
// major and minor axes, majorSize and minorSize the bitmap's extents along
// them, plot(a, b, coverage) blends one pixel.
template <typename Plot>
void LineRun(int a1, int b1, int a2, int b2, int majorSize, int minorSize, Plot plot) {
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    // The run leaves out its far end; a zero-length line draws nothing and
    // never reaches the division below.
    if (a1 == a2) return;
    const float slope = float(b2 - b1) / float(a2 - a1);
    const int a0 = a1;
    if (a1 < 0) a1 = 0;
    if (a1 >= majorSize || a2 < 0) return;
    if (a2 >= majorSize) a2 = majorSize;

    // A clipped run starts on the whole pixel nearest the axis.
    float b = float(int(float(b1) + float(a1 - a0) * slope));
    for (int a = a1; a < a2; ++a, b += slope) {
        // Checked in float before truncating: a position in (-1, 0) would
        // truncate to row 0 and blend with coverages outside [0, 1].
        if (b < 0.0f) {
            if (slope < 0.0f) break;
            continue;
        }
        if (b >= float(minorSize - 1)) {
            if (slope > 0.0f) break;
            continue;
        }
        const int ib = int(b);
        const float f = b - float(ib);
        plot(a, ib, 1.0f - f);
        plot(a, ib + 1, f);
    }
}

}  // namespace

void aa_line(BITMAP* bmp, int x1, int y1, int x2, int y2, int colour) {
    const int dx = x2 - x1, dy = y2 - y1;
    if (std::abs(dx) > std::abs(dy)) {
        LineRun(x1, y1, x2, y2, bmp->w, bmp->h, [&](int x, int y, float c) {
            blended_putpixel(bmp, x, y, colour, c);
        });
    } else {
        LineRun(y1, x1, y2, x2, bmp->h, bmp->w, [&](int y, int x, float c) {
            blended_putpixel(bmp, x, y, colour, c);
        });
    }
}
