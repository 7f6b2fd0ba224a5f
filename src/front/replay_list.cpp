/*
 * Builds and runs the replays screen. LoadReplayList turns each file in a folder into a display
 * row, then ReplayListFrame runs once per frame: it reads keys and mouse, keeps the selection in
 * view, draws rows and buttons, and returns stay, back or watch. A row whose summary could not be
 * read carries a problem text, which draws a warning and blocks watching through CanWatch.
 * Selection and scroll live in the caller's SReplayList.
 */
#include "front/replay_list.h"

#include <allegro.h>

#include <ctime>

#include "front/sound.h"
#include "front/widgets.h"
#include "gfx/page.h"
#include "input/input_functions.h"
#include "input/mouse.h"
#include "replay/replay_folder.h"
#include "shared/assets.h"

const char* const REPLAY_LIST_EMPTY = "No replays yet: every game you play is recorded into the replays folder.";

namespace {

enum { TEXT_COLOUR = 100, NAME_COLOUR = 112, WARNING_COLOUR = 120, SELECTED_COLOUR = 128 };
constexpr int kTop = 40;       // first row
// The second text line is drawn at y+11.
constexpr int kRowHeight = 26; // two lines of text and a gap
constexpr int kBottomSpace = 50;

enum { FLAG_WATCH = 2, FLAG_BACK = 4 };
int b_watch() {
    PlaySound(GetSample(SND_CLICK), false);
    return FLAG_WATCH;
}
int b_back() {
    PlaySound(GetSample(SND_CLICK), false);
    return FLAG_BACK;
}

// On a 480-high screen this is (480-40-50)/26 = 13. The result is never below 1, so paging always
// moves.
int VisibleRows() {
    const int rows = (GetScreenH() - kTop - kBottomSpace) / kRowHeight;
    return rows > 1 ? rows : 1;
}

// Drops bytes from the end until the text plus "..." fits width pixels. It then strips trailing
// continuation bytes and the lead byte before them, so no partial character is drawn.
std::string Cut(const std::string& text, int width) {
    if (text_length(font, text.c_str()) <= width) return text;
    std::string cut = text;
    while (!cut.empty() && text_length(font, (cut + "...").c_str()) > width) cut.pop_back();
    // Never leave half of a UTF-8 character behind.
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
    if (!cut.empty() && static_cast<unsigned char>(cut.back()) >= 0xC0) cut.pop_back();
    return cut + "...";
}

// For an empty list, the first clamp sets -1 and the second sets 0. Example: 13 visible rows,
// selection 20 and top 0 give top 8.
void KeepSelectionInView(SReplayList* list) {
    const int count = static_cast<int>(list->vRows.size());
    if (list->nSelection >= count) list->nSelection = count - 1;
    if (list->nSelection < 0) list->nSelection = 0;
    if (list->nSelection < list->nTop) list->nTop = list->nSelection;
    if (list->nSelection >= list->nTop + VisibleRows()) list->nTop = list->nSelection - VisibleRows() + 1;
}

// The bounds check matters because an empty list still has selection 0.
bool CanWatch(const SReplayList& list) {
    return list.nSelection >= 0 && list.nSelection < static_cast<int>(list.vRows.size()) &&
           list.vRows[list.nSelection].sProblem.empty();
}

// The mission is cut to the room between x 180 and the right-aligned result. The second line shows
// the players, or the warning for unreadable files.
void DrawRows(const SReplayList& list, BITMAP* page, int W) {
    const int count = static_cast<int>(list.vRows.size());
    for (int i = list.nTop; i < count && i < list.nTop + VisibleRows(); i++) {
        const SReplayRow& row = list.vRows[i];
        const int y = kTop + (i - list.nTop) * kRowHeight;
        const bool selected = i == list.nSelection;
        if (selected) rect(page, 20, y - 3, W - 20, y + kRowHeight - 5, TEXT_COLOUR);
        const int colour = selected ? SELECTED_COLOUR : NAME_COLOUR;
        textout_ex(page, font, row.sDate.c_str(), 30, y, colour, -1);
        const int resultWidth = text_length(font, row.sResult.c_str());
        textout_ex(page, font, Cut(row.sMission, W - 200 - resultWidth - 60).c_str(), 180, y, colour, -1);
        textout_right_ex(page, font, row.sResult.c_str(), W - 30, y, colour, -1);
        if (row.sProblem.empty()) {
            textout_ex(page, font, Cut(row.sPlayers, W - 80).c_str(), 40, y + 11, TEXT_COLOUR, -1);
        } else {
            textout_ex(page, font, Cut("Cannot be watched: " + row.sProblem, W - 80).c_str(), 40, y + 11,
                       WARNING_COLOUR, -1);
        }
    }
}

}  // namespace

