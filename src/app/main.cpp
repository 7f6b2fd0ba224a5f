// Start-up, the top-level loop between menu and game, and shutdown.
// This file and the few platform calls it makes are the game's edge to the
// operating system; everything else runs headless as well.
#include <allegro.h>
#include <loadpng.h>
#include <unistd.h>

#include <string>

#include "app/app_state.h"
#include "app/network.h"
#include "app/settings.h"
#include "front/menu.h"
#include "galaxy/layer_pool.h"
#include "galaxy/palette.h"
#include "game/replay_view.h"
#include "game/session.h"
#include "gfx/page.h"
#include "input/input_functions.h"
#include "input/mouse.h"
#include "shared/assets.h"
#include "shared/config_file.h"

static void ExitCallback() { g_bQuit = true; }
END_OF_FUNCTION(ExitCallback)

static void increment_time() { AdvanceTick(); }
END_OF_FUNCTION(increment_time)

// The game finds data.dat, missions/ and palettes/ beside itself and writes
// settings.ini there, whatever directory it was started from.
static void EnterProgramFolder() {
    char path[1024];
    get_executable_name(path, sizeof(path));
    char* name = get_filename(path);
    if (name && name != path) {
        *name = '\0';
        if (chdir(path) != 0) {
            // Stay where we are: the data may still be in the current folder.
        }
    }
}

// Start-up failures end the program with one message and the library's reason.
static int FailInTextMode(const char* headline, const char* reason) {
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    allegro_message("%s\n%s\n", headline, reason);
    return 1;
}

// "--replay FILE": the file as named where the game was started, before the
// game moves into its own folder.
static std::string ReplayArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; i++) {
        if (std::string(argv[i]) != "--replay") continue;
        std::string file = argv[i + 1];
        char cwd[4096];
        if (!file.empty() && file[0] != '/' && getcwd(cwd, sizeof cwd)) file = std::string(cwd) + "/" + file;
        return file;
    }
    return std::string();
}

int main(int argc, char** argv) {
    const std::string replayToWatch = ReplayArgument(argc, argv);
    if (allegro_init() != 0) return 1;
    EnterProgramFolder();
    register_png_file_type();

    if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) != 0) {
        allegro_message("Error initialising sound system\n%s\n", allegro_error);
        return 1;
    }
    LOCK_FUNCTION(ExitCallback);
    set_close_button_callback(ExitCallback);
    set_color_depth(8);

    SelectConfigFile("settings.ini");
    SVideoSettings video;
    LoadSettings(&video);

    std::string why;
    if (!CheckScreenSize(video, &why)) return FailInTextMode("Unable to set any graphic mode", why.c_str());
    int mode = video.bFullscreen ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED;
    if (set_gfx_mode(mode, video.nWidth, video.nHeight, 0, 0) != 0) {
        return FailInTextMode("Unable to set any graphic mode", allegro_error);
    }
    set_window_title("Starmatter");
    if (!InitGfx()) return FailInTextMode("Unable to initialize graphics mode", allegro_error);

    install_keyboard();
    install_mouse();
    install_timer();
    LOCK_FUNCTION(increment_time);
    install_int_ex(increment_time, BPS_TO_TIMER(50));

    // Allegro's loader trusts the file: LoadDataFile walks it first.
    g_pData = LoadDataFile("data.dat", &why);
    if (!g_pData) return FailInTextMode("Unable to load main data file", why.c_str());

    LoadPalettes();
    InitMouse();
    InitMenu();
    InitNetwork();

    if (!replayToWatch.empty()) RunReplay(replayToWatch);
    while (!g_bQuit) {
        SMissionProfile profile;
        int result = DoMenu(&profile);
        if (result == -2) {
            while (!g_bQuit && RunGame(&profile) != 0) {
            }
        } else if (result == -3) {
            RunReplay(profile.sReplayFile);
        } else if (result == -1) {
            g_bQuit = true;
        }
        // One more page, and fresh edges, so the key or click that ended the
        // game or the menu is not seen as new by the next pass of the menu.
        DrawMouse();
        ShowPage();
        UpdateInput();
    }

    // Scanning and loading missions made them the current configuration in
    // between: settings.ini is selected again and rewritten.
    WriteSettingsFile("settings.ini");

    unload_datafile(g_pData);
    g_pData = nullptr;
    DeInitMenu();
    DeInitMouse();
    DeInitNetwork();
    DeInitGfx();
    EmptyLayerPool();
    return 1;
}
END_OF_MAIN()
