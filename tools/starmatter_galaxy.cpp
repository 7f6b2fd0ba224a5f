// starmatter-galaxy: builds a mission's two layers exactly as the game does,
// without a window, and writes them out for the mission's author.
#include <allegro.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "galaxy/galaxy.h"
#include "galaxy/mission.h"
#include "galaxy/palette.h"
#include "galaxy/preview.h"
#include "gfx/page.h"

namespace fs = std::filesystem;

namespace {

// Command-line tool that builds a mission's space and subspace layers headlessly and writes them
// as two binary PGMs plus a coloured PNG preview. main parses options and makes every command-line
// path absolute before changing into the data folder, so those paths still mean where the tool was
// started. Allegro is started without a display in 8-bit mode, and a hidden page is set as the
// draw page before layers are built. Each layer is built and timed in turn. The preview palette
// comes from --palette or from the data folder's palettes/.
const char* const USAGE =
    "usage: starmatter-galaxy [--data-dir DIR] MISSION_FILE OUT_DIR [--palette IMAGE]\n"
    "\n"
    "Builds the mission's space and subspace layers as the game does and writes\n"
    "  OUT_DIR/space.pgm, OUT_DIR/subspace.pgm  the layers, levels 0..99 (binary PGM)\n"
    "  OUT_DIR/preview.png                      both layers side by side, start points marked\n"
    "\n"
    "  --data-dir DIR   the game folder whose missions/ holds the mission's images\n"
    "                   and whose palettes/ colours the preview (default: .)\n"
    "  --palette IMAGE  colour the preview with this image's palette instead of the\n"
    "                   first one in DIR/palettes/ (a grey ramp when there is none)\n"
    "\n"
    "MISSION_FILE, OUT_DIR and IMAGE are taken from where you run the tool; a\n"
    "MISSION_FILE that is not found there is looked for in DIR.\n";

// sDataDir defaults to the current folder; an empty sPalette means the first palette found in the
// data folder is used.
struct SOptions {
    std::string sDataDir = ".";
    std::string sMission;
    std::string sOutDir;
    std::string sPalette;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "starmatter-galaxy: %s\n", message.c_str());
    return 1;
}

// 0 when the options are complete, 2 (with a message) when they are not.
int ParseOptions(int argc, char** argv, SOptions* o) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            std::exit(0);
        }
        // Both options take the next argument as their value, and the conditional picks which
        // field receives it; a trailing option with no value exits with code 2.
        if (arg == "--data-dir" || arg == "--palette") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "starmatter-galaxy: %s needs a value\n%s", arg.c_str(), USAGE);
                return 2;
            }
            (arg == "--data-dir" ? o->sDataDir : o->sPalette) = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "starmatter-galaxy: unknown option %s\n%s", arg.c_str(), USAGE);
            return 2;
        } else {
            // A lone "-" also lands here, because only arguments longer than one character that
            // start with '-' are treated as options.
            positional.push_back(arg);
        }
    }
    // Exactly MISSION_FILE and OUT_DIR are required; one or three positionals print the usage and
    // return 2.
    if (positional.size() != 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    o->sMission = positional[0];
    o->sOutDir = positional[1];
    return 0;
}

std::string Absolute(const std::string& path) {
    std::error_code ec;
    const fs::path p = fs::absolute(path, ec);
    // If fs::absolute fails, the path is returned unchanged rather than failing the run.
    return ec ? path : p.string();
}

bool StartHeadless() {
    // SYSTEM_NONE starts Allegro with no display; the 8-bit depth makes later bitmaps
    // palette-indexed, and the PNG registration lets save_bitmap write preview.png.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
    set_color_depth(8);
    register_png_file_type();
    return true;
}

// The first palette of DIR/palettes/ by name, as the game finds them, or
// the game's grey ramp when there is none.
void FirstShippedPalette(PALETTE pal) {
    // Saving and restoring the config state confines the emptied config to the folder scan.
    // "palettes" is relative, so it resolves inside the data folder that main has already entered.
    push_config_state();
    set_config_data("", 0);  // no "palette%d" keys: the folder is scanned
    LoadPalettesFrom("palettes");
    pop_config_state();
    std::memcpy(pal, GetPaletteEntry(0)->pal, sizeof(PALETTE));
}

double Milliseconds(double seconds) {
    return seconds * 1000.0;
}

