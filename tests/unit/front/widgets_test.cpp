#include "front/widgets.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include "front_fixture.h"

using namespace front_test;

namespace {

int g_nCalls = 0;
int Returns16() {
    g_nCalls++;
    return 16;
}
int Returns2() { return 2; }
int Returns4() { return 4; }
int Returns0() { return 0; }

class ButtonTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        g_nCalls = 0;
    }
    SButton Button(int (*callback)(), const char* text, int align = 1) {
        return SButton{1, 100, 200, 80, 20, nullptr, nullptr, nullptr, callback, text, align};
    }
    // One frame: the snapshot, then the button handled and drawn on a clear page.
    int Frame(SButton* b, const SInput& in) {
        Feed(in);
        clear_bitmap(m_page);
        return HandleButton(b);
    }
};

TEST_F(ButtonTest, LabelColourFollowsTheMouseAndTheEdgesAreOutside) {
    SButton b = Button(Returns16, "OK");
    // The label "OK" is 16 pixels wide, centred at x 140, top at 200 + (20 - 8) / 2.
    struct Case {
        int x, y;
        int colour;
    } cases[] = {
        {140, 210, BUTTON_HOVER_COLOUR},  // inside
        {101, 201, BUTTON_HOVER_COLOUR},  // first pixel inside
        {179, 219, BUTTON_HOVER_COLOUR},  // last pixel inside
        {100, 210, BUTTON_TEXT_COLOUR},   // left edge
        {180, 210, BUTTON_TEXT_COLOUR},   // right edge
        {140, 200, BUTTON_TEXT_COLOUR},   // top edge
        {140, 220, BUTTON_TEXT_COLOUR},   // bottom edge
        {10, 10, BUTTON_TEXT_COLOUR},     // far away
    };
    for (const Case& c : cases) {
        ResetInput();
        EXPECT_EQ(Frame(&b, {{}, 0, c.x, c.y}), 1);
        EXPECT_TRUE(HasText("OK", 132, 206, c.colour)) << c.x << "," << c.y;
    }
}

TEST_F(ButtonTest, AClickIsAReleaseOverTheButtonWhereverThePressBegan) {
    SButton b = Button(Returns16, "OK");
    struct Case {
        const char* what;
        int pressX, releaseX;
        int result;
        int calls;
    } cases[] = {
        {"press and release over", 140, 140, 16, 1},
        {"press outside, release over", 10, 140, 16, 1},
        {"press over, release outside", 140, 10, 1, 0},
        {"release on the edge", 140, 100, 1, 0},
    };
    for (const Case& c : cases) {
        ResetInput();
        g_nCalls = 0;
        EXPECT_EQ(Frame(&b, {{}, 1, c.pressX, 210}), 1) << c.what;
        EXPECT_EQ(Frame(&b, {{}, 1, c.releaseX, 210}), 1) << c.what;
        EXPECT_EQ(Frame(&b, {{}, 0, c.releaseX, 210}), c.result) << c.what;
        EXPECT_EQ(Frame(&b, {{}, 0, c.releaseX, 210}), 1) << c.what << ": one release, one click";
        EXPECT_EQ(g_nCalls, c.calls) << c.what;
    }
}

