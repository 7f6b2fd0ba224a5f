#include "front/widgets.h"

#include <allegro.h>

#include <string>

#include "gfx/page.h"
#include "input/input_functions.h"

// ---------------------------------------------------------------- buttons

static bool IsMouseOver(const SButton* b) {
    int mx, my;
    GetMousePos(&mx, &my);
    // Strict on all four sides: the mouse on the edge is not over the button.
    return b->nX < mx && mx < b->nX + b->nW && b->nY < my && my < b->nY + b->nH;
}

static void DrawButtonLabel(BITMAP* page, const SButton* b, int colour) {
    int y = b->nY + (b->nH - text_height(font)) / 2;
    switch (b->nAlign) {
        case 0: textout_ex(page, font, b->pText, b->nX, y, colour, -1); break;
        case 1: textout_centre_ex(page, font, b->pText, b->nX + b->nW / 2, y, colour, -1); break;
        case 2: textout_right_ex(page, font, b->pText, b->nX + b->nW, y, colour, -1); break;
        default: break;
    }
}

int HandleButton(SButton* button) {
    bool over = IsMouseOver(button);
    BITMAP* image = over ? (IsMKeyDown(0) ? button->pPressed : button->pHover) : button->pNormal;
    if (!image) image = button->pNormal;

    BITMAP* page = GetDrawPage();
    if (image) draw_sprite(page, image, button->nX, button->nY);
    if (button->pText) DrawButtonLabel(page, button, over ? BUTTON_HOVER_COLOUR : BUTTON_TEXT_COLOUR);

    // A click is a release over the button, wherever the press began. The
    // callback runs after drawing: it may change the table's labels.
    if (over && IsMKeyJustReleased(0) && button->pCallback) return button->pCallback();
    return 1;
}

int DoButtons(SButton* table) {
    int flags = 1;
    for (SButton* b = table; b->nActive; ++b) flags |= HandleButton(b);
    return flags;
}

// ---------------------------------------------------------------- typed keys

static bool KeyboardWaiting() { return keypressed() != 0; }
static int KeyboardRead() { return readkey(); }
static void KeyboardClear() { clear_keybuf(); }

static const SKeySource g_KeyboardSource = {KeyboardWaiting, KeyboardRead, KeyboardClear};
static const SKeySource* g_pKeySource = &g_KeyboardSource;

void SetKeySource(const SKeySource* source) { g_pKeySource = source ? source : &g_KeyboardSource; }
void ClearTypedKeys() { g_pKeySource->pClear(); }

// ---------------------------------------------------------------- edit box

static std::string g_sEditBoxString;
static std::string g_sEditBoxStringPrev;
static int g_nCursor_pos = 0;

void SetEditBoxString(const char* text) {
    // Copy first: `text` may point into the string being replaced (Up recall).
    std::string next = text ? text : "";
    g_sEditBoxStringPrev = g_sEditBoxString;
    g_sEditBoxString = next;
    g_nCursor_pos = static_cast<int>(g_sEditBoxString.size());
}

const char* GetEditBoxString() { return g_sEditBoxString.c_str(); }

static void TakeTypedCharacter() {
    if (!g_pKeySource->pKeyWaiting()) return;
    signed char c = static_cast<signed char>(g_pKeySource->pReadKey() & 0xFF);
    // Printable ASCII only. Control codes and the upper half (negative as a
    // signed char) are dropped, and so is 127: the Delete key types it.
    if (c > 31 && c != 127) {
        g_sEditBoxString.insert(static_cast<size_t>(g_nCursor_pos), 1, static_cast<char>(c));
        g_nCursor_pos++;
    }
}

static void DrawEditBox() {
    BITMAP* page = GetDrawPage();
    int sw = GetScreenW();
    int sh = GetScreenH();
    const char* text = g_sEditBoxString.c_str();
    // text_length, not gui_strlen: gui_strlen hides '&' (a GUI hot-key
    // marker), which would put the caret off the glyphs textout draws.
    int w = text_length(font, text);
    int h2 = text_height(font) / 2;

    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    rectfill(page, (sw - (w + 20)) / 2, sh / 2 - 8, (sw + w + 20) / 2, sh / 2 + 8, EDIT_BOX_BACK_COLOUR);
    solid_mode();

    std::string beforeCaret = g_sEditBoxString.substr(0, static_cast<size_t>(g_nCursor_pos));
    int caretX = text_length(font, beforeCaret.c_str()) - w / 2 + sw / 2;
    vline(page, caretX, sh / 2 - h2, sh / 2 + h2, EDIT_BOX_TEXT_COLOUR);
    textout_centre_ex(page, font, text, sw / 2, sh / 2 - h2, EDIT_BOX_TEXT_COLOUR, -1);
}

int HandleEditBox(bool) {
    // Held editing keys act in their first frame and then every fifth one;
    // releasing them resets the divider.
    static int count = 0;

    TakeTypedCharacter();
    if (IsKeyDown(KEY_ESC)) return -1;
    if (IsKeyJustPressed(KEY_ENTER)) return 1;

    bool repeating = false;
    if (IsKeyDown(KEY_BACKSPACE)) {
        repeating = true;
        if (count == 0 && g_nCursor_pos > 0) {
            g_sEditBoxString.erase(static_cast<size_t>(g_nCursor_pos - 1), 1);
            g_nCursor_pos--;
        }
    }
    if (IsKeyDown(KEY_DEL)) {
        repeating = true;
        if (count == 0 && g_nCursor_pos < static_cast<int>(g_sEditBoxString.size()))
            g_sEditBoxString.erase(static_cast<size_t>(g_nCursor_pos), 1);
    }
    if (IsKeyDown(KEY_LEFT)) {
        repeating = true;
        if (count == 0) g_nCursor_pos--;
    }
    if (IsKeyJustPressed(KEY_UP)) SetEditBoxString(g_sEditBoxStringPrev.c_str());
    if (IsKeyDown(KEY_RIGHT)) {
        repeating = true;
        if (count == 0) g_nCursor_pos++;
    }

    int length = static_cast<int>(g_sEditBoxString.size());
    if (g_nCursor_pos < 0) g_nCursor_pos = 0;
    if (g_nCursor_pos > length) g_nCursor_pos = length;

    count = repeating ? (count + 1) % 5 : 0;

    DrawEditBox();
    return 0;
}
