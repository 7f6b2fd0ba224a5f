/*
 * Numbers a ring's pixels along its circumference and walks arcs of it. A direction's index comes
 * from its octant and its truncated offset along that octant's minor axis. cont_arc hands each
 * pixel to a function-pointer callback.
 */
#include "sim/arc.h"

#include <allegro.h>

#include <cmath>
#include <cstdlib>

#include "sim/arc_walk.h"

using namespace arc_walk;

int get_circle_circumference(int r) { return 8 * OctantLength(r) + 1; }

static int CircleNumber(int r, float a) {
    a = FoldAngle(a);
    const int o = OctantOf(a);
    const int x = static_cast<int>(cosf(a) * r);
    const int y = static_cast<int>(sinf(a) * r);
    const bool minorIsX = o == 1 || o == 2 || o == 5 || o == 6;
    const int m = std::abs(minorIsX ? x : y);
    const int q = OctantLength(r);
    // Even octants count up from o*q and odd ones count down; for r = 10, q is 7, so octant 1 with
    // |x| = 3 gives 2*7 - 3 - 1 = 10.
    return o % 2 == 0 ? o * q + m : (o + 1) * q - m - 1;
}

void get_arc_indicies(int r, float from, float to, int* endIndex, int* startIndex) {
    *endIndex = CircleNumber(r, to);
    *startIndex = CircleNumber(r, from);
}

void cont_arc(BITMAP* bmp, int cx, int cy, int r, float from, float to, void* data, ArcProc proc) {
    WalkArc(bmp, cx, cy, r, from, to, [&](int x, int y, int index, bool edge) { proc(bmp, x, y, index, data, edge); });
}
