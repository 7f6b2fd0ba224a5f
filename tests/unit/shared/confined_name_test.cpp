/*
 * Checks IsConfinedName. A name passes only if it is non-empty, relative, and has no ".." part
 * between '/' or '\\' separators, so ".." inside a part is allowed. A drive prefix such as "C:"
 * fails.
 */
#include <gtest/gtest.h>

#include "shared/confined_name.h"

TEST(ConfinedName, OnlyRelativeNamesThatNeverClimbOut) {
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"ring.png", true},       {"shapes/ring.png", true}, {"a..b.png", true},
        {"..hidden.png", true},   {"", false},               {"..", false},
        {"../ring.png", false},   {"shapes/../../x", false}, {"shapes\\..\\x", false},
        {"/etc/passwd", false},   {"\\\\server\\x", false},  {"C:ring.png", false},
        {"shapes/..", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsConfinedName(c.name), c.ok) << '"' << c.name << '"';
}