TEST_F(ButtonTest, ImagesFallBackToTheNormalOne) {
    BITMAP* normal = SolidBitmap(80, 20, 11);
    BITMAP* hover = SolidBitmap(80, 20, 22);
    BITMAP* pressed = SolidBitmap(80, 20, 33);
    struct Case {
        BITMAP *hover, *pressed;
        int buttons, x;
        int colour;
    } cases[] = {
        {hover, pressed, 0, 10, 11},   {hover, pressed, 0, 140, 22},    {hover, pressed, 1, 140, 33},
        {nullptr, nullptr, 0, 140, 11}, {nullptr, nullptr, 1, 140, 11}, {hover, nullptr, 1, 140, 11},
    };
    for (const Case& c : cases) {
        ResetInput();
        SButton b{1, 100, 200, 80, 20, normal, c.hover, c.pressed, nullptr, nullptr, 1};
        Frame(&b, {{}, c.buttons, c.x, 210});
        EXPECT_EQ(Pixel(100, 200), c.colour);
        EXPECT_EQ(Pixel(179, 219), c.colour);
        EXPECT_EQ(Pixel(99, 200), 0) << "drawn at (nX, nY), its own size";
    }
    // Colour 0 of an image is transparent.
    clear_to_color(m_page, 5);
    BITMAP* hollow = SolidBitmap(80, 20, 0);
    SButton b{1, 100, 200, 80, 20, hollow, nullptr, nullptr, nullptr, nullptr, 1};
    Feed({{}, 0, 10, 10});
    HandleButton(&b);
    EXPECT_EQ(Pixel(140, 210), 5);
    destroy_bitmap(hollow);
    destroy_bitmap(normal);
    destroy_bitmap(hover);
    destroy_bitmap(pressed);
}

TEST_F(ButtonTest, LabelAlignment) {
    // "Go" is 16 by 8; the label's top is at 200 + (20 - 8) / 2 = 206.
    struct Case {
        int align;
        int x;  // expected left of the label, or -1 for none
    } cases[] = {{0, 100}, {1, 132}, {2, 164}, {3, -1}, {-1, -1}};
    for (const Case& c : cases) {
        SButton b = Button(nullptr, "Go", c.align);
        Frame(&b, {{}, 0, 10, 10});
        if (c.x < 0)
            EXPECT_EQ(CountColour(0, 0, 799, 599, BUTTON_TEXT_COLOUR), 0) << c.align;
        else
            EXPECT_TRUE(HasText("Go", c.x, 206, BUTTON_TEXT_COLOUR)) << c.align;
    }
    // An odd height: (15 - 8) / 2 truncates to 3.
    SButton b{1, 50, 440, 200, 15, nullptr, nullptr, nullptr, nullptr, "Race", 0};
    Frame(&b, {{}, 0, 10, 10});
    EXPECT_TRUE(HasText("Race", 50, 443, BUTTON_TEXT_COLOUR));
}

TEST_F(ButtonTest, AnEmptyButtonDrawsNothingButStillClicksWithACallback) {
    SButton silent = Button(nullptr, nullptr);
    SButton invisible = Button(Returns16, nullptr);
    Frame(&silent, {{}, 1, 140, 210});
    EXPECT_EQ(Frame(&silent, {{}, 0, 140, 210}), 1);
    EXPECT_EQ(Frame(&invisible, {{}, 0, 140, 210}), 1);  // button was already up
    Frame(&invisible, {{}, 1, 140, 210});
    EXPECT_EQ(Frame(&invisible, {{}, 0, 140, 210}), 16);
    EXPECT_EQ(CountColour(0, 0, 799, 599, 0), 800 * 600);
}

TEST_F(ButtonTest, DoButtonsOrsEveryResultWithOne) {
    SButton onlyEnd[] = {{0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0}};
    SButton afterEnd[] = {{0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0},
                          Button(Returns16, "Hidden")};
    // Two buttons overlap at (140, 210); the third lies elsewhere.
    SButton table[] = {Button(Returns2, "A"), Button(Returns4, "B"),
                       {1, 400, 400, 50, 50, nullptr, nullptr, nullptr, Returns16, "C", 1},
                       {0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0}};
    SButton zero[] = {Button(Returns0, "Z"), {0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0}};

    Feed({{}, 1, 140, 210});
    Feed({{}, 0, 140, 210});
    clear_bitmap(m_page);
    EXPECT_EQ(DoButtons(onlyEnd), 1);
    EXPECT_EQ(DoButtons(afterEnd), 1);
    EXPECT_EQ(CountColour(0, 0, 799, 599, 0), 800 * 600) << "nothing past the terminator is drawn";
    EXPECT_EQ(g_nCalls, 0);
    EXPECT_EQ(DoButtons(table), 1 | 2 | 4);
    EXPECT_TRUE(HasText("C", 421, 421, BUTTON_TEXT_COLOUR)) << "every button is drawn";
    EXPECT_EQ(DoButtons(zero), 1);
}

