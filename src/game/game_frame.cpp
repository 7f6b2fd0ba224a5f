// One frame of a game in a window, short of showing it: the game's keys,
// the phase logic, the human's orders, and the whole picture with the
// buttons, the chat line, the end screen, the help and the score table.
#include "game/game_frame.h"

#include <allegro.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "front/sound.h"
#include "front/widgets.h"
#include "game/auto_end.h"
#include "game/chat.h"
#include "game/damage_marks.h"
#include "game/minimap.h"
#include "game/order_input.h"
#include "game/order_notes.h"
#include "game/panel.h"
#include "game/player_aids.h"
#include "game/world_view.h"
#include "gfx/layer_blend.h"
#include "gfx/page.h"
#include "input/input_functions.h"
#include "input/mouse.h"
#include "net/lockstep.h"
#include "shared/assets.h"
#include "sim/planet.h"

namespace {

// Each flag is its own bit, so the buttons clicked in one frame can be tested one by one with &.
// During the action phase, ApplyButtons counts any value other than 1 as a click.
enum ButtonFlag { FLAG_GENERATOR = 2, FLAG_SHIELD = 4, FLAG_GRID = 8, FLAG_VIEW = 16, FLAG_END_TURN = 32, FLAG_QUIT = 64 };

// Every button callback and the F2, F3, Tab and end-screen Esc keys go through this, so they all
// give the same click sound.
void Click() { PlaySound(GetSample(SND_CLICK), false); }

// Each callback plays the click and returns only its own bit. LayOutGameButtons pairs each
// callback with its label and box.
int b_gn() { Click(); return FLAG_GENERATOR; }
int b_sh() { Click(); return FLAG_SHIELD; }
int b_gr() { Click(); return FLAG_GRID; }
int b_vw() { Click(); return FLAG_VIEW; }
int b_et() { Click(); return FLAG_END_TURN; }
int b_me() { Click(); return FLAG_QUIT; }

// The first six entries are the buttons laid out against the screen. LayOutGameButtons resets the
// seventh to a default SButton each time it runs.
SButton g_GameButtons[7];

}  // namespace

// Positions are counted from the screen's right and bottom edges. For example, at 800x600 the four
// small buttons stand at x 700, 720, 740 and 760 along the top, End Turn spans x 300 to 500 at y
// 570, and Quit sits at x 720, y 585.
void LayOutGameButtons(int W, int H) {
    struct Layout {
        int x, y, w, h;
        const char* text;
        int (*callback)();
    } layout[6] = {
        {W - 100, 0, 20, 15, "+G", b_gn},        {W - 80, 0, 20, 15, "+S", b_sh},
        {W - 60, 0, 20, 15, "#", b_gr},          {W - 40, 0, 20, 15, "V", b_vw},
        {W / 2 - 100, H - 30, 200, 30, "End Turn", b_et}, {W - 80, H - 15, 80, 15, "Quit", b_me},
    };
    // Each button is reset to a default SButton before it is filled in, so no state from an
    // earlier layout survives a new one.
    for (int i = 0; i < 6; i++) {
        SButton& b = g_GameButtons[i];
        b = SButton();
        b.nActive = 1;
        b.nX = layout[i].x;
        b.nY = layout[i].y;
        b.nW = layout[i].w;
        b.nH = layout[i].h;
        b.pCallback = layout[i].callback;
        b.pText = layout[i].text;
        b.nAlign = 1;
    }
    g_GameButtons[6] = SButton();
}

namespace {

}  // namespace

// Each held arrow moves the view 5 pixels per frame, with no clamping here; GameFrame calls
// ClampView after every view change. F2 steps nViewMode through 0, 1 and 2, which DrawBackground
// draws as space, subspace and the two blended.
void HandleViewKeys(SGameState& game, bool scrollRight) {
    if (IsKeyDown(KEY_RIGHT) && scrollRight) game.nViewX += 5;
    if (IsKeyDown(KEY_LEFT)) game.nViewX -= 5;
    if (IsKeyDown(KEY_DOWN)) game.nViewY += 5;
    if (IsKeyDown(KEY_UP)) game.nViewY -= 5;
    if (IsKeyJustPressed(KEY_F2)) {
        Click();
        game.nViewMode = (game.nViewMode + 1) % 3;
    }
    if (IsKeyJustPressed(KEY_F3)) {
        Click();
        game.bHideGrid = !game.bHideGrid;
    }
    // g_nChatSize indexes the four entries of nChatLines ({10, 5, 2, 0} by default), so the modulo
    // keeps it in range.
    if (IsKeyJustPressed(KEY_F9)) g_nChatSize = (g_nChatSize + 1) % 4;
}

