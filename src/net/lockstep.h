// Turns of a network game in lockstep. Every peer runs the whole
// simulation; the host alone draws the seeds and runs the computer players,
// collects every human's order and sends the turn record that every peer
// (the host too) starts the action phase from. After each action phase the
// joiners send the world's checksum; a difference stops the game.
//
// The frame loops (window and autoplay) call, per frame:
//   NetGameService       messages in: orders, turns, chat, peers leaving
//   NetTryStartTurn      in planning, instead of starting the turn locally
//   NetTurnFinished      when an action phase has ended
#pragma once

#include <cstdint>
#include <string>

#include "game/game_state.h"
#include "net/net_session.h"

// Once the game is set up on this peer: the joiner reports its world (the
// host compares it with its own) and both hold peers to the game's
// silence limit from then on.
void NetGameBegins(SNetSession* session, SGameState* game);
// Handles everything that arrived (waiting up to waitMs for the first).
void NetGameService(SNetSession* session, SGameState* game, uint32_t waitMs);
// Planning phase. Host: takes the orders received, and when every living
// planet is ready (and every joiner has reported the last turn's world)
// makes the turn record, sends it and starts the action phase. Joiner:
// sends the local planet's order once it is ready, and starts the action
// phase from the host's record when it is there. True when it started one.
bool NetTryStartTurn(SNetSession* session, SGameState* game);
// After an action phase: the joiner reports its world, the host keeps its
// own to compare.
void NetTurnFinished(SNetSession* session, SGameState* game);
// A line the local player typed: the host says it, a joiner sends it to
// the host, which says it with the joiner's name to everybody.
void NetSay(SNetSession* session, SGameState* game, const std::string& text);
// Host: whether some human's order or report is still awaited.
bool NetWaitingForPeers(const SNetSession& session, const SGameState& game);
// Host: whether every joiner still in the game has reported the world after
// the last turn (so that an ending still compares it).
bool NetAllReported(const SNetSession& session, const SGameState& game);

// Chat allowance per human: a burst of this many lines, then one a second.
constexpr double NET_CHAT_BURST = 5.0;
constexpr double NET_CHAT_LINES_PER_SECOND = 1.0;
