#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "replay/world_checksum.h"
#include "replay/world_checksummer.h"
#include "sim/layer_watch.h"

namespace {

// Layers whose sizes are not whole blocks or whole hash words, so the last
// band and the row tails are in play.
struct Layers {
    BITMAP* space = create_bitmap_ex(8, 300, 201);
    BITMAP* subspace = create_bitmap_ex(8, 300, 201);
    ActionParam world;
    Layers() {
        clear_to_color(space, 7);
        clear_to_color(subspace, 9);
        world.pSpace = space;
        world.pSubspace = subspace;
    }
    ~Layers() {
        destroy_bitmap(space);
        destroy_bitmap(subspace);
    }
};

// A write the way the simulation does one: pixels in a rectangle it names.
void Write(BITMAP* layer, int x, int y, int w, int h, int colour) {
    rectfill(layer, x, y, x + w - 1, y + h - 1, colour);
    NoteLayerWrite(layer, x, y, x + w - 1, y + h - 1);
}

TEST(WorldChecksummer, AgreesWithTheWholeHashWhateverTheSimulationWrote) {
    if (!system_driver) install_allegro(SYSTEM_NONE, &errno, atexit);
    Layers l;
    SWorldChecksummer checksum;
    std::srand(11);
    uint64_t last = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        // Some rounds write nothing, some one layer, some both; the writes
        // fall anywhere, the last band and the right edge included.
        const int writes = round % 5;
        for (int i = 0; i < writes; ++i) {
            BITMAP* layer = (std::rand() % 2) ? l.space : l.subspace;
            Write(layer, std::rand() % 300, std::rand() % 201, 1 + std::rand() % 40, 1 + std::rand() % 40,
                  std::rand() % 256);
        }
        const uint64_t got = checksum.Checksum(l.world);
        EXPECT_EQ(got, WorldChecksum(l.world));
        if (writes == 0 && round > 0) {
            EXPECT_EQ(got, last) << "nothing written, nothing changed";
        }
        last = got;
    }
    // A one-pixel change in the bottom row still tells.
    Write(l.space, 299, 200, 1, 1, getpixel(l.space, 299, 200) ^ 1);
    EXPECT_NE(checksum.Checksum(l.world), last);
    EXPECT_EQ(checksum.Checksum(l.world), WorldChecksum(l.world));
}

TEST(WorldChecksummer, NewLayersAreHashedWhole) {
    if (!system_driver) install_allegro(SYSTEM_NONE, &errno, atexit);
    SWorldChecksummer checksum;
    Layers first;
    checksum.Checksum(first.world);
    Layers second;
    putpixel(second.space, 5, 5, 1);  // not through the simulation: a new layer needs no watch
    EXPECT_EQ(checksum.Checksum(second.world), WorldChecksum(second.world));
    // The world as Start took it, though the simulation went on meanwhile.
    checksum.Start(second.world);
    const uint64_t taken = WorldChecksum(second.world);
    Write(second.space, 0, 0, 300, 201, 3);
    EXPECT_EQ(checksum.Result(), taken);
    EXPECT_EQ(checksum.Checksum(second.world), WorldChecksum(second.world));
    // With no layers at all it is the whole hash's answer too.
    ActionParam empty;
    EXPECT_EQ(checksum.Checksum(empty), WorldChecksum(empty));
}

}  // namespace