namespace {

// = and - scroll the chat by one line, and ClampChatScroll pulls the result back into the buffer's
// range.
void HandleGameKeys(SGameState& game) {
    if (IsKeyJustPressed(KEY_EQUALS)) {
        game.nChatScroll++;
        ClampChatScroll(&game);
    }
    if (IsKeyJustPressed(KEY_MINUS)) {
        game.nChatScroll--;
        ClampChatScroll(&game);
    }
    HandleViewKeys(game, true);
    // Tab only marks the local planet ready; AllLivingReady or the network session starts the turn
    // later in the same GameFrame.
    if (IsKeyJustPressed(KEY_TAB) && !game.bActionPhase) {
        Click();
        game.vPlanets[game.nLocalPlayer].bReady = true;
    }
    if (IsKeyJustPressed(KEY_ENTER)) {
        // This Enter must not also confirm the line it opens.
        UpdateInput();
        ClearTypedKeys();
        SetEditBoxString("");
        // While bTyping is set, GameFrame skips every key and order handler, and DrawFrame calls
        // CloseChatLine each frame until the edit box finishes.
        game.bTyping = true;
    }
}

// The aids' keys: M the minimap, Home the view on the local planet, A
// auto-end.
void HandleAidKeys(SGameState& game) {
    if (IsKeyJustPressed(KEY_M)) game.aids.bMinimap = !game.aids.bMinimap;
    if (IsKeyJustPressed(KEY_HOME)) CentreViewOnLocal(&game, GetScreenW(), GetScreenH());
    if (IsKeyJustPressed(KEY_A)) ToggleAutoEnd(&game);
}

// Any key but auto-end's own went down this frame: the player is back.
bool AnyOtherKeyPressed() {
    // Key codes are scanned from 1 up. A is skipped so that switching auto-end itself does not
    // count as the player coming back.
    for (int k = 1; k < INPUT_NUM_KEYS; k++)
        if (k != KEY_A && IsKeyJustPressed(k)) return true;
    return false;
}

// A move order's path cut short by energy is told once, as the left button
// that gave it comes up.
void NoteMoveOrder(SGameState& game) {
    // Screen positions are turned into world positions by adding the view. For example, with the
    // view at (200,100) and the pointer at (50,40), an asked move of (250,140) matches and sets
    // bMoveAsked. On the release that follows, the flag is cleared, so NoteShortMove runs once per
    // order.
    int askedX = 0, askedY = 0, mx = 0, my = 0;
    GetAskedMove(&askedX, &askedY);
    GetMousePos(&mx, &my);
    if (IsMKeyDown(0) && askedX == mx + game.nViewX && askedY == my + game.nViewY) game.aids.bMoveAsked = true;
    if (IsMKeyJustReleased(0) && game.aids.bMoveAsked) {
        game.aids.bMoveAsked = false;
        NoteShortMove(game.vPlanets[game.nLocalPlayer], askedX, askedY);
    }
}

// Holding F1 for the help hides the minimap, even when it is switched on.
bool MinimapShown(const SGameState& game) { return PlayerAidsOn() && game.aids.bMinimap && !IsKeyDown(KEY_F1); }

void DrawBackground(SGameState& game, BITMAP* page, int W, int H) {
    // color_map is an Allegro global, so it must point at the subspace map before the blended draw
    // in mode 2.
    if (game.nViewMode == 1) {
        blit(game.pSubspace, page, game.nViewX, game.nViewY, 0, 0, W, H);
        return;
    }
    if (game.nViewMode == 2) {
        // Space under subspace through the subspace map, in one pass.
        color_map = &game.subspaceMap;
        DrawBlendedLayers(page, game.pSpace, game.pSubspace, game.nViewX, game.nViewY, game.subspaceMap);
        return;
    }
    blit(game.pSpace, page, game.nViewX, game.nViewY, 0, 0, W, H);
}

// In a network game an order is final once it has gone to the host.
bool OrderSent(const SGameState& game) { return game.pNet && game.vPlanets[game.nLocalPlayer].bReady; }

// DrawScores is given a limit of H/2 - 15 - 5, so on the end screen the score table stops 5 pixels
// above this panel.
constexpr int END_PANEL_TOP = 15;  // above the screen's middle

// The panel is 340 pixels wide, reaching from 15 above the middle to 40 below it. It is drawn in
// translucent mode through the current color_map, and solid_mode restores normal drawing for the
// text.
void DrawEndPanel(const SGameState& game, BITMAP* page, int W, int H) {
    int cx = W / 2;
    int cy = H / 2;
    int t = text_height(font) / 2;
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    rectfill(page, cx - 170, cy - END_PANEL_TOP, cx + 170, cy + 40, COL_PANEL);
    solid_mode();
    const char* verdict = LocalPlayerWon(game) ? "You Have Won!" : "You Have Lost...";
    textout_centre_ex(page, font, verdict, cx, cy - t, COL_TEXT, -1);
    // A network game cannot be restarted alone: Esc leaves it.
    const char* keys = game.pNet ? "Press Esc to leave the game..." : "Press Esc to Quit, or R to Restart...";
    textout_centre_ex(page, font, keys, cx, cy + 5 * t, COL_TEXT, -1);
}

// Applies the in-game buttons clicked this frame; false when Quit was clicked.
bool ApplyButtons(SGameState& game, int flags) {
    // During an action phase no click takes effect, Quit included, because true is returned. With
    // the aids on, a real click only gets a note asking the player to wait.
    if (game.bActionPhase) {
        if (PlayerAidsOn() && flags != 1) NoteButtonsWait();
        return true;
    }
    SPlanet* local = &game.vPlanets[game.nLocalPlayer];
    // Once a network order has been sent, the generator and shield buttons no longer change it.
    // The grid, view and End Turn buttons still act.
    if ((flags & FLAG_GENERATOR) && !OrderSent(game)) SetGeneratorState(local);
    if ((flags & FLAG_SHIELD) && !OrderSent(game)) SetShieldState(local);
    if (flags & FLAG_GRID) game.bHideGrid = !game.bHideGrid;
    if (flags & FLAG_VIEW) game.nViewMode = (game.nViewMode + 1) % 3;
    if (flags & FLAG_END_TURN) local->bReady = true;
    return !(flags & FLAG_QUIT);
}

// HandleEditBox returns 0 while the line is still being edited, and any other value closes the
// line. Only a result of 1 with text is said. In a network game NetSay sends it; otherwise
// SayInGame shows it with the planet's name and adds it to the next turn record.
void CloseChatLine(SGameState& game) {
    color_map = &game.subtractionMap;
    int result = HandleEditBox(false);
    if (result == 0) return;
    game.bTyping = false;
    std::string text = GetEditBoxString();
    if (result == 1 && !text.empty()) {
        if (game.pNet)
            NetSay(game.pNet, &game, text);
        else
            SayInGame(&game, game.vPlanets[game.nLocalPlayer].sName + ": " + text);
    }
}

}  // namespace

