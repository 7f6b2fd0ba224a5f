#include "shared/config_file.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(CleanUtf8, KeepsUtf8AndTurnsEveryStrayByteIntoAQuestionMark) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"name = Ann", "name = Ann"},
        {"Jos\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "Jos\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"Jos\xe9", "Jos?"},                                  // Latin-1
        {"\xff\x89\x89\x89\x89\x89\x89\x89", "????????"},     // hangs Allegro's reader
        {"\xfe\x80", "??"},
        {"\xc0\x80", "??"},                                   // overlong
        {"\xe0\x80\x80|\xf0\x80\x80\x80", "???|????"},        // overlong zeros
        {"\xed\xa0\x80", "???"},                               // a surrogate
        {"\xf4\x90\x80\x80", "????"},                          // past U+10FFFF
        // U+0800, U+D7FF, U+10000 and U+10FFFF: just inside those limits
        {"\xe0\xa0\x80\xed\x9f\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
         "\xe0\xa0\x80\xed\x9f\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"},
        {"a\xe2\x82", "a??"},                                 // cut short at the end
        {"\xe2(b", "?(b"},                                    // cut short by ASCII
        {"\x80x", "?x"},                                      // a lone continuation byte
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(CleanUtf8(&text), c.in == c.out) << c.in;
        EXPECT_EQ(text, c.out) << c.in;
    }
}

class SelectConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/starmatter-config-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        path_ = folder_ + "/file.ini";
    }
    void TearDown() override {
        set_config_data("", 0);
        std::remove(path_.c_str());
        rmdir(folder_.c_str());
    }
    void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::string Read() {
        std::ifstream in(path_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string folder_, path_;
};

// Without the cleaning, Allegro never returns from reading this file.
TEST_F(SelectConfigFileTest, ReadsAFileThatWouldHangAllegrosReader) {
    Write("name = Ann\n\xff\x89\x89\x89\x89\x89\x89\x89\nbots = 3\nrace = Z\xfe\n");
    SelectConfigFile(path_.c_str());
    EXPECT_STREQ(get_config_string(nullptr, "name", ""), "Ann");
    EXPECT_EQ(get_config_int(nullptr, "bots", 0), 3);
    EXPECT_STREQ(get_config_string(nullptr, "race", ""), "Z?");
}

// Allegro's line buffer starts at 256 bytes and doubles; a multi-byte
// character ending a line or crossing one of those sizes used to be written
// past the buffer's end. Every alignment around the first three sizes, for
// characters of two, three and four bytes, reads back whole.
TEST_F(SelectConfigFileTest, LongLinesOfMultiByteCharactersReadBackWhole) {
    const std::string characters[] = {"\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80"};
    for (const std::string& character : characters) {
        for (size_t size : {256u, 512u, 1024u}) {
            for (size_t before = size - 8; before <= size + 2; ++before) {
                // The character starts at byte `before` + 4 of the line ("k = "
                // comes first) and ends the line or is followed by one byte.
                for (const std::string& tail : {std::string(), std::string("x")}) {
                    const std::string value = std::string(before, 'a') + character + tail;
                    Write("k = " + value + "\nnext = 1\n");
                    SelectConfigFile(path_.c_str());
                    EXPECT_EQ(get_config_string(nullptr, "k", ""), value) << before;
                    EXPECT_EQ(get_config_int(nullptr, "next", 0), 1) << before;
                }
            }
        }
    }
    EXPECT_EQ(get_uformat(), U_UTF8);
}

// Nothing set afterwards goes back into the player's file.
TEST_F(SelectConfigFileTest, WhatIsSetLaterLeavesTheFileAlone) {
    Write("name = Jos\xc3\xa9\n");
    SelectConfigFile(path_.c_str());
    EXPECT_STREQ(get_config_string(nullptr, "name", ""), "Jos\xc3\xa9");
    set_config_int(nullptr, "bots", 4);
    flush_config_file();
    EXPECT_EQ(Read(), "name = Jos\xc3\xa9\n");
}

TEST_F(SelectConfigFileTest, AMissingFileOrAFolderIsAnEmptyConfiguration) {
    SelectConfigFile(path_.c_str());
    EXPECT_STREQ(get_config_string(nullptr, "name", "none"), "none");
    ASSERT_EQ(mkdir(path_.c_str(), 0755), 0);
    SelectConfigFile(path_.c_str());
    EXPECT_STREQ(get_config_string(nullptr, "name", "none"), "none");
    set_config_data("", 0);
    rmdir(path_.c_str());
}

}  // namespace
