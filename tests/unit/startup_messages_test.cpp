/*
 * Checks that NoWindowMessage always gives one line with the fixed prefix, saying DISPLAY is not
 * set when the display is null or empty, or else quoting the display and adding the reason in
 * brackets only when one is given.
 */
#include <gtest/gtest.h>

#include "app/startup_messages.h"

TEST(NoWindowMessage, SaysWhyNoWindowCouldBeOpened) {
    struct Case {
        const char* display;
        const char* reason;
        const char* says;
    } cases[] = {
        {nullptr, "", "DISPLAY is not set"},
        {"", "whatever", "DISPLAY is not set"},
        {":99", "Unable to open display", "\":99\" cannot be used (Unable to open display)"},
        {":7", "", "\":7\" cannot be used"},
    };
    for (const Case& k : cases) {
        const std::string line = NoWindowMessage(k.display, k.reason);
        // rfind searching back from position 0 can only match at the very start, so it returns 0
        // exactly when the line begins with the prefix.
        EXPECT_EQ(line.rfind("Starmatter: no window could be opened: ", 0), 0u) << line;
        EXPECT_NE(line.find(k.says), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one line: " << line;
    }
}
