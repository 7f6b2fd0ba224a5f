// A mission as the player drops it into missions/: the text of the .mis file,
// then a NUL byte, then one shape image, stored under every image extension
// (shape.png, shape.bmp, ...) so that the text chooses the loader. It goes
// the game's whole way: the menu's entry (preview, start points, the check
// that refuses it), then the set-up's LoadMission up to both layers.
#include <cstring>
#include <string>
#include <vector>

#include "front/menu.h"
#include "fuzz_support.h"
#include "galaxy/galaxy.h"
#include "shared/world.h"

static const char* const kMissionFile = "missions/fuzz.mis";

static void CheckLayer(const BITMAP* layer, const char* which) {
    if (!layer || layer->w != WORLD_SIZE || layer->h != WORLD_SIZE || bitmap_color_depth(const_cast<BITMAP*>(layer)) != 8)
        fuzz::Fault(std::string(which) + " layer is not 2048 by 2048 in 8 bits");
    for (int y = 0; y < layer->h; ++y)
        for (int x = 0; x < layer->w; ++x)
            if (layer->line[y][x] > 99) fuzz::Fault(std::string(which) + " layer holds a level above 99");
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t textSize = nul ? static_cast<size_t>(nul - data) : size;
    fuzz::WriteFile(kMissionFile, data, textSize);
    const uint8_t* image = nul ? nul + 1 : data + size;
    const size_t imageSize = static_cast<size_t>(data + size - image);
    for (const char* ext : fuzz::kImageExtensions)
        fuzz::WriteFile(std::string("missions/shape.") + ext, image, imageSize);

    AddGalEntry(kMissionFile, 0, nullptr);
    const SGalaxyEntry entry = GetGalEntries().back();
    if (entry.pThumbnail && (entry.pThumbnail->w != 128 || entry.pThumbnail->h != 128))
        fuzz::Fault("the preview is not 128 by 128");

    std::vector<SPoint> points;
    BITMAP* space = nullptr;
    BITMAP* subspace = nullptr;
    const bool loaded = LoadMission(kMissionFile, &points, &space, &subspace);
    // The menu refuses exactly the missions the game cannot build.
    if (loaded != entry.sProblem.empty())
        fuzz::Fault(loaded ? "the menu refused a mission the game builds: " + entry.sProblem
                           : std::string("the menu offered a mission the game refuses: ") + GetMissionError());
    if (loaded) {
        CheckLayer(space, "space");
        CheckLayer(subspace, "subspace");
        if (static_cast<int>(points.size()) != entry.nMaxPlayers || points.empty())
            fuzz::Fault("the start points differ from the menu's count");
        for (const SPoint& p : points)
            if (p.nX < 0 || p.nY < 0 || p.nX >= WORLD_SIZE || p.nY >= WORLD_SIZE)
                fuzz::Fault("a start point lies outside the world");
        destroy_bitmap(space);
        destroy_bitmap(subspace);
    } else {
        if (space || subspace || !points.empty()) fuzz::Fault("a refused mission left something behind");
        if (!*GetMissionError()) fuzz::Fault("a refused mission has no reason");
    }
    DeInitMenu();
    return 0;
}
