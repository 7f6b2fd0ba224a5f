#include "galaxy/preview.h"

#include <cstdio>
#include <string>

#include "gfx/page.h"
#include "shared/image_file.h"

namespace {

constexpr int MARK_RADIUS = 28;
constexpr int LABEL_SCALE = 4;  // the built-in font is 8 pixels high: too small at 4096 wide

// Text blown up by an integer factor, on a dark box so that it reads on
// bright matter too.
void DrawLargeText(BITMAP* dest, const char* text, int x, int y, int colour) {
    const int w = text_length(font, text) + 2, h = text_height(font) + 2;
    BITMAP* small = create_bitmap_ex(8, w, h);
    if (!small) return;
    clear_to_color(small, COL_CLEAR);
    textout_ex(small, font, text, 1, 1, colour, -1);
    stretch_blit(small, dest, 0, 0, w, h, x, y, w * LABEL_SCALE, h * LABEL_SCALE);
    destroy_bitmap(small);
}

// `right` is the right edge of the half the point lies in.
void MarkStartPoint(BITMAP* dest, int x, int y, int number, int right) {
    // A bright ring between two dark ones stands out on any level.
    for (int r = MARK_RADIUS - 3; r <= MARK_RADIUS + 3; ++r)
        circle(dest, x, y, r, (r == MARK_RADIUS - 3 || r == MARK_RADIUS + 3) ? COL_CLEAR : COL_PLANET);
    circlefill(dest, x, y, 3, COL_PLANET);
    char label[16];
    std::snprintf(label, sizeof label, "%d", number);
    // Beside the ring, kept inside the picture near its edges.
    const int labelW = (text_length(font, label) + 2) * LABEL_SCALE;
    int lx = x + MARK_RADIUS + 6;
    if (lx + labelW > right) lx = x - MARK_RADIUS - 6 - labelW;
    int ly = y - MARK_RADIUS;
    if (ly < 0) ly = y + MARK_RADIUS;
    DrawLargeText(dest, label, lx, ly, COL_PLANET);
}

}  // namespace

bool WriteLayerPgm(const char* path, BITMAP* layer) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fprintf(f, "P5\n%d %d\n255\n", layer->w, layer->h) > 0;
    for (int y = 0; ok && y < layer->h; ++y)
        ok = std::fwrite(layer->line[y], 1, static_cast<size_t>(layer->w), f) == static_cast<size_t>(layer->w);
    return std::fclose(f) == 0 && ok;
}

BITMAP* CreateMissionPreview(BITMAP* space, BITMAP* subspace, const std::vector<SPoint>& points) {
    if (!space || !subspace) return nullptr;
    const int w = space->w + subspace->w;
    const int h = space->h > subspace->h ? space->h : subspace->h;
    BITMAP* out = create_bitmap_ex(8, w, h);
    if (!out) return nullptr;
    clear_to_color(out, COL_CLEAR);
    blit(space, out, 0, 0, 0, 0, space->w, space->h);
    blit(subspace, out, 0, 0, space->w, 0, subspace->w, subspace->h);
    for (size_t i = 0; i < points.size(); ++i) {
        MarkStartPoint(out, points[i].nX, points[i].nY, static_cast<int>(i), space->w);
        MarkStartPoint(out, space->w + points[i].nX, points[i].nY, static_cast<int>(i), w);
    }
    DrawLargeText(out, "space", 16, 16, COL_PLANET);
    DrawLargeText(out, "subspace", space->w + 16, 16, COL_PLANET);
    return out;
}

bool LoadPaletteImage(const char* file, PALETTE pal, std::string* error) {
    BITMAP* image = LoadImageFile(file, pal);
    if (!image) {
        *error = std::string("cannot load the palette image \"") + file + "\"";
        return false;
    }
    destroy_bitmap(image);
    return true;
}