// ---------------------------------------------------------------- edit box

class EditBoxTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        CreateSubtractionMap(m_map);
        color_map = &m_map;
        // A frame without keys resets the repeat divider left by other tests.
        Frame({});
    }
    int Frame(const SInput& in) {
        Feed(in);
        clear_bitmap(m_page);
        return HandleEditBox(false);
    }
    // Sets the text as an editor opening the box would.
    void Open(const char* text) {
        SetEditBoxString(text);
        Frame({});
    }
    std::string Text() const { return GetEditBoxString(); }
    COLOR_MAP m_map;
};

TEST_F(EditBoxTest, TypingTakesOnePrintableCharacterPerFrame) {
    Open("");
    Type("ab");
    TypedKeys().push_back((KEY_Z << 8) | 'c');
    EXPECT_EQ(Frame({}), 0);
    EXPECT_EQ(Text(), "a");
    EXPECT_EQ(TypedKeys().size(), 2u) << "the rest stays queued";
    Frame({});
    Frame({});
    EXPECT_EQ(Text(), "abc");

    // Control codes, Delete's 127 and the upper half are taken but change nothing.
    for (int code : {8, 13, 27, 31, 127, 128, 200, 255, KEY_LEFT << 8}) TypedKeys().push_back(code);
    for (int i = 0; i < 9; i++) Frame({});
    EXPECT_TRUE(TypedKeys().empty());
    EXPECT_EQ(Text(), "abc");

    Type(" ~");
    Frame({});
    Frame({});
    EXPECT_EQ(Text(), "abc ~");
}

TEST_F(EditBoxTest, EscapeCancelsAtOnceAndEnterCommitsOnItsPress) {
    Open("Player");
    clear_to_color(m_page, 50);
    Feed({{KEY_ESC}});
    EXPECT_EQ(HandleEditBox(false), -1);
    EXPECT_EQ(CountColour(0, 0, 799, 599, 50), 800 * 600) << "nothing is drawn when cancelling";
    EXPECT_EQ(Frame({{KEY_ESC}}), -1) << "held Escape still cancels";

    Open("Player");
    Type("s");
    EXPECT_EQ(Frame({{KEY_ENTER}}), 1);
    EXPECT_EQ(Text(), "Players") << "the character of the same frame is taken first";
    EXPECT_EQ(Frame({{KEY_ENTER}}), 0) << "a held Enter is no new press";
}

TEST_F(EditBoxTest, HeldEditingKeysRepeatEveryFifthFrame) {
    // Frames 1, 6 and 11 of a held Backspace act: 6 letters become 3.
    Open("Player");
    const char* expected[] = {"Playe", "Playe", "Playe", "Playe", "Playe", "Play",
                              "Play",  "Play",  "Play",  "Play",  "Pla"};
    for (const char* text : expected) {
        Frame({{KEY_BACKSPACE}});
        EXPECT_EQ(Text(), text);
    }
    // Releasing resets the divider: the next press acts at once.
    Frame({});
    Frame({{KEY_BACKSPACE}});
    EXPECT_EQ(Text(), "Pl");
    Frame({});

    // Left twice, then Delete removes the character after the caret and
    // typing goes in at the caret.
    Open("abcd");
    Frame({{KEY_LEFT}});
    Frame({});
    Frame({{KEY_LEFT}});
    Frame({});
    Frame({{KEY_DEL}});
    Frame({});
    EXPECT_EQ(Text(), "abd");
    Type("X");
    Frame({});
    EXPECT_EQ(Text(), "abXd");
    Frame({{KEY_RIGHT}});
    Frame({});
    Type("Y");
    Frame({});
    EXPECT_EQ(Text(), "abXdY");
}

