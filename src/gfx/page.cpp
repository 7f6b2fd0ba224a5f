#include "gfx/page.h"

#include <allegro.h>
#include <cassert>

#include "gfx/aa.h"

namespace {

BITMAP* g_bmpBuffer = nullptr;   // the page InitGfx made
BITMAP* g_bmpOverride = nullptr; // a caller's page (headless runs), not owned

// Offsets of the loading screen's rings from the screen's centre: a spiral
// arm winding outward clockwise, filled in this order.
const int kSpiral[20][2] = {
    {50, 0},     {18, 56},    {-46, 49},   {-76, -8},   {-50, -68},
    {9, -93},    {71, -73},   {109, -21},  {111, 44},   {80, 100},
    {24, 135},   {-39, 140},  {-100, 117}, {-146, 71},  {-171, 11},
    {-171, -53}, {-149, -114}, {-108, -164}, {-53, -198}, {8, -213},
};
const int kRings = 20;

// Number of rings to fill for `progress`. The product is taken in float
// (0.049 * 20 must truncate to 0); it is clamped first so that a wild or NaN
// progress never reaches the float-to-int conversion.
int FilledRings(float progress) {
    float f = progress * 20.0f;
    if (!(f >= 0.0f)) return 0;
    if (f > float(kRings)) return kRings;
    return int(f);
}

}  // namespace

bool InitGfx() {
    DeInitGfx();
    if (SCREEN_W <= 0 || SCREEN_H <= 0) return false;
    g_bmpBuffer = create_bitmap(SCREEN_W, SCREEN_H);
    if (!g_bmpBuffer) return false;
    clear_bitmap(g_bmpBuffer);
    return true;
}

void DeInitGfx() {
    if (g_bmpBuffer) destroy_bitmap(g_bmpBuffer);
    g_bmpBuffer = nullptr;
}

BITMAP* GetDrawPage() { return g_bmpOverride ? g_bmpOverride : g_bmpBuffer; }

void SetDrawPage(BITMAP* page) { g_bmpOverride = page; }

int GetScreenW() {
    if (SCREEN_W > 0) return SCREEN_W;
    BITMAP* page = GetDrawPage();
    return page ? page->w : 0;
}

int GetScreenH() {
    if (SCREEN_H > 0) return SCREEN_H;
    BITMAP* page = GetDrawPage();
    return page ? page->h : 0;
}

void ShowPage() {
    BITMAP* page = GetDrawPage();
    if (!page) return;
    if (screen) blit(page, screen, 0, 0, 0, 0, GetScreenW(), GetScreenH());
    clear_bitmap(page);
}

static void (*g_pProgressHook)() = nullptr;

void SetProgressHook(void (*hook)()) { g_pProgressHook = hook; }

void DrawProgress(float progress, const char* status, const char* headline) {
    if (g_pProgressHook) g_pProgressHook();
    BITMAP* page = GetDrawPage();
    if (!page) return;
    const int filled = FilledRings(progress);
    const int fill = progress > 1.0f ? COL_PROGRESS_DONE : COL_PROGRESS_TEXT;
    const int cx = GetScreenW() / 2;
    const int cy = GetScreenH() / 2;

    for (int i = 0; i < kRings; ++i) {
        const int x = cx + kSpiral[i][0];
        const int y = cy + kSpiral[i][1];
        circlefill(page, x, y, 15, COL_RING);
        circlefill(page, x, y, 13, COL_CLEAR);
        aa_circle(page, x, y, 13, COL_RING);
        aa_circle(page, x, y, 15, COL_RING);
        if (i < filled) {
            circlefill(page, x, y, 10, fill);
            aa_circle(page, x, y, 10, fill);
        }
    }
    textout_centre_ex(page, font, status ? status : "", cx, cy + 200,
                      COL_PROGRESS_TEXT, COL_CLEAR);
    textout_centre_ex(page, font, headline ? headline : "", cx, 50,
                      COL_PROGRESS_TEXT, COL_CLEAR);
    ShowPage();
}

// In every map a is the colour being drawn and b the colour beneath.

void CreateSubSpaceMap(COLOR_MAP& map, float scale, int levels, int max) {
    assert(levels >= 1 && levels <= max && max <= 255);
    const int step = max / levels;
    for (int a = 0; a < PAL_SIZE; ++a) {
        const int band = (a / step) * step;
        for (int b = 0; b < PAL_SIZE; ++b) {
            // The sum is in float and truncated, so half levels round down.
            const int value = int(float(b) * scale + float(band));
            map.data[a][b] = (unsigned char)(value < max ? value : max);
        }
    }
}

void CreateAdditionMap(COLOR_MAP& map, int max) {
    assert(max <= 255);
    for (int a = 0; a < PAL_SIZE; ++a)
        for (int b = 0; b < PAL_SIZE; ++b)
            map.data[a][b] = (unsigned char)(a + b < max ? a + b : max);
}

void CreateSubtractionMap(COLOR_MAP& map) {
    for (int a = 0; a < PAL_SIZE; ++a)
        for (int b = 0; b < PAL_SIZE; ++b)
            map.data[a][b] = (unsigned char)(b > a ? b - a : 0);
}

void CreateInverseMap(COLOR_MAP& map) {
    for (int a = 0; a < PAL_SIZE; ++a)
        for (int b = 0; b < PAL_SIZE; ++b)
            map.data[a][b] = (unsigned char)(a >= b ? 255 : 255 + a - b);
}
