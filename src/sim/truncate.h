// Float to int conversion for values that are not bounded by the rules.
#pragma once

#include <climits>

// Truncates toward zero like a cast, but saturates where a cast would be
// undefined: beyond the int range, and 0 for a value that is not a number.
inline int TruncateToInt(float value) {
    if (value != value) return 0;
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}
