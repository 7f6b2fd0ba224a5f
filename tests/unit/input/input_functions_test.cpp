/*
 * Tests the per-frame input snapshot. Each UpdateInputFrom call replaces the current key and
 * button state, and so does each UpdateInput call, which reads Allegro's live key, mouse_b and
 * mouse_pos. The queries then compare the current snapshot with the one before it to report
 * presses, holds and releases. ResetInput clears both snapshots, so the fixture calls it before
 * and after every test to keep state from leaking between tests. Mouse position and wheel are read
 * from the latest snapshot alone.
 */
#include "input/input_functions.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Fixture whose Frame helper stands in for one game frame of input.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { ResetInput(); }
    void TearDown() override { ResetInput(); }

    // One snapshot with exactly the listed keys down.
    void Frame(std::vector<int> down, int buttons = 0, int x = 0, int y = 0, int wheel = 0) {
        // Zero-initialised, so every key not listed is up; each listed code has to lie in
        // 0..INPUT_NUM_KEYS-1 to index the array.
        char keys[INPUT_NUM_KEYS] = {};
        for (int k : down) keys[k] = 1;
        UpdateInputFrom(keys, buttons, x, y, wheel);
    }
};

// Folds the four key queries into one number so a test can compare whole sequences: 2 just
// pressed, 1 held, -1 just released, 0 up. Just-pressed is checked first because a freshly pressed
// key also reads as down.
int KeyStateOf(int k) {
    if (IsKeyJustPressed(k)) return 2;
    if (IsKeyJustReleased(k)) return -1;
    return IsKeyDown(k) ? 1 : 0;
}

// Same numbering as KeyStateOf, for mouse buttons.
int ButtonStateOf(int b) {
    if (IsMKeyJustPressed(b)) return 2;
    if (IsMKeyJustReleased(b)) return -1;
    return IsMKeyDown(b) ? 1 : 0;
}

TEST_F(InputTest, KeyHeldThreeFramesThenReleased) {
    std::vector<std::vector<int>> frames = {{KEY_A}, {KEY_A}, {KEY_A}, {}, {}};
    // Traced: in frame 0 A goes down (2), in frames 1 and 2 it stays down (1), in frame 3 it is up
    // after being down (-1), and in frame 4 it is up in both snapshots (0). KEY_B is never listed,
    // so it reads 0 in every frame.
    std::vector<int> expected = {2, 1, 1, -1, 0};
    for (size_t i = 0; i < frames.size(); i++) {
        Frame(frames[i]);
        EXPECT_EQ(KeyStateOf(KEY_A), expected[i]) << "frame " << i;
        EXPECT_EQ(KeyStateOf(KEY_B), 0) << "frame " << i;
    }
}

TEST_F(InputTest, QueriesAgreeOnEveryState) {
    Frame({KEY_SPACE});
    EXPECT_TRUE(IsKeyJustPressed(KEY_SPACE));
    EXPECT_TRUE(IsKeyDown(KEY_SPACE));
    EXPECT_FALSE(IsKeyJustReleased(KEY_SPACE));
    EXPECT_FALSE(IsKeyUp(KEY_SPACE));
    Frame({KEY_SPACE});
    EXPECT_FALSE(IsKeyJustPressed(KEY_SPACE));
    EXPECT_TRUE(IsKeyDown(KEY_SPACE));
    EXPECT_FALSE(IsKeyUp(KEY_SPACE));
    Frame({});
    EXPECT_TRUE(IsKeyJustReleased(KEY_SPACE));
    EXPECT_FALSE(IsKeyDown(KEY_SPACE));
    EXPECT_TRUE(IsKeyUp(KEY_SPACE));
    Frame({});
    EXPECT_FALSE(IsKeyJustReleased(KEY_SPACE));
    EXPECT_TRUE(IsKeyUp(KEY_SPACE));
}

// Only the previous snapshot counts, so a single frame up between two downs is enough to make the
// second down a fresh press.
TEST_F(InputTest, PressRightAfterReleaseIsNewPress) {
    Frame({KEY_ENTER});
    Frame({});
    Frame({KEY_ENTER});
    EXPECT_EQ(KeyStateOf(KEY_ENTER), 2);
}

TEST_F(InputTest, EdgeKeysOfTheRangeAreTracked) {
    Frame({0, INPUT_NUM_KEYS - 1});
    EXPECT_TRUE(IsKeyJustPressed(0));
    EXPECT_TRUE(IsKeyJustPressed(INPUT_NUM_KEYS - 1));
    // Codes outside the table read as up rather than reading past it.
    EXPECT_TRUE(IsKeyUp(INPUT_NUM_KEYS));
    EXPECT_TRUE(IsKeyUp(-1));
    // Mouse button numbers are bounded by INPUT_NUM_BUTTONS in the same way.
    EXPECT_TRUE(IsMKeyUp(INPUT_NUM_BUTTONS));
}

