/*
 * Turns a mission's shape image, from a file or from bytes in memory, into an 8-bit bitmap whose
 * pixel values are grey levels 0..255. LoadShapeImage reads the file and passes its bytes to
 * LoadShapeImageData. That function loads them with colour conversion switched off, then sends
 * 8-bit images through GreyFromPalette and deeper ones through GreyFromTrueColour.
 */
#include "galaxy/shape_image.h"

#include <allegro.h>

#include "shared/image_file.h"
#include "shared/whole_file.h"

namespace {

// ITU-R 601 weights; a grey colour (r = g = b) maps to itself exactly.
int Luminance(int r, int g, int b) {
    return (r * 299 + g * 587 + b * 114 + 500) / 1000;
}

// Allegro keeps palettes in 6 bits per component.
int Expand6(int c) {
    // Maps 0..63 onto 0..255 with rounding: 63 gives 255, and 32 gives (8160 + 31) / 63 = 130.
    return (c * 255 + 31) / 63;
}

bool IsGreyRamp(const PALETTE pal) {
    for (int i = 0; i < PAL_SIZE; ++i) {
        // The plain ramp holds i >> 2 in every component of entry i, so entry 255 is (63, 63, 63).
        const int v = i >> 2;
        if (pal[i].r != v || pal[i].g != v || pal[i].b != v) return false;
    }
    return true;
}

// Rewrites each pixel's palette index in place as that entry's grey level and returns the same
// bitmap; on the plain ramp the index already is the level, so pixels keep their values.
BITMAP* GreyFromPalette(BITMAP* image, const PALETTE pal) {
    unsigned char grey[PAL_SIZE];
    const bool ramp = IsGreyRamp(pal);
    for (int i = 0; i < PAL_SIZE; ++i)
        grey[i] = static_cast<unsigned char>(
            ramp ? i : Luminance(Expand6(pal[i].r), Expand6(pal[i].g), Expand6(pal[i].b)));
    for (int y = 0; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x) image->line[y][x] = grey[image->line[y][x]];
    return image;
}

BITMAP* GreyFromTrueColour(BITMAP* image) {
    BITMAP* out = create_bitmap_ex(8, image->w, image->h);
    if (out) {
        const int depth = bitmap_color_depth(image);
        for (int y = 0; y < image->h; ++y)
            for (int x = 0; x < image->w; ++x) {
                const int c = getpixel(image, x, y);
                out->line[y][x] = static_cast<unsigned char>(
                    Luminance(getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c)));
            }
    }
    // The input is destroyed whether or not the new bitmap could be made, so a null result leaves
    // the caller nothing to free.
    destroy_bitmap(image);
    return out;
}

}  // namespace

BITMAP* LoadShapeImageData(const std::string& bytes, const char* name, std::string* error) {
    // Allegro would otherwise quantise a grey PNG (which it reads as true
    // colour) into an optimised palette, and the grey levels would be lost.
    const int oldConversion = get_color_conversion();
    set_color_conversion(COLORCONV_NONE);
    PALETTE pal;
    BITMAP* image = LoadImageData(bytes, name, pal);
    set_color_conversion(oldConversion);
    if (!image) {
        if (error) *error = std::string("cannot load the image \"") + name + "\"";
        return nullptr;
    }
    image = bitmap_color_depth(image) == 8 ? GreyFromPalette(image, pal) : GreyFromTrueColour(image);
    if (!image && error) *error = std::string("out of memory converting \"") + name + "\"";
    return image;
}

BITMAP* LoadShapeImage(const char* file, std::string* error) {
    std::string bytes;
    if (!ReadWholeFile(file, MAX_IMAGE_FILE_BYTES, &bytes)) {
        if (error) *error = std::string("cannot load the image \"") + file + "\"";
        return nullptr;
    }
    return LoadShapeImageData(bytes, file, error);
}
