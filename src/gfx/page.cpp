#include "gfx/page.h"

#include <allegro.h>
#include <cassert>
#include <string>

#include "gfx/aa.h"

namespace {

BITMAP* g_bmpBuffer = nullptr;   // the page InitGfx made
BITMAP* g_bmpOverride = nullptr; // a caller's page (headless runs), not owned
unsigned g_nShows = 0;           // pages shown so far
// The loading screen as last shown, kept so that the next call only draws
// the parts that changed on it.
BITMAP* g_bmpProgress = nullptr;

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
    ForgetShownScreen();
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

namespace {

// Copies the loading screen's own picture to the screen (the page stays clear).
void ShowProgressPicture(BITMAP* picture) {
    if (screen) blit(picture, screen, 0, 0, 0, 0, GetScreenW(), GetScreenH());
    ++g_nShows;
}

}  // namespace

void ForgetShownScreen() {
    if (g_bmpProgress) destroy_bitmap(g_bmpProgress);
    g_bmpProgress = nullptr;
    ++g_nShows;  // the screen no longer holds the last loading screen
}

void ShowPage() {
    BITMAP* page = GetDrawPage();
    if (!page) return;
    if (screen) blit(page, screen, 0, 0, 0, 0, GetScreenW(), GetScreenH());
    clear_bitmap(page);
    ++g_nShows;
}

namespace {

// The loading screen's parts: 20 rings and two lines of text, each drawn on
// the cleared page from its own arguments alone. Where their boxes do not
// overlap, a part that did not change since the last call is already on the
// screen as it would be drawn again.
struct SProgressLayout {
    int cx = 0, cy = 0;
    int ringBox[kRings][4];   // x, y, w, h
    int textY[2];             // status, headline
    int textH = 0;
    bool partsApart = false;  // no two boxes overlap: parts can be drawn alone
};

// A ring reaches radius 15 and its antialiased rim one pixel further.
constexpr int kRingReach = 17;

bool Overlap(const int* a, const int* b) {
    return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
}

SProgressLayout LayOutProgress(int W, int H) {
    SProgressLayout l;
    l.cx = W / 2;
    l.cy = H / 2;
    for (int i = 0; i < kRings; ++i) {
        int* box = l.ringBox[i];
        box[0] = l.cx + kSpiral[i][0] - kRingReach;
        box[1] = l.cy + kSpiral[i][1] - kRingReach;
        box[2] = box[3] = 2 * kRingReach + 1;
    }
    l.textY[0] = l.cy + 200;
    l.textY[1] = 50;
    l.textH = text_height(font);
    // A line of text may be as wide as the screen: its box is the whole band.
    int boxes[kRings + 2][4];
    for (int i = 0; i < kRings; ++i)
        for (int k = 0; k < 4; ++k) boxes[i][k] = l.ringBox[i][k];
    for (int t = 0; t < 2; ++t) {
        int* box = boxes[kRings + t];
        box[0] = 0;
        box[1] = l.textY[t];
        box[2] = W;
        box[3] = l.textH;
    }
    l.partsApart = true;
    for (int a = 0; a < kRings + 2; ++a)
        for (int b = a + 1; b < kRings + 2; ++b)
            if (Overlap(boxes[a], boxes[b])) l.partsApart = false;
    return l;
}

void DrawRing(BITMAP* page, const SProgressLayout& l, int i, bool filled, int fill) {
    const int x = l.cx + kSpiral[i][0];
    const int y = l.cy + kSpiral[i][1];
    circlefill(page, x, y, 15, COL_RING);
    circlefill(page, x, y, 13, COL_CLEAR);
    aa_circle(page, x, y, 13, COL_RING);
    aa_circle(page, x, y, 15, COL_RING);
    if (filled) {
        circlefill(page, x, y, 10, fill);
        aa_circle(page, x, y, 10, fill);
    }
}

void DrawProgressText(BITMAP* page, const SProgressLayout& l, int which, const std::string& text) {
    textout_centre_ex(page, font, text.c_str(), l.cx, l.textY[which], COL_PROGRESS_TEXT, COL_CLEAR);
}

// What the screen shows since the last DrawProgress, valid while no other
// page has been shown after it on the same page, screen and screen size.
struct SProgressShown {
    bool bValid = false;
    unsigned nShowsAfter = 0;
    BITMAP* pPage = nullptr;
    BITMAP* pTarget = nullptr;
    int w = 0, h = 0;
    int filled = 0, fill = 0;
    std::string status, headline;
    SProgressLayout layout;
};
SProgressShown g_ProgressShown;

}  // namespace

void DrawProgress(float progress, const char* status, const char* headline) {
    BITMAP* page = GetDrawPage();
    if (!page) return;
    const int filled = FilledRings(progress);
    const int fill = progress > 1.0f ? COL_PROGRESS_DONE : COL_PROGRESS_TEXT;
    const std::string texts[2] = {status ? status : "", headline ? headline : ""};
    const int W = GetScreenW(), H = GetScreenH();
    SProgressShown& shown = g_ProgressShown;
    const bool onScreen = shown.bValid && shown.nShowsAfter == g_nShows && shown.pPage == page &&
                          shown.pTarget == screen && shown.w == W && shown.h == H;
    if (!onScreen) {
        shown.layout = LayOutProgress(W, H);
    }
    const SProgressLayout& l = shown.layout;
    BITMAP*& picture = g_bmpProgress;
    if (picture && (picture->w != page->w || picture->h != page->h)) {
        destroy_bitmap(picture);
        picture = nullptr;
    }
    if (onScreen && l.partsApart && picture) {
        // Only the parts that changed are drawn again, each on a cleared box
        // of the kept picture (so as on a cleared page), and the picture is
        // shown whole: the page itself stays clear.
        for (int i = 0; i < kRings; ++i) {
            const bool was = i < shown.filled, is = i < filled;
            if (was == is && (!is || fill == shown.fill)) continue;
            const int* box = l.ringBox[i];
            rectfill(picture, box[0], box[1], box[0] + box[2] - 1, box[1] + box[3] - 1, COL_CLEAR);
            DrawRing(picture, l, i, is, fill);
        }
        const std::string* before[2] = {&shown.status, &shown.headline};
        for (int t = 0; t < 2; ++t) {
            if (texts[t] == *before[t]) continue;
            rectfill(picture, 0, l.textY[t], W - 1, l.textY[t] + l.textH - 1, COL_CLEAR);
            DrawProgressText(picture, l, t, texts[t]);
        }
        ShowProgressPicture(picture);
    } else {
        for (int i = 0; i < kRings; ++i) DrawRing(page, l, i, i < filled, fill);
        DrawProgressText(page, l, 0, texts[0]);
        DrawProgressText(page, l, 1, texts[1]);
        if (!picture) picture = create_bitmap_ex(8, page->w, page->h);
        if (picture) blit(page, picture, 0, 0, 0, 0, page->w, page->h);
        ShowPage();
    }
    shown.bValid = true;
    shown.nShowsAfter = g_nShows;
    shown.pPage = page;
    shown.pTarget = screen;
    shown.w = W;
    shown.h = H;
    shown.filled = filled;
    shown.fill = fill;
    shown.status = texts[0];
    shown.headline = texts[1];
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
