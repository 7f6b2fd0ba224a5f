// Checks a screenshot of the game against what must be on it, in palette
// indices: the game draws indices, the screenshot holds the colours the
// current palette gives them.
//
// Usage: screen-check SHOT PALETTE_IMAGE CHECK...
//   text X Y INDEX STRING     STRING in the built-in font with its top-left
//                             at (X, Y): every glyph pixel shows INDEX's colour
//                             and no other pixel of its box does
//   notext X Y INDEX STRING   that text is not there
//   pixel X Y INDEX           one pixel shows INDEX's colour
//   notpixel X Y INDEX        it does not
// Exit status 0 when every check holds; each failure is printed.
#include <allegro.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Compared in the palette's own 6 bits per component: the X server and
// ImageMagick may round the last bits differently (a screenshot with few
// colours may even come as a palette image).
const int TOLERANCE = 1;

BITMAP* g_pShot = nullptr;
PALETTE g_ShotPalette;  // used when the screenshot itself is a palette image
PALETTE g_Palette;      // the game's palette

void Components6(int x, int y, int out[3]) {
    int c = getpixel(g_pShot, x, y);
    int depth = bitmap_color_depth(g_pShot);
    if (depth == 8) {
        out[0] = g_ShotPalette[c].r;
        out[1] = g_ShotPalette[c].g;
        out[2] = g_ShotPalette[c].b;
    } else {
        out[0] = getr_depth(depth, c) >> 2;
        out[1] = getg_depth(depth, c) >> 2;
        out[2] = getb_depth(depth, c) >> 2;
    }
}

bool ShowsIndex(int x, int y, int index) {
    if (x < 0 || y < 0 || x >= g_pShot->w || y >= g_pShot->h) return false;
    int got[3];
    Components6(x, y, got);
    int want[3] = {g_Palette[index].r, g_Palette[index].g, g_Palette[index].b};
    for (int i = 0; i < 3; i++)
        if (std::abs(want[i] - got[i]) > TOLERANCE) return false;
    return true;
}

void DescribePixel(int x, int y) {
    if (x < 0 || y < 0 || x >= g_pShot->w || y >= g_pShot->h) {
        std::printf("(outside the screenshot)");
        return;
    }
    int got[3];
    Components6(x, y, got);
    std::printf("6-bit rgb(%d,%d,%d)", got[0], got[1], got[2]);
}

// Number of pixels of the text's box that disagree with the text drawn there.
int TextMismatches(int x, int y, int index, const char* text, int* firstX, int* firstY) {
    int w = text_length(font, text);
    int h = text_height(font);
    BITMAP* mask = create_bitmap_ex(8, w, h);
    clear_bitmap(mask);
    textout_ex(mask, font, text, 0, 0, 1, -1);
    int bad = 0;
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) {
            bool glyph = getpixel(mask, i, j) == 1;
            if (glyph != ShowsIndex(x + i, y + j, index)) {
                if (bad == 0) {
                    *firstX = x + i;
                    *firstY = y + j;
                }
                bad++;
            }
        }
    destroy_bitmap(mask);
    return bad;
}

int Arg(char** argv, int i) { return std::atoi(argv[i]); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: screen-check SHOT PALETTE_IMAGE CHECK...\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 2;
    register_png_file_type();
    set_color_conversion(COLORCONV_NONE);
    g_pShot = load_bitmap(argv[1], g_ShotPalette);
    if (!g_pShot) {
        std::fprintf(stderr, "screen-check: cannot load %s\n", argv[1]);
        return 2;
    }
    BITMAP* palImage = load_bitmap(argv[2], g_Palette);
    if (!palImage) {
        std::fprintf(stderr, "screen-check: cannot load the palette image %s\n", argv[2]);
        return 2;
    }
    destroy_bitmap(palImage);

    int failures = 0;
    int i = 3;
    while (i < argc) {
        std::string what = argv[i];
        bool negated = what == "notext" || what == "notpixel";
        if ((what == "text" || what == "notext") && i + 4 < argc) {
            int x = Arg(argv, i + 1), y = Arg(argv, i + 2), index = Arg(argv, i + 3);
            const char* text = argv[i + 4];
            int fx = 0, fy = 0;
            int bad = TextMismatches(x, y, index, text, &fx, &fy);
            if ((bad == 0) == negated) {
                failures++;
                std::printf("FAILED %s %d %d %d \"%s\": ", what.c_str(), x, y, index, text);
                if (negated)
                    std::printf("the text is there\n");
                else {
                    std::printf("%d pixels differ, first at (%d, %d): ", bad, fx, fy);
                    DescribePixel(fx, fy);
                    std::printf("\n");
                }
            }
            i += 5;
        } else if ((what == "pixel" || what == "notpixel") && i + 3 < argc) {
            int x = Arg(argv, i + 1), y = Arg(argv, i + 2), index = Arg(argv, i + 3);
            if (ShowsIndex(x, y, index) == negated) {
                failures++;
                std::printf("FAILED %s %d %d %d: ", what.c_str(), x, y, index);
                DescribePixel(x, y);
                std::printf("\n");
            }
            i += 4;
        } else {
            std::fprintf(stderr, "screen-check: bad check at \"%s\"\n", argv[i]);
            return 2;
        }
    }
    destroy_bitmap(g_pShot);
    return failures == 0 ? 0 : 1;
}
