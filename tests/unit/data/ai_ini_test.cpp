// The shipped ai.ini: the game reads numbered keys until the first gap, so a
// gap or a stray key would silently drop names or lines.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// The values of keys 0, 1, 2... of a section, and whether every key of the
// section other than `extra` belongs to that unbroken run.
struct NumberedKeys {
    std::vector<std::string> values;
    bool bAllInRun = true;
};

NumberedKeys ReadNumbered(const char* section, const char* extra) {
    NumberedKeys out;
    for (int n = 0;; n++) {
        std::string key = std::to_string(n);
        const char* value = get_config_string(section, key.c_str(), "");
        if (!value[0]) break;
        out.values.push_back(value);
    }
    const char** names = nullptr;
    int count = list_config_entries(section, &names);
    for (int i = 0; i < count; i++) {
        std::string key = names[i];
        if (extra && key == extra) continue;
        char* end = nullptr;
        long n = std::strtol(key.c_str(), &end, 10);
        if (key.empty() || *end || n < 0 || n >= static_cast<long>(out.values.size())) out.bAllInRun = false;
    }
    free_config_entries(&names);
    return out;
}

class AiIniTest : public ::testing::Test {
protected:
    void SetUp() override {
        push_config_state();
        set_config_file(STARMATTER_SOURCE_DIR "/data/ai.ini");
    }
    void TearDown() override { pop_config_state(); }
};

TEST_F(AiIniTest, NamesAreManyDistinctAndFitTheScoreTable) {
    NumberedKeys names = ReadNumbered("NAMES", nullptr);
    EXPECT_TRUE(names.bAllInRun);
    EXPECT_GE(names.values.size(), 16u);
    std::set<std::string> distinct(names.values.begin(), names.values.end());
    EXPECT_EQ(distinct.size(), names.values.size());
    for (const std::string& name : names.values) EXPECT_LE(name.size(), 16u) << name;
}

TEST_F(AiIniTest, SpeechHasTheDefaultRateAndSafeLines) {
    EXPECT_FLOAT_EQ(get_config_float("SPEECH", "rate", -1.0f), 0.02f);
    NumberedKeys lines = ReadNumbered("SPEECH", "rate");
    EXPECT_TRUE(lines.bAllInRun);
    EXPECT_GE(lines.values.size(), 24u);
    for (const std::string& line : lines.values) {
        EXPECT_EQ(line.find('%'), std::string::npos) << line;
        EXPECT_LE(line.size(), 60u) << line;  // with a name in front it still fits one chat row
    }
}

}  // namespace