TEST_F(EditBoxTest, TheCaretStaysWithinTheText) {
    Open("ab");
    for (int i = 0; i < 3; i++) {
        Frame({{KEY_RIGHT}});
        Frame({});
    }
    Frame({{KEY_DEL}});
    Frame({});
    EXPECT_EQ(Text(), "ab") << "Delete at the end removes nothing";
    for (int i = 0; i < 4; i++) {
        Frame({{KEY_LEFT}});
        Frame({});
    }
    Frame({{KEY_BACKSPACE}});
    Frame({});
    EXPECT_EQ(Text(), "ab") << "Backspace at the start removes nothing";
    Type("<");
    Frame({});
    EXPECT_EQ(Text(), "<ab");
}

TEST_F(EditBoxTest, UpTradesTheTextWithThePreviousOne) {
    SetEditBoxString("Alice");
    SetEditBoxString("Bob");
    Frame({});
    Frame({{KEY_UP}});
    EXPECT_EQ(Text(), "Alice");
    Frame({{KEY_UP}});
    EXPECT_EQ(Text(), "Alice") << "held Up acts once";
    Frame({});
    Frame({{KEY_UP}});
    EXPECT_EQ(Text(), "Bob");
    Type("!");
    Frame({});
    EXPECT_EQ(Text(), "Bob!") << "the caret went to the end";
}

TEST_F(EditBoxTest, DrawsACentredBoxWithTextAndCaret) {
    // "Name" is 32 pixels wide: the box spans x 374..426, y 292..308 on an
    // 800 by 600 screen; the text's top is at 296.
    struct Case {
        int left;       // caret moves to the left before drawing
        int caretX;     // 0 - 16 + 400 at the start, 32 - 16 + 400 at the end
    } cases[] = {{0, 416}, {4, 384}, {1, 408}};
    for (const Case& c : cases) {
        Open("Name");
        for (int i = 0; i < c.left; i++) {
            Frame({{KEY_LEFT}});
            Frame({});
        }
        Feed({});
        clear_to_color(m_page, 50);
        EXPECT_EQ(HandleEditBox(false), 0);
        // The background darkens what lies beneath by 30.
        EXPECT_EQ(Pixel(374, 292), 20);
        EXPECT_EQ(Pixel(426, 308), 20);
        EXPECT_EQ(Pixel(373, 292), 50);
        EXPECT_EQ(Pixel(427, 308), 50);
        EXPECT_EQ(Pixel(374, 291), 50);
        EXPECT_EQ(Pixel(426, 309), 50);
        // A caret inside the text crosses its glyphs; at the end it does not.
        if (c.left == 0) {
            EXPECT_TRUE(HasText("Name", 384, 296, EDIT_BOX_TEXT_COLOUR));
        }
        // The caret runs from 296 to 304, one row below the glyphs.
        EXPECT_EQ(Pixel(c.caretX, 304), EDIT_BOX_TEXT_COLOUR) << c.left;
        EXPECT_EQ(Pixel(c.caretX, 295), 20) << c.left;
        EXPECT_EQ(CountColour(374, 304, 426, 304, EDIT_BOX_TEXT_COLOUR), 1) << c.left;
    }
}

TEST_F(EditBoxTest, AnAmpersandDoesNotShiftTheCaretOffTheText) {
    Open("A&B");  // 24 pixels wide as drawn
    Feed({});
    HandleEditBox(false);
    EXPECT_TRUE(HasText("A&B", 388, 296, EDIT_BOX_TEXT_COLOUR));
    EXPECT_EQ(Pixel(24 - 12 + 400, 304), EDIT_BOX_TEXT_COLOUR);
}

TEST_F(EditBoxTest, TheBoxWidensWithItsText) {
    std::string longName(150, 'w');  // 1200 pixels: wider than the screen
    Open(longName.c_str());
    Feed({});
    clear_to_color(m_page, 50);
    EXPECT_EQ(HandleEditBox(false), 0);
    EXPECT_EQ(Text(), longName);
    EXPECT_EQ(Pixel(0, 292), 20);
    EXPECT_EQ(Pixel(799, 308), 20);
}

}  // namespace