// The layers are drawn in order, each over the ones before: background, grid and planets; then
// names, waves, bombs and NPCs through the inverse map; then particles through the addition map.
void DrawGameWorld(SGameState& game) {
    BITMAP* page = GetDrawPage();
    DrawBackground(game, page, GetScreenW(), GetScreenH());
    if (!game.bHideGrid) DrawGrid(game.nViewX, game.nViewY);
    DrawPlanets(&game.vPlanets, game.nLocalPlayer, game.nViewX, game.nViewY);
    color_map = &game.inverseMap;
    DrawPlanetNames(&game.vPlanets, game.nLocalPlayer, game.nViewX, game.nViewY);
    DrawWaves(&game.lWaves, game.nViewX, game.nViewY);
    DrawBombs(&game.lBombs, game.nViewX, game.nViewY);
    DrawNPCs(&game.lNPCs, game.nViewX, game.nViewY);
    color_map = &game.additionMap;
    DrawParticles(&game.lParticles, game.nViewX, game.nViewY);
    color_map = &game.subtractionMap;
}

namespace {

// What the aids draw over the world: shield bars, damage numbers, and the
// edge markers (clear of the chat's lines and the minimap).
void DrawAidsOverWorld(SGameState& game, int W, int H) {
    DrawShieldBars(game.vPlanets, game.nViewX, game.nViewY);
    DrawDamageNumbers(game.aids, game.vPlanets, game.nViewX, game.nViewY);
    // The shield bars and damage numbers stay under the help, but the edge markers are left out
    // while F1 is held.
    if (IsKeyDown(KEY_F1)) return;
    int chat[4];
    // The chat box depends on the current chat size and scroll, so the edge markers move as the
    // chat grows or scrolls.
    GetChatArea(game.nChatLines[g_nChatSize], game.nChatScroll, chat);
    std::vector<SBox> avoid = {{chat[0], chat[1], chat[2], chat[3]}};
    if (MinimapShown(game)) avoid.push_back(MinimapBox(W));
    DrawEdgeMarkers(game.vPlanets, game.nLocalPlayer, game.nViewX, game.nViewY, W, H, avoid);
}

// enemies is the count of living planets minus one, passed on to DrawGUI. FRAME_LEAVE comes from
// Quit, from Esc on the end screen, or from R on a local end screen.
EFrameResult DrawFrame(SGameState& game, int enemies) {
    BITMAP* page = GetDrawPage();
    int W = GetScreenW();
    int H = GetScreenH();
    DrawGameWorld(game);
    const bool aids = PlayerAidsOn();
    if (aids) DrawAidsOverWorld(game, W, H);

    if (!IsKeyDown(KEY_F1)) DrawChat(game.nChatLines[g_nChatSize], game.nChatScroll);
    if (MinimapShown(game)) DrawMinimap(game, W, H);
    SPlanet* local = &game.vPlanets[game.nLocalPlayer];
    // The GUI and buttons are only drawn and handled until the game is over, so ApplyButtons never
    // runs on the end screen.
    if (!game.bGameOver) {
        DrawGUI(local, game.nGameTime, enemies, aids && game.aids.bAutoEnd);
        int flags = DoButtons(g_GameButtons);
        if (!ApplyButtons(game, flags)) return FRAME_LEAVE;
    }
    // The mouse pointer is hidden while the chat line is open.
    if (!game.bTyping) DrawMouse();
    if (game.bTyping) CloseChatLine(game);
    if (game.bGameOver) {
        if (IsKeyJustPressed(KEY_ESC)) {
            Click();
            return FRAME_LEAVE;
        }
        // R only works in a local game: it sets bRestart and then leaves the frame.
        if (IsKeyJustPressed(KEY_R) && !game.pNet) {
            game.bRestart = 1;
            return FRAME_LEAVE;
        }
    }
    // This message only shows in network games, because OrderSent needs pNet, and only after the
    // local order has gone to the host.
    if (!game.bGameOver && !game.bActionPhase && OrderSent(game))
        textout_centre_ex(page, font, "Waiting for the other players...", W / 2, H - 45, COL_TEXT, -1);
    if (IsKeyDown(KEY_F1) && !game.bGameOver) DrawHelp(local, game.nViewX, game.nViewY);
    // On the end screen the score table stands above the end panel, which
    // comes last: held F10 never hides the verdict.
    if (IsKeyDown(KEY_F10))
        DrawScores(&game.vPlanets, game.nLocalPlayer, game.bGameOver ? H / 2 - END_PANEL_TOP - 5 : INT_MAX);
    // The end panel is drawn after the score table and the help, so nothing covers the verdict.
    if (game.bGameOver) DrawEndPanel(game, page, W, H);
    return FRAME_CONTINUE;
}

}  // namespace

