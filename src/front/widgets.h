// Immediate-mode widgets shared by the menu and the game screen: table-driven
// push buttons and the one-line edit box. Both are handled and drawn in one
// call per frame.
#pragma once

struct BITMAP;

// One button. A screen's buttons are a static array ending with an entry
// whose nActive is 0.
struct SButton {
    int nActive;
    int nX;
    int nY;
    int nW;
    int nH;
    BITMAP* pNormal;   // may be null
    BITMAP* pHover;    // null falls back to pNormal
    BITMAP* pPressed;  // null falls back to pNormal
    int (*pCallback)();
    const char* pText;  // not owned
    int nAlign;         // 0 left, 1 centred, 2 right
};

// Label colours: the mouse elsewhere, the mouse over the button.
constexpr int BUTTON_TEXT_COLOUR = 100;
constexpr int BUTTON_HOVER_COLOUR = 120;

// Handles and draws one button. Returns the callback's result when it was
// clicked (the left button released over it), else 1.
int HandleButton(SButton* button);
// Every button up to the terminator; 1 or'ed with every result.
int DoButtons(SButton* table);

// Edit box colours: the translucent background (drawn through the caller's
// color_map), the text and the caret.
constexpr int EDIT_BOX_BACK_COLOUR = 30;
constexpr int EDIT_BOX_TEXT_COLOUR = 112;

void SetEditBoxString(const char* text);
const char* GetEditBoxString();
// One frame of the box: -1 cancelled (Escape), 1 committed (Enter), 0 still
// editing. The argument has no effect. The caller sets color_map first.
int HandleEditBox(bool unused);

// Where typed characters come from: Allegro's keyboard buffer in the game.
// There is no keyboard headless, so tests install a source of their own.
struct SKeySource {
    bool (*pKeyWaiting)();
    int (*pReadKey)();  // readkey's value: scancode << 8 | character
    void (*pClear)();
};
// Null restores the keyboard.
void SetKeySource(const SKeySource* source);
// Drops typed characters not yet taken (the caller does so when editing starts).
void ClearTypedKeys();
