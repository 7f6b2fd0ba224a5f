// Folders for tests: the shipped data folder as the working directory, and
// a scratch folder that is removed with everything in it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// Plays in the shipped data folder, as the tools do with --data-dir.
struct InDataDir {
    char old[4096];
    InDataDir() {
        if (!getcwd(old, sizeof old)) old[0] = '\0';
        EXPECT_EQ(chdir(STARMATTER_SOURCE_DIR "/data"), 0);
    }
    ~InDataDir() {
        if (old[0]) {
            EXPECT_EQ(chdir(old), 0);
        }
    }
};

struct ScratchDir {
    std::string path;
    ScratchDir() {
        char folder[] = "/tmp/starmatter_test_XXXXXX";
        if (mkdtemp(folder)) path = folder;
        EXPECT_FALSE(path.empty());
    }
    ~ScratchDir() {
        if (!path.empty()) {
            const std::string command = "rm -rf '" + path + "'";
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};
