#include "input/input_functions.h"

#include <allegro.h>

static int g_nKeyStates[INPUT_NUM_KEYS];
static int g_nMouseStates[INPUT_NUM_BUTTONS];
static int g_nMouseX = 0;
static int g_nMouseY = 0;
static int g_nMouseDZ = 0;

// 0 up, 2 just pressed, 1 held, -1 just released. A release followed by a
// press before the next snapshot (state -1, down now) is a new press.
static int NextState(int before, bool downNow) {
    if (downNow) return before > 0 ? 1 : 2;
    return before > 0 ? -1 : 0;
}

static int KeyState(int key) {
    if (key < 0 || key >= INPUT_NUM_KEYS) return 0;
    return g_nKeyStates[key];
}

static int ButtonState(int button) {
    if (button < 0 || button >= INPUT_NUM_BUTTONS) return 0;
    return g_nMouseStates[button];
}

void UpdateInputFrom(const char* keys, int buttons, int mouseX, int mouseY, int wheelDelta) {
    g_nMouseX = mouseX;
    g_nMouseY = mouseY;
    g_nMouseDZ = wheelDelta;
    for (int i = 0; i < INPUT_NUM_BUTTONS; i++)
        g_nMouseStates[i] = NextState(g_nMouseStates[i], (buttons >> i) & 1);
    for (int k = 0; k < INPUT_NUM_KEYS; k++) g_nKeyStates[k] = NextState(g_nKeyStates[k], keys[k] != 0);
}

void UpdateInput() {
    poll_mouse();
    poll_keyboard();
    // One read of mouse_pos, so x and y come from the same moment.
    int pos = mouse_pos;
    int x = pos >> 16;
    int y = pos & 0xFFFF;
    // The wheel is re-zeroed at every snapshot: what is stored is the movement since the last one.
    int wheel = mouse_z;
    position_mouse_z(0);
    int buttons = mouse_b;
    char keys[INPUT_NUM_KEYS];
    for (int k = 0; k < INPUT_NUM_KEYS; k++) keys[k] = key[k];
    UpdateInputFrom(keys, buttons, x, y, wheel);
}

void ResetInput() {
    for (int& s : g_nKeyStates) s = 0;
    for (int& s : g_nMouseStates) s = 0;
    g_nMouseX = 0;
    g_nMouseY = 0;
    g_nMouseDZ = 0;
}

bool IsKeyJustPressed(int key) { return KeyState(key) == 2; }
bool IsKeyDown(int key) { return KeyState(key) > 0; }
bool IsKeyJustReleased(int key) { return KeyState(key) == -1; }
bool IsKeyUp(int key) { return KeyState(key) < 1; }

bool IsMKeyJustPressed(int button) { return ButtonState(button) == 2; }
bool IsMKeyDown(int button) { return ButtonState(button) > 0; }
bool IsMKeyJustReleased(int button) { return ButtonState(button) == -1; }
bool IsMKeyUp(int button) { return ButtonState(button) < 1; }

bool IsShiftDown() { return IsKeyDown(KEY_LSHIFT) || IsKeyDown(KEY_RSHIFT); }
bool IsCtrlDown() { return IsKeyDown(KEY_LCONTROL) || IsKeyDown(KEY_RCONTROL); }
bool IsAltDown() { return IsKeyDown(KEY_ALT) || IsKeyDown(KEY_ALTGR); }

void GetMousePos(int* x, int* y) {
    *x = g_nMouseX;
    *y = g_nMouseY;
}

int GetMouseDZ() { return g_nMouseDZ; }
