#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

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

// Both ways of hashing the layers: that of the first replay format and the
// current one.
class WorldChecksummer : public ::testing::TestWithParam<ELayerHash> {
protected:
    void SetUp() override {
        if (!system_driver) install_allegro(SYSTEM_NONE, &errno, atexit);
    }
    uint64_t Whole(const ActionParam& world) { return WorldChecksum(world, GetParam()); }
    std::unique_ptr<IWorldChecksummer> checksummer = MakeWorldChecksummer(GetParam());
    IWorldChecksummer& checksum = *checksummer;
};
INSTANTIATE_TEST_SUITE_P(BothLayerHashes, WorldChecksummer, ::testing::Values(ELayerHash::ROWS, ELayerHash::TILES),
                         [](const ::testing::TestParamInfo<ELayerHash>& info) {
                             return info.param == ELayerHash::ROWS ? "Rows" : "Tiles";
                         });

TEST_P(WorldChecksummer, AgreesWithTheWholeHashWhateverTheSimulationWrote) {
    Layers l;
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
        EXPECT_EQ(got, Whole(l.world));
        if (writes == 0 && round > 0) {
            EXPECT_EQ(got, last) << "nothing written, nothing changed";
        }
        last = got;
    }
    // A one-pixel change in the bottom row still tells.
    Write(l.space, 299, 200, 1, 1, getpixel(l.space, 299, 200) ^ 1);
    EXPECT_NE(checksum.Checksum(l.world), last);
    EXPECT_EQ(checksum.Checksum(l.world), Whole(l.world));
}

TEST_P(WorldChecksummer, NewLayersAreHashedWhole) {
    Layers first;
    checksum.Checksum(first.world);
    Layers second;
    putpixel(second.space, 5, 5, 1);  // not through the simulation: a new layer needs no watch
    EXPECT_EQ(checksum.Checksum(second.world), Whole(second.world));
    // The world as Start took it, though the simulation went on meanwhile.
    checksum.Start(second.world);
    const uint64_t taken = Whole(second.world);
    Write(second.space, 0, 0, 300, 201, 3);
    EXPECT_EQ(checksum.Result(), taken);
    EXPECT_EQ(checksum.Checksum(second.world), Whole(second.world));
    // With no layers at all it is the whole hash's answer too.
    ActionParam empty;
    EXPECT_EQ(checksum.Checksum(empty), Whole(empty));
}

// Every pixel counts, wherever its tile is: whole tiles, tiles cut by the
// right or bottom edge, the last corner; and a tile's place counts too.
TEST(TiledLayerHash, EveryPixelAndEveryTilesPlaceTells) {
    if (!system_driver) install_allegro(SYSTEM_NONE, &errno, atexit);
    Layers l;
    for (int y = 0; y < 201; ++y)
        for (int x = 0; x < 300; ++x) putpixel(l.space, x, y, (x * 7 + y * 13) & 127);
    const uint64_t before = LayerChecksum(l.space, ELayerHash::TILES);
    const struct {
        int x, y;
    } pixels[] = {{0, 0}, {31, 31}, {32, 0}, {150, 100}, {288, 10}, {299, 0}, {10, 200}, {299, 200}};
    for (const auto& p : pixels) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        const int old = getpixel(l.space, p.x, p.y);
        putpixel(l.space, p.x, p.y, old ^ 0x40);
        EXPECT_NE(LayerChecksum(l.space, ELayerHash::TILES), before);
        putpixel(l.space, p.x, p.y, old);
    }
    EXPECT_EQ(LayerChecksum(l.space, ELayerHash::TILES), before);
    // The same pixels in two tiles that trade places.
    blit(l.space, l.subspace, 0, 0, 0, 0, 300, 201);
    blit(l.space, l.subspace, 0, 0, 64, 32, 32, 32);
    blit(l.space, l.subspace, 64, 32, 0, 0, 32, 32);
    EXPECT_NE(LayerChecksum(l.subspace, ELayerHash::TILES), before);
    // Blank layers whose widths differ only inside a cut tile's padding.
    BITMAP* narrow = create_bitmap_ex(8, 290, 40);
    BITMAP* wide = create_bitmap_ex(8, 296, 40);
    clear_to_color(narrow, 0);
    clear_to_color(wide, 0);
    EXPECT_NE(LayerChecksum(narrow, ELayerHash::TILES), LayerChecksum(wide, ELayerHash::TILES));
    destroy_bitmap(narrow);
    destroy_bitmap(wide);
}

}  // namespace
