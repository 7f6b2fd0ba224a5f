/*
 * Tests that DrawMouse copies the cursor bitmap from the datafile at g_pData onto the current draw
 * page, at the mouse position of the last input snapshot. The fixture builds a 64x48 page filled
 * with colour 9, a 3x3 cursor, and an asset array ended by a DAT_END entry. TearDown undoes
 * InitMouse, g_pData and the draw page before freeing the bitmaps.
 */
#include "input/mouse.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include "gfx/page.h"
#include "input/input_functions.h"
#include "shared/assets.h"

namespace {

class MouseTest : public ::testing::Test {
protected:
    BITMAP* page = nullptr;
    BITMAP* cursor = nullptr;
    // One entry per asset plus the terminator; only the cursor slot is filled.
    DATAFILE data[NUM_ASSETS + 1] = {};

    void SetUp() override {
        page = create_bitmap(64, 48);
        clear_to_color(page, 9);
        SetDrawPage(page);
        // Cursor: an L of colour 5 with a transparent inside.
        cursor = create_bitmap(3, 3);
        // Colour 0 fills the parts the hot-spot test expects to stay the page's colour.
        clear_to_color(cursor, 0);
        putpixel(cursor, 0, 0, 5);
        putpixel(cursor, 0, 1, 5);
        putpixel(cursor, 0, 2, 5);
        putpixel(cursor, 1, 2, 5);
        data[BMP_MOUSE_CURSOR].dat = cursor;
        data[BMP_MOUSE_CURSOR].type = DAT_BITMAP;
        data[NUM_ASSETS].type = DAT_END;
        ResetInput();
    }

    void TearDown() override {
        DeInitMouse();
        g_pData = nullptr;
        SetDrawPage(nullptr);
        destroy_bitmap(page);
        destroy_bitmap(cursor);
        ResetInput();
    }

    void MoveTo(int x, int y) {
        char keys[INPUT_NUM_KEYS] = {};
        UpdateInputFrom(keys, 0, x, y, 0);
    }
};

TEST_F(MouseTest, HotSpotIsTheTopLeftPixel) {
    g_pData = data;
    InitMouse();
    struct Case {
        int x, y;
    } cases[] = {{0, 0}, {20, 30}};
    for (const Case& c : cases) {
        clear_to_color(page, 9);
        MoveTo(c.x, c.y);
        DrawMouse();
        // Cursor pixel (0,0) lands exactly on the mouse position, so no hot-spot offset is
        // applied.
        EXPECT_EQ(getpixel(page, c.x, c.y), 5);
        EXPECT_EQ(getpixel(page, c.x + 1, c.y + 2), 5);
        EXPECT_EQ(getpixel(page, c.x + 1, c.y + 1), 9) << "colour 0 is transparent";
        // x+3 is one column past the 3-pixel-wide cursor.
        EXPECT_EQ(getpixel(page, c.x + 3, c.y), 9);
    }
}

TEST_F(MouseTest, CursorAtTheEdgeIsClipped) {
    g_pData = data;
    InitMouse();
    // Only the cursor's top-left pixel falls on the page; the rest lies beyond the 64x48 bitmap
    // and has to be clipped.
    MoveTo(63, 47);
    DrawMouse();
    EXPECT_EQ(getpixel(page, 63, 47), 5);
}

TEST_F(MouseTest, WithoutDatafileNothingIsDrawn) {
    // g_pData is left null here, so InitMouse and DrawMouse have to cope without a cursor asset.
    InitMouse();
    MoveTo(5, 5);
    DrawMouse();
    for (int y = 0; y < page->h; y++)
        for (int x = 0; x < page->w; x++) ASSERT_EQ(getpixel(page, x, y), 9);
}

}  // namespace
