// Shared set-up of the front-end tests: a memory page of a chosen size as
// the draw page, input fed as snapshots, typed keys from a queue, and a
// small datafile so that clicks are heard and the title has a picture.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <initializer_list>
#include <string>

#include "front/sound.h"
#include "front/widgets.h"
#include "gfx/page.h"
#include "input/input_functions.h"
#include "shared/assets.h"

namespace front_test {

inline std::deque<int>& TypedKeys() {
    static std::deque<int> keys;
    return keys;
}
inline bool QueueWaiting() { return !TypedKeys().empty(); }
inline int QueueRead() {
    int k = TypedKeys().front();
    TypedKeys().pop_front();
    return k;
}
inline void QueueClear() { TypedKeys().clear(); }
inline const SKeySource kQueueSource = {QueueWaiting, QueueRead, QueueClear};

// Queues characters as readkey would deliver them (scancode 0).
inline void Type(const std::string& text) {
    for (char c : text) TypedKeys().push_back(static_cast<unsigned char>(c));
}

// One input snapshot: the keys held down, the mouse buttons and position.
struct SInput {
    std::initializer_list<int> keys = {};
    int buttons = 0;
    int x = 0;
    int y = 0;
};

inline void Feed(const SInput& in) {
    std::array<char, INPUT_NUM_KEYS> keys{};
    for (int k : in.keys) keys[static_cast<size_t>(k)] = 1;
    UpdateInputFrom(keys.data(), in.buttons, in.x, in.y, 0);
}

// A bitmap of one colour, for button images and the title picture.
inline BITMAP* SolidBitmap(int w, int h, int colour) {
    BITMAP* b = create_bitmap(w, h);
    clear_to_color(b, colour);
    return b;
}

// The 20 objects of data.dat in their places: short silent samples, a
// 200 by 100 title picture of colour 77 and a 2 by 2 cursor of colour 99.
constexpr int FAKE_TITLE_COLOUR = 77;
constexpr int FAKE_CURSOR_COLOUR = 99;

class FakeDataFile {
public:
    FakeDataFile() {
        for (int i = 0; i < NUM_ASSETS; i++) {
            if (i == BMP_TITLE || i == BMP_MOUSE_CURSOR) {
                m_data[i].type = DAT_BITMAP;
                m_data[i].dat = i == BMP_TITLE ? SolidBitmap(200, 100, FAKE_TITLE_COLOUR)
                                                : SolidBitmap(2, 2, FAKE_CURSOR_COLOUR);
            } else {
                m_data[i].type = DAT_SAMPLE;
                m_data[i].dat = create_sample(8, 0, 11025, 16);
            }
        }
        m_data[NUM_ASSETS].type = DAT_END;
        g_pData = m_data;
    }
    ~FakeDataFile() {
        g_pData = nullptr;
        for (int i = 0; i < NUM_ASSETS; i++) {
            if (m_data[i].type == DAT_BITMAP)
                destroy_bitmap(static_cast<BITMAP*>(m_data[i].dat));
            else
                destroy_sample(static_cast<SAMPLE*>(m_data[i].dat));
        }
    }
    FakeDataFile(const FakeDataFile&) = delete;
    FakeDataFile& operator=(const FakeDataFile&) = delete;

private:
    DATAFILE m_data[NUM_ASSETS + 1] = {};
};

// The page, the input and the typed keys, fresh for every test.
class PageTest : public ::testing::Test {
protected:
    void UsePage(int w, int h) {
        if (m_page) destroy_bitmap(m_page);
        m_page = create_bitmap(w, h);
        clear_bitmap(m_page);
        SetDrawPage(m_page);
    }
    void SetUp() override {
        UsePage(800, 600);
        ResetInput();
        QueueClear();
        SetKeySource(&kQueueSource);
        ClearSounds();
    }
    void TearDown() override {
        SetKeySource(nullptr);
        SetDrawPage(nullptr);
        destroy_bitmap(m_page);
        m_page = nullptr;
        ClearSounds();
        ResetInput();
    }
    int Pixel(int x, int y) const { return getpixel(m_page, x, y); }
    // How many pixels of `colour` lie in the rectangle (x0, y0)-(x1, y1), inclusive.
    int CountColour(int x0, int y0, int x1, int y1, int colour) const {
        int n = 0;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) n += getpixel(m_page, x, y) == colour;
        return n;
    }
    // True when the text drawn with the built-in font at (x, y) in `colour`
    // is on the page there, pixel for pixel.
    bool HasText(const char* text, int x, int y, int colour) const {
        int w = text_length(font, text);
        int h = text_height(font);
        BITMAP* expected = create_bitmap(w, h);
        clear_to_color(expected, 255);
        textout_ex(expected, font, text, 0, 0, colour, -1);
        bool same = true;
        for (int j = 0; j < h && same; j++)
            for (int i = 0; i < w && same; i++)
                same = (getpixel(expected, i, j) == colour) == (getpixel(m_page, x + i, y + j) == colour);
        destroy_bitmap(expected);
        return same;
    }
    BITMAP* m_page = nullptr;
};

}  // namespace front_test
