/*
 * Checks UpdateConfigText, which returns a settings text with each given key set where it first
 * stands in the top, unnamed section, with missing keys added just before the first section line,
 * and with every other line kept byte for byte. An update marked for removal drops every line of
 * that key in the top section instead.
 */
#include <gtest/gtest.h>

#include "shared/config_text.h"

namespace {

TEST(UpdateConfigText, ChangesKeysInPlaceAndKeepsEverythingElse) {
    // Every case applies these two updates, so each expected text shows where "name" and "bots"
    // end up: changed in place, or added in this order when the top section lacks them.
    const std::vector<SConfigUpdate> nameAndBots = {{"name", "Ada"}, {"bots", "3"}};
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"empty file", "", "name = Ada\nbots = 3\n"},
        {"in place, comments and unknown keys kept",
         "# mine\nbots=9\nmystery = 42\nname = Old\n", "# mine\nbots = 3\nmystery = 42\nname = Ada\n"},
        {"other sections kept, missing keys go before them",
         "bots = 1\n\n[other]\nfoo = 1\nname = Theirs\n", "bots = 3\n\nname = Ada\n[other]\nfoo = 1\nname = Theirs\n"},
        {"a file that starts with a section", "[other]\nfoo = 1\n", "name = Ada\nbots = 3\n[other]\nfoo = 1\n"},
        {"keys as Allegro reads them: any case, blanks, first of two",
         "  NAME\t=  Old \nname = Second\nbotsy = 1\n", "name = Ada\nname = Second\nbotsy = 1\nbots = 3\n"},
        {"no final line break", "mystery = 1", "mystery = 1\nname = Ada\nbots = 3\n"},
        {"CRLF lines stay CRLF", "bots = 1\r\nx = 2\r\n", "bots = 3\r\nx = 2\r\nname = Ada\r\n"},
        {"junk bytes and junk lines kept byte for byte",
         "\x01\x02 garbage [[[\n= = =\n\xff\xfe\n", "\x01\x02 garbage [[[\n= = =\n\xff\xfe\nname = Ada\nbots = 3\n"},
        {"a commented-out key is no key", "#name = Old\n", "#name = Old\nname = Ada\nbots = 3\n"},
        {"only a first word of '[' ... ']' starts a section", "[abc\n[a b]\n[x]y\nname = Old\n[s] x\nbots = 1\n",
         "[abc\n[a b]\n[x]y\nname = Ada\nbots = 3\n[s] x\nbots = 1\n"},
        {"a lone CR ends a line too", "x = 1\rname = Old\n", "x = 1\rname = Ada\nbots = 3\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateConfigText(c.text, nameAndBots), c.expected) << c.what;
    }
}

TEST(UpdateConfigText, RemovesAKeyOnlyWhereItStands) {
    // The third member set to true asks for removal, so the empty value is never written.
    SConfigUpdate remove{"palette2", "", true};
    EXPECT_EQ(UpdateConfigText("palette1 = a\npalette2 = b\nx = 1\n", {remove}), "palette1 = a\nx = 1\n");
    // Twice: Allegro would read the second once the first is gone.
    EXPECT_EQ(UpdateConfigText("palette2 = b\nx = 1\nPALETTE2 = c\n", {remove}), "x = 1\n");
    EXPECT_EQ(UpdateConfigText("x = 1\n", {remove}), "x = 1\n");
    // Only the top section is touched: a key under "[s]" stays.
    EXPECT_EQ(UpdateConfigText("[s]\npalette2 = b\n", {remove}), "[s]\npalette2 = b\n");
}

}  // namespace
