/*
 * Tests build each COLOR_MAP and sample entries of data[a][b] to check the blend rules.
 */
#include <gtest/gtest.h>

#include <allegro.h>
#include <memory>

#include "gfx/page.h"

namespace {

// One expected cell: data[a][b] must equal value.
struct MapEntry {
    int a, b, value;
};

void ExpectEntries(const COLOR_MAP& map, std::initializer_list<MapEntry> entries) {
    for (const MapEntry& e : entries)
        EXPECT_EQ(map.data[e.a][e.b], e.value) << "data[" << e.a << "][" << e.b << "]";
}

TEST(ColourMaps, SubSpaceMapLaysBandsOverHalfSpace) {
    // A COLOR_MAP holds 256 by 256 bytes, so it is placed on the heap rather than the stack.
    auto map = std::make_unique<COLOR_MAP>();
    CreateSubSpaceMap(*map, 0.5f, 10, 100);
    ExpectEntries(*map, {{0, 99, 49}, {95, 99, 100}, {37, 10, 35}, {0, 0, 0},
                         {9, 1, 0}, {10, 0, 10}, {99, 21, 100}, {89, 21, 90},
                         {255, 255, 100}, {0, 255, 100}});
}

TEST(ColourMaps, SubSpaceMapUsesIntegerStep) {
    // max / levels truncates: step 33, so 66 and 98 fall into the same band.
    auto map = std::make_unique<COLOR_MAP>();
    CreateSubSpaceMap(*map, 1.0f, 3, 100);
    ExpectEntries(*map, {{32, 5, 5}, {33, 5, 38}, {66, 0, 66}, {98, 0, 66},
                         {99, 0, 99}, {99, 2, 100}});
}

TEST(ColourMaps, AdditionMapCapsAtMax) {
    auto map = std::make_unique<COLOR_MAP>();
    CreateAdditionMap(*map, 128);
    // Entries are a + b capped at 128: 20 + 30 = 50, 64 + 63 = 127, and 64 + 64 stops at 128.
    ExpectEntries(*map, {{100, 99, 128}, {20, 30, 50}, {0, 0, 0}, {64, 64, 128},
                         {64, 63, 127}, {255, 255, 128}});
}

TEST(ColourMaps, SubtractionMapStopsAtZero) {
    auto map = std::make_unique<COLOR_MAP>();
    CreateSubtractionMap(*map);
    // Entries are b - a floored at 0: 99 - 30 = 69, while 10 - 30 gives 0.
    ExpectEntries(*map, {{30, 10, 0}, {30, 99, 69}, {0, 255, 255}, {255, 255, 0},
                         {30, 30, 0}, {255, 0, 0}});
}

TEST(ColourMaps, InverseMapIsFullWhereDrawnColourIsNotDarker) {
    auto map = std::make_unique<COLOR_MAP>();
    CreateInverseMap(*map);
    // Row 0 counts down from 255, and the samples off the diagonal agree with 255 - (b - a): (10,
    // 20) gives 245.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(map->data[0][b], 255 - b) << b;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b <= a; ++b) ASSERT_EQ(map->data[a][b], 255) << a << "," << b;
    ExpectEntries(*map, {{10, 20, 245}, {254, 255, 254}});
}

}  // namespace
