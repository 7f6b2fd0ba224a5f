// Once-per-frame snapshot of keyboard and mouse, with edges.
// State per key/button: 0 up, 2 just pressed, 1 held, -1 just released.
#pragma once

constexpr int INPUT_NUM_KEYS = 127;
constexpr int INPUT_NUM_BUTTONS = 3;

void UpdateInput();

bool IsKeyJustPressed(int key);
bool IsKeyDown(int key);
bool IsKeyJustReleased(int key);
bool IsKeyUp(int key);
bool IsMKeyJustPressed(int button);
bool IsMKeyDown(int button);
bool IsMKeyJustReleased(int button);
bool IsMKeyUp(int button);
bool IsShiftDown();
bool IsCtrlDown();
bool IsAltDown();
void GetMousePos(int* x, int* y);
int GetMouseDZ();

// Headless seam: feed one snapshot from given raw state instead of Allegro's
// live arrays. `keys` has INPUT_NUM_KEYS entries (non-zero = down), `buttons`
// is a bit mask like mouse_b. Applies exactly the edge rules of UpdateInput.
void UpdateInputFrom(const char* keys, int buttons, int mouseX, int mouseY, int wheelDelta);
// Back to everything up, mouse at (0, 0).
void ResetInput();