EFrameResult GameFrame(SGameState& game) {
    // The tick becomes this frame's seed. MakeTurnRecord stores it as the action seed and
    // RunComputerPlayers as nAISeed, so both come from the frame in which they ran.
    game.nFrameSeed = static_cast<unsigned>(g_nTime.load());
    srand(game.nFrameSeed);
    if (game.pNet) {
        NetGameService(game.pNet, &game, 0);
        // If the network session has ended in any way, the frame stops before any input or
        // drawing.
        if (game.pNet->eEnd != NET_GOING) return FRAME_LEAVE;
    }
    const bool aids = PlayerAidsOn();
    const int W = GetScreenW();
    const int H = GetScreenH();
    bool keyPressed = false;
    if (!game.bTyping) {
        // keyPressed is only worked out when the aids are on. RunAutoEnd gets it later in this
        // frame.
        keyPressed = aids && AnyOtherKeyPressed();
        HandleGameKeys(game);
        if (aids) HandleAidKeys(game);
        int mx = 0, my = 0;
        GetMousePos(&mx, &my);
        // Holding the left button on the minimap moves the view to the point under the pointer.
        if (MinimapShown(game) && IsMKeyDown(0)) MinimapView(mx, my, W, H, &game.nViewX, &game.nViewY);
    }
    // Clamping comes after every view change (arrows, Home, minimap), so the view that is drawn
    // always lies inside the world.
    ClampView(&game, W, H);
    SPlanet& local = game.vPlanets[game.nLocalPlayer];
    if (game.bActionPhase) {
        const bool builds = aids && turn == 50;
        if (builds) NoteBuildsBefore(&game.aids, local);
        // A false return means this frame finished the action phase; a network game then reports
        // the finished turn to its session.
        if (!StepActionPhase(&game) && game.pNet) NetTurnFinished(game.pNet, &game);
        if (builds) NoteBuildsAfter(game.aids, local);
    } else if (!game.bGameOver && !game.bTyping && !OrderSent(game)) {
        // While the minimap is shown, its box is kept free of move orders. Otherwise a box whose
        // far corner lies before its near one is passed.
        const SBox map = MinimapShown(game) ? MinimapBox(W) : SBox{0, 0, -1, -1};
        SetNoMoveArea(map.x1, map.y1, map.x2, map.y2);
        HandlePlanetInput(game.pSubspace, &game.vPlanets, game.nLocalPlayer, game.nViewX, game.nViewY);
        if (aids) NoteMoveOrder(game);
    }
    // The local planet's death ends the game for this window, even if other planets are still
    // playing.
    if (game.vPlanets[game.nLocalPlayer].bDead) game.bGameOver = true;
    // bEndSoundPlayed makes the game-over sound play once, not on every end-screen frame.
    if (game.bGameOver && !game.bEndSoundPlayed) {
        PlaySound(GetSample(SND_GAME_OVER), false);
        game.bEndSoundPlayed = true;
    }
    // The living count is taken before a new turn can start. It is passed on as living - 1
    // enemies.
    int living = CountLivingPlanets(game);
    if (aids) RunAutoEnd(&game, keyPressed);
    // planning is read before a turn can start, so NoteActionStart only fires on the frame in
    // which the action phase began.
    const bool planning = !game.bActionPhase;
    if (game.pNet) {
        NetTryStartTurn(game.pNet, &game);
    } else if (!game.bActionPhase && AllLivingReady(game)) {
        StartActionPhase(&game, MakeTurnRecord(&game));
    }
    if (aids && planning && game.bActionPhase) NoteActionStart(local);
    // A joiner's computer players are the host's: their orders come in its turns.
    const bool decidesForComputers = !game.pNet || game.pNet->eRole == NET_HOST;
    // bAIDone limits the computer players to one decision per planning phase; StepActionPhase
    // clears it when the phase ends.
    if (!game.bActionPhase && !game.bAIDone && decidesForComputers) RunComputerPlayers(&game);
    if (aids) TrackDamage(&game.aids, game.vPlanets);
    if (DrawFrame(game, living - 1) == FRAME_LEAVE) return FRAME_LEAVE;
    // Particles are aged after drawing, so a frame that leaves does not age them.
    AgeParticles(&game);
    return FRAME_CONTINUE;
}