void PrintMission(const SMission& mission) {
    std::printf("mission: %s\n", mission.sName.c_str());
    std::printf("start points: %d\n", static_cast<int>(mission.vStartPoints.size()));
    for (size_t i = 0; i < mission.vStartPoints.size(); ++i)
        std::printf("  start%d = %d %d\n", static_cast<int>(i), mission.vStartPoints[i].nX,
                    mission.vStartPoints[i].nY);
}

void PrintTimes(const char* layer, const SMissionLayer& info, const SLayerTimes& t) {
    std::printf("%s shape: %.0f ms\n", layer, Milliseconds(t.fShape));
    // Turbulence time is reported only for layers marked to be perturbed.
    if (info.bPerturb)
        std::printf("%s turbulence: %.0f ms\n", layer, Milliseconds(t.fTurbulence));
    else
        std::printf("%s turbulence: none\n", layer);
}

}  // namespace

int main(int argc, char** argv) {
    SOptions o;
    if (const int rc = ParseOptions(argc, argv, &o)) return rc;

    // Paths from the command line belong to where the tool was started.
    std::string mission = Absolute(o.sMission);
    const std::string outDir = Absolute(o.sOutDir);
    const std::string palette = o.sPalette.empty() ? "" : Absolute(o.sPalette);
    // If the mission isn't found from the starting folder, DIR/MISSION_FILE is tried. For example,
    // --data-dir game with missions/a.txt becomes game/missions/a.txt, made absolute before the
    // folder change.
    if (!fs::exists(mission) && fs::exists(fs::path(o.sDataDir) / o.sMission))
        mission = Absolute((fs::path(o.sDataDir) / o.sMission).string());

    if (!StartHeadless()) return Fail("cannot start Allegro");
    std::error_code ec;
    // This must follow path resolution, because the mission's images and the palette folder are
    // looked up relative to the data folder.
    fs::current_path(o.sDataDir, ec);
    if (ec) return Fail("cannot enter the data folder \"" + o.sDataDir + "\": " + ec.message());
    fs::create_directories(outDir, ec);
    if (ec) return Fail("cannot create \"" + outDir + "\": " + ec.message());

    // The loading screen is drawn on a page nobody sees.
    BITMAP* page = create_bitmap(800, 600);
    SetDrawPage(page);

    SMission info;
    if (!ReadMission(mission.c_str(), &info)) return Fail(o.sMission + ": " + GetMissionError());
    PrintMission(info);

    SLayerTimes spaceTimes, subspaceTimes;
    BITMAP* space = BuildMissionLayer(info.space, &spaceTimes);
    if (!space) return Fail(o.sMission + ": " + GetMissionError());
    PrintTimes("space", info.space, spaceTimes);
    BITMAP* subspace = BuildMissionLayer(info.subspace, &subspaceTimes);
    if (!subspace) return Fail(o.sMission + ": " + GetMissionError());
    PrintTimes("subspace", info.subspace, subspaceTimes);

    PALETTE pal;
    std::string error;
    // The palette only colours the preview; the PGM files hold raw levels.
    if (palette.empty())
        FirstShippedPalette(pal);
    else if (!LoadPaletteImage(palette.c_str(), pal, &error))
        return Fail(error);

    const std::string spacePgm = outDir + "/space.pgm";
    const std::string subspacePgm = outDir + "/subspace.pgm";
    const std::string previewPng = outDir + "/preview.png";
    if (!WriteLayerPgm(spacePgm.c_str(), space)) return Fail("cannot write " + spacePgm);
    if (!WriteLayerPgm(subspacePgm.c_str(), subspace)) return Fail("cannot write " + subspacePgm);
    BITMAP* preview = CreateMissionPreview(space, subspace, info.vStartPoints);
    // A null preview is reported as a write failure without calling save_bitmap.
    if (!preview || save_bitmap(previewPng.c_str(), preview, pal) != 0)
        return Fail("cannot write " + previewPng);
    std::printf("wrote %s, %s, %s\n", spacePgm.c_str(), subspacePgm.c_str(), previewPng.c_str());

    destroy_bitmap(preview);
    destroy_bitmap(space);
    destroy_bitmap(subspace);
    // The draw page is unset before its bitmap is freed.
    SetDrawPage(nullptr);
    destroy_bitmap(page);
    return 0;
}
