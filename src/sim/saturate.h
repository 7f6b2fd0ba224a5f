// Float-to-int conversion that truncates toward zero like a plain cast but
// stays defined for values no int can hold: a wave or a hit can carry more
// strength than an int counts, and NaN must never reach the world.
#pragma once

#include <climits>

inline int TruncToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}