// Example: sHow "resigned" with 12 turns gives "Resigned after 12 turns". Only an ASCII first
// letter is capitalised.
std::string DescribeEnding(const SReplaySummary& summary) {
    const SReplayEnding& e = summary.ending;
    const std::string turns = std::to_string(e.nTurns) + (e.nTurns == 1 ? " turn" : " turns");
    if (e.nDecidedAtTurn >= 0)
        return std::string(e.bLocalWon ? "Won" : "Lost") + ", turn " + std::to_string(e.nDecidedAtTurn);
    std::string how = e.sHow.empty() ? "Ended" : e.sHow;
    how[0] = static_cast<char>(how[0] >= 'a' && how[0] <= 'z' ? how[0] - 'a' + 'A' : how[0]);
    return how + " after " + turns;
}

SReplayRow MakeReplayRow(const std::string& path) {
    SReplayRow row;
    row.sPath = path;
    SReplaySummary summary;
    std::string why;
    // An unreadable file shows its name after the last slash as the mission and leaves the date
    // and result empty.
    if (!ReadReplaySummary(path, &summary, &why)) {
        const size_t slash = path.find_last_of('/');
        row.sMission = slash == std::string::npos ? path : path.substr(slash + 1);
        row.sProblem = why;
        return row;
    }
    char date[32] = "";
    const std::time_t when = static_cast<std::time_t>(summary.nCreated);
    std::tm local;
    // A time that localtime_r cannot convert leaves the date empty.
    if (localtime_r(&when, &local)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
    row.sDate = date;
    row.sMission = summary.sMissionName;
    row.sResult = DescribeEnding(summary);
    // The one who recorded it first, then everyone they played against.
    row.sPlayers = summary.vPlayers[summary.nLocalPlayer];
    const char* separator = " vs ";
    for (size_t i = 0; i < summary.vPlayers.size(); i++) {
        if (static_cast<int>(i) == summary.nLocalPlayer) continue;
        row.sPlayers += separator + summary.vPlayers[i];
        separator = ", ";
    }
    return row;
}

void LoadReplayList(SReplayList* list, const std::string& folder) {
    list->vRows.clear();
    for (const std::string& path : ListReplays(folder)) list->vRows.push_back(MakeReplayRow(path));
    // Selection and scroll are reset so old indices never point past the new rows.
    list->nSelection = 0;
    list->nTop = 0;
}

EReplayListAction ReplayListFrame(SReplayList* list) {
    BITMAP* page = GetDrawPage();
    const int W = GetScreenW(), H = GetScreenH();
    const int count = static_cast<int>(list->vRows.size());
    if (IsKeyJustPressed(KEY_ESC)) return REPLAY_LIST_BACK;
    if (IsKeyJustPressed(KEY_UP)) list->nSelection--;
    if (IsKeyJustPressed(KEY_DOWN)) list->nSelection++;
    if (IsKeyJustPressed(KEY_PGUP)) list->nSelection -= VisibleRows();
    if (IsKeyJustPressed(KEY_PGDN)) list->nSelection += VisibleRows();
    if (IsMKeyJustPressed(0)) {
        int mx = 0, my = 0;
        GetMousePos(&mx, &my);
        // Row hit areas start 3 pixels above the text, matching the highlight box. Example: my 70
        // gives (70-40+3)/26 = 1, the second visible row.
        const int row = my >= kTop - 3 ? (my - kTop + 3) / kRowHeight : -1;
        if (row >= 0 && row < VisibleRows() && list->nTop + row < count && mx > 20 && mx < W - 20)
            list->nSelection = list->nTop + row;
    }
    KeepSelectionInView(list);
    // Enter is checked after clamping, so it acts on the row the keys just selected.
    if (IsKeyJustPressed(KEY_ENTER) && CanWatch(*list)) return REPLAY_LIST_WATCH;

    textout_centre_ex(page, font, "Replays", W / 2, 16, NAME_COLOUR, -1);
    if (count == 0) textout_centre_ex(page, font, REPLAY_LIST_EMPTY, W / 2, H / 2, WARNING_COLOUR, -1);
    DrawRows(*list, page, W);
    SButton buttons[3] = {
        {CanWatch(*list) ? 1 : 0, W / 2 - 150, H - 30, 100, 20, nullptr, nullptr, nullptr, b_watch, "Watch", 1},
        {1, W / 2 + 50, H - 30, 100, 20, nullptr, nullptr, nullptr, b_back, "Back", 1},
        {0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0},
    };
    // A table ends at its first inactive button: with nothing to watch, Back leads.
    const int flags = DoButtons(buttons[0].nActive ? buttons : buttons + 1);
    DrawMouse();
    if (flags & FLAG_BACK) return REPLAY_LIST_BACK;
    if ((flags & FLAG_WATCH) && CanWatch(*list)) return REPLAY_LIST_WATCH;
    return REPLAY_LIST_STAY;
}