TEST_F(InputTest, MouseButtonsFollowTheirBits) {
    // buttons is a bit mask with bit n for button n. Here 1|4 presses buttons 0 and 2 and leaves 1
    // up; next, 2|4 releases 0, presses 1 and keeps 2 held; last, 0 releases 1 and 2, while 0 was
    // already up.
    Frame({}, 1 | 4);
    EXPECT_EQ(ButtonStateOf(0), 2);
    EXPECT_EQ(ButtonStateOf(1), 0);
    EXPECT_EQ(ButtonStateOf(2), 2);
    Frame({}, 2 | 4);
    EXPECT_EQ(ButtonStateOf(0), -1);
    EXPECT_EQ(ButtonStateOf(1), 2);
    EXPECT_EQ(ButtonStateOf(2), 1);
    Frame({}, 0);
    EXPECT_EQ(ButtonStateOf(0), 0);
    EXPECT_EQ(ButtonStateOf(1), -1);
    EXPECT_EQ(ButtonStateOf(2), -1);
}

TEST_F(InputTest, ModifiersAcceptEitherKey) {
    struct Case {
        int key;
        bool shift, ctrl, alt;
    } cases[] = {
        {KEY_LSHIFT, true, false, false},   {KEY_RSHIFT, true, false, false},
        {KEY_LCONTROL, false, true, false}, {KEY_RCONTROL, false, true, false},
        {KEY_ALT, false, false, true},      {KEY_ALTGR, false, false, true},
        {KEY_A, false, false, false},
    };
    for (const Case& c : cases) {
        // Reset between cases so the previous case's key can't show as held or just released.
        ResetInput();
        Frame({c.key});
        EXPECT_EQ(IsShiftDown(), c.shift) << c.key;
        EXPECT_EQ(IsCtrlDown(), c.ctrl) << c.key;
        EXPECT_EQ(IsAltDown(), c.alt) << c.key;
        Frame({c.key});  // still down while held
        EXPECT_EQ(IsShiftDown(), c.shift) << c.key;
    }
}

TEST_F(InputTest, MousePositionAndWheelAreThoseOfTheLastSnapshot) {
    Frame({}, 0, 123, 456, 2);
    int x = -1, y = -1;
    GetMousePos(&x, &y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 456);
    EXPECT_EQ(GetMouseDZ(), 2);
    // The wheel is the value given with each snapshot, not a running sum: passing 0 after 2 reads
    // 0.
    Frame({}, 0, 123, 456, 0);
    EXPECT_EQ(GetMouseDZ(), 0);
    Frame({}, 0, 0, 0, -2);
    EXPECT_EQ(GetMouseDZ(), -2);
    GetMousePos(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(InputTest, ResetLetsGoOfEverything) {
    // Mask 7 holds buttons 0, 1 and 2 down.
    Frame({KEY_A}, 7, 10, 20, 3);
    ResetInput();
    EXPECT_TRUE(IsKeyUp(KEY_A));
    // After a reset there is no previous snapshot with A down, so no release is reported.
    EXPECT_FALSE(IsKeyJustReleased(KEY_A));
    EXPECT_TRUE(IsMKeyUp(0));
    int x = -1, y = -1;
    GetMousePos(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(GetMouseDZ(), 0);
}

// UpdateInput reads Allegro's live arrays; with no drivers installed the
// polls do nothing, so the arrays can be set by hand.
TEST_F(InputTest, LiveSnapshotDecodesAllegroState) {
    // Allegro's globals are written directly and restored right after the first UpdateInput, so
    // the second UpdateInput sees everything released and the next test starts from zeros.
    key[KEY_F5] = 1;
    mouse_b = 2;
    // Allegro packs x into the upper 16 bits of mouse_pos and y into the lower 16, giving (640,
    // 470).
    mouse_pos = (640 << 16) | 470;
    UpdateInput();
    key[KEY_F5] = 0;
    mouse_b = 0;
    mouse_pos = 0;
    EXPECT_TRUE(IsKeyJustPressed(KEY_F5));
    EXPECT_TRUE(IsMKeyJustPressed(1));
    EXPECT_TRUE(IsMKeyUp(0));
    int x = 0, y = 0;
    GetMousePos(&x, &y);
    EXPECT_EQ(x, 640);
    EXPECT_EQ(y, 470);
    UpdateInput();
    EXPECT_TRUE(IsKeyJustReleased(KEY_F5));
    EXPECT_TRUE(IsMKeyJustReleased(1));
}

}  // namespace
