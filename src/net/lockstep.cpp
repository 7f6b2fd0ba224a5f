/*
 * Runs networked play once a game has started, with the host in charge of every turn. Joiners send
 * each turn's order to the host. The host applies the orders it gets to their planets. Once every
 * living planet is ready and each remaining joiner has reported the previous turn, the host
 * broadcasts one turn record that host and joiners all start with StartActionPhase. After each
 * action phase every side takes a world checksum: joiners report theirs and the host compares them
 * with its own, ending the game as out of step on any mismatch. Chat always passes through the
 * host.
 */
#include "net/lockstep.h"

#include <chrono>

#include "game/chat.h"
#include "replay/record_codec.h"
#include "replay/world_checksum.h"
#include "shared/config_file.h"

namespace {

// The count is cut to 32 bits and wraps, but TakeChat subtracts two such values in unsigned
// arithmetic, so elapsed time still comes out right across a wrap.
uint32_t NowMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string OutOfStepMessage(uint32_t turn) { return "The game went out of step at turn " + std::to_string(turn); }

// The notice is broadcast before NetFinish, so each joiner ends through its NETMSG_OUT_OF_STEP
// case with the same turn in its message.
void OutOfStep(SNetSession* session, uint32_t turn) {
    SNetMessage notice;
    notice.eType = NETMSG_OUT_OF_STEP;
    notice.nTurn = turn;
    NetBroadcast(session, notice);
    NetFinish(session, NET_OUT_OF_STEP, OutOfStepMessage(turn));
}

// vOwnChecksums[t - 1] holds the host's checksum after turn t. A report for a turn the host has
// not finished yet is left alone here. NetTurnFinished compares it once that turn is pushed. For
// example, a report of turn 3 while the host holds 2 entries waits, and is later compared with
// entry 2.
void CompareChecksum(SNetSession* session, const SNetPlayer& player) {
    const uint32_t turn = player.nChecksumTurn;
    if (turn == 0 || session->vOwnChecksums.size() < turn) return;
    if (session->vOwnChecksums[turn - 1] != player.nChecksum) {
        NetLog(session, player.sName + "'s world differs from the host's after turn " + std::to_string(turn));
        OutOfStep(session, turn);
    }
}

// The host's chat lines (its own, the joiners', the computer players' talk,
// who left) reach everybody as they are said; the turn record keeps them too.
void SendNewLines(SNetSession* session, SGameState* game) {
    // nSaidSent is the first line of vSaid not yet broadcast. HostTryStartTurn resets it to 0
    // after making a turn record. Each line is cut to MAX_CHAT_LINE_BYTES on its own copy, so
    // vSaid keeps the whole line.
    for (size_t i = session->nSaidSent; i < game->vSaid.size(); i++) {
        SNetMessage chat;
        chat.eType = NETMSG_CHAT;
        chat.sText = game->vSaid[i];
        CutUtf8(&chat.sText, MAX_CHAT_LINE_BYTES);
        NetBroadcast(session, chat);
    }
    session->nSaidSent = game->vSaid.size();
}

// A human gone from the game (left, closed, silent, or dropped for a bad
// packet): everyone hears it, and from the next planning phase on the
// host's computer players play the planet.
void PlayerLeft(SNetSession* session, SGameState* game, int index) {
    SNetPlayer& player = session->vPlayers[index];
    // bGone makes a second call harmless, for example a disconnect event arriving after the peer
    // was already dropped.
    if (player.bGone) return;
    player.bGone = true;
    LinkDrop(&session->link, player.nPeer);
    NetLog(session, player.sName + " left the game");
    SayInGame(game, player.sName + " left the game");
    SNetMessage left;
    left.eType = NETMSG_LEFT;
    left.nPlanet = index;
    NetBroadcast(session, left);
    SPlanet& planet = game->vPlanets[index];
    if (planet.bDead) return;
    planet.bAI = true;
    // While the computer players have still to decide, a pending human order is thrown away so
    // that HostTryStartTurn does not apply it over their decision.
    if (game->bActionPhase || !game->bAIDone) {
        // The computer players' next decision includes it.
        player.bHaveOrder = false;
    } else if (!planet.bReady && !player.bHaveOrder) {
        // This phase's decisions are made: it rests until the next one.
        planet.nState = -1;
        planet.bReady = true;
    }
}

void DropPlayer(SNetSession* session, SGameState* game, int peer, const std::string& reason) {
    NetDropPeer(session, peer, reason);
    const int index = NetPlayerOfPeer(*session, peer);
    // Only an index above 0 is a player with a planet. A peer that never greeted is simply
    // dropped.
    if (index > 0) PlayerLeft(session, game, index);
}

// A token bucket refilled at NET_CHAT_LINES_PER_SECOND and capped at NET_CHAT_BURST, where each
// line costs one token. If the rate were 1, 0.2 tokens plus 2.5 s gives 2.7 (cap permitting), the
// line passes and 1.7 tokens remain.
bool TakeChat(SNetPlayer* player) {
    const uint32_t now = NowMs();
    player->fChatTokens += (now - player->nChatClock) / 1000.0 * NET_CHAT_LINES_PER_SECOND;
    if (player->fChatTokens > NET_CHAT_BURST) player->fChatTokens = NET_CHAT_BURST;
    player->nChatClock = now;
    if (player->fChatTokens < 1.0) return false;
    player->fChatTokens -= 1.0;
    return true;
}

// HostEvent calls this only for a peer holding a player index above 0 that is not gone. coming is
// the turn now being planned.
void HostReceive(SNetSession* session, SGameState* game, int peer, const SNetMessage& m) {
    const int index = NetPlayerOfPeer(*session, peer);
    SNetPlayer& player = session->vPlayers[index];
    const SPlanet& planet = game->vPlanets[index];
    const uint32_t coming = game->nTurnsStarted + 1;
    switch (m.eType) {
        case NETMSG_ORDER:
            if (planet.bDead) return;
            // Only one order is accepted per turn, and only for the turn being planned. The planet
            // being ready blocks an order only outside the action phase.
            if (m.nTurn != coming || player.bHaveOrder || (!game->bActionPhase && planet.bReady)) {
                DropPlayer(session, game, peer,
                           "an order for turn " + std::to_string(m.nTurn) + " while turn " +
                               std::to_string(coming) + " is being planned, or a second one");
                return;
            }
            if (const char* problem = OrderProblem(m.order, planet.nRace)) {
                DropPlayer(session, game, peer, std::string("an order no player could give: ") + problem);
                return;
            }
            player.order = m.order;
            player.bHaveOrder = true;
            return;
        case NETMSG_CHECKSUM:
            // The first turn-0 report is the set-up check. Only after it does this peer get the
            // silence limit. A repeated turn-0 report fails the ordering test below, because 0 is
            // not above nChecksumTurn, and drops the peer.
            if (m.nTurn == 0 && !player.bSetUp) {
                player.bSetUp = true;
                LinkSetSilenceLimit(&session->link, peer, NET_SILENCE_LIMIT_MS);
                if (m.nChecksum != session->nInitialChecksum) {
                    NetLog(session, player.sName + "'s world differs from the host's after set-up");
                    OutOfStep(session, 0);
                }
                return;
            }
            // Reports must come in rising turn order and never for a turn not yet started.
            if (m.nTurn <= player.nChecksumTurn || m.nTurn > game->nTurnsStarted) {
                DropPlayer(session, game, peer, "a report of turn " + std::to_string(m.nTurn) + " out of order");
                return;
            }
            player.nChecksumTurn = m.nTurn;
            player.nChecksum = m.nChecksum;
            CompareChecksum(session, player);
            return;
        // Text that is empty after cleaning is ignored. A line over the rate limit gets a notice
        // sent to that peer alone, and nothing goes into the game.
        case NETMSG_CHAT: {
            const std::string text = CleanPeerText(m.sText, MAX_NET_CHAT_BYTES);
            if (text.empty()) return;
            if (!TakeChat(&player)) {
                SNetMessage notice;
                notice.eType = NETMSG_CHAT;
                notice.sText = "(Too many lines at once: one a second, please.)";
                NetSend(session, peer, notice);
                return;
            }
            SayInGame(game, player.sName + ": " + text);
            return;
        }
        default:
            DropPlayer(session, game, peer, "a message only the host may send");
            return;
    }
}

// Peers that connect wait in vGreeting until they send a valid HELLO. A decoded message from the
// peer at index 0, or from a gone player, is ignored.
void HostEvent(SNetSession* session, SGameState* game, const SLinkEvent& e) {
    const int index = NetPlayerOfPeer(*session, e.nPeer);
    if (e.eKind == LINK_CONNECTED) {
        session->vGreeting.push_back(e.nPeer);
        return;
    }
    if (e.eKind == LINK_DISCONNECTED) {
        if (index > 0) PlayerLeft(session, game, index);
        return;
    }
    SNetMessage m;
    std::string why;
    SNetDecodeContext context;
    context.pPlanets = &session->vGamePlanets;
    if (!DecodeMessage(e.sBytes, context, &m, &why)) {
        DropPlayer(session, game, e.nPeer, why);
    } else if (index < 0) {
        // Someone new: told that the game has started (or of the version).
        if (m.eType == NETMSG_HELLO)
            NetGreet(session, e.nPeer, m);
        else
            NetDropPeer(session, e.nPeer, "a message before saying who it is");
    } else if (index > 0 && !session->vPlayers[index].bGone) {
        HostReceive(session, game, e.nPeer, m);
    }
}

// The joiner's only peer is the host, at 0. Any damaged, misnumbered or out-of-place message drops
// the link and ends the session as broken.
void JoinerEvent(SNetSession* session, SGameState* game, const SLinkEvent& e) {
    if (e.eKind == LINK_DISCONNECTED) {
        NetFinish(session, NET_HOST_GONE, "The host left the game.");
        return;
    }
    if (e.eKind != LINK_RECEIVED) return;
    SNetMessage m;
    std::string why;
    SNetDecodeContext context;
    context.pPlanets = &session->vGamePlanets;
    if (!DecodeMessage(e.sBytes, context, &m, &why)) {
        LinkDrop(&session->link, 0);
        NetFinish(session, NET_BROKEN, "The host sent a damaged message: " + why + ".");
        return;
    }
    switch (m.eType) {
        case NETMSG_TURN: {
            // Turns must arrive consecutively. For example, with 4 turns started and 1 queued in
            // vTurns, the next record must be turn 6.
            const uint32_t expected = game->nTurnsStarted + static_cast<uint32_t>(session->vTurns.size()) + 1;
            if (m.record.nTurn != expected) {
                LinkDrop(&session->link, 0);
                NetFinish(session, NET_BROKEN, "The host sent turn " + std::to_string(m.record.nTurn) +
                                                   " when turn " + std::to_string(expected) + " was due.");
                return;
            }
            session->vTurns.push_back(m.record);
            return;
        }
        case NETMSG_CHAT:
            PutInChat(m.sText.c_str());
            return;
        case NETMSG_LEFT:
            game->vPlanets[m.nPlanet].bAI = true;
            return;
        case NETMSG_OUT_OF_STEP:
            NetFinish(session, NET_OUT_OF_STEP, OutOfStepMessage(m.nTurn));
            return;
        case NETMSG_END:
            NetFinish(session, NET_GAME_ENDED, m.sText.empty() ? "The game is over." : m.sText);
            return;
        default:
            LinkDrop(&session->link, 0);
            NetFinish(session, NET_BROKEN, "The host sent a message out of place during the game.");
            return;
    }
}

// Orders are applied before the readiness test, and bHaveOrder is cleared, so each order reaches
// its planet once. Lines said so far are broadcast before the record is made. The record goes out
// before the host's own StartActionPhase.
bool HostTryStartTurn(SNetSession* session, SGameState* game) {
    for (size_t i = 1; i < session->vPlayers.size(); i++) {
        SNetPlayer& player = session->vPlayers[i];
        if (!player.bHaveOrder) continue;
        player.bHaveOrder = false;
        SPlanet& planet = game->vPlanets[i];
        if (planet.bDead) continue;
        ApplyOrder(player.order, &planet);
        planet.bReady = true;
    }
    if (NetWaitingForPeers(*session, *game) || !AllLivingReady(*game)) return false;
    SendNewLines(session, game);
    STurnRecord record = MakeTurnRecord(game);
    session->nSaidSent = 0;
    SNetMessage turn;
    turn.eType = NETMSG_TURN;
    turn.record = record;
    NetBroadcast(session, turn);
    StartActionPhase(game, record);
    return true;
}

// nOrderSentFor makes the local order go out once per turn, even though this is called repeatedly.
// vTurns is played strictly oldest first.
bool JoinerTryStartTurn(SNetSession* session, SGameState* game) {
    const SPlanet& local = game->vPlanets[game->nLocalPlayer];
    const uint32_t coming = game->nTurnsStarted + 1;
    if (!local.bDead && local.bReady && session->nOrderSentFor != coming) {
        SNetMessage order;
        order.eType = NETMSG_ORDER;
        order.nTurn = coming;
        order.order = OrderOf(local);
        NetSend(session, 0, order);
        session->nOrderSentFor = coming;
    }
    if (session->vTurns.empty()) return false;
    const STurnRecord record = session->vTurns.front();
    session->vTurns.erase(session->vTurns.begin());
    StartActionPhase(game, record);
    return true;
}

}  // namespace

// The host keeps its set-up checksum to compare with each joiner's turn-0 report. A joiner reports
// it and starts watching the host for silence.
void NetGameBegins(SNetSession* session, SGameState* game) {
    const uint64_t checksum = WorldChecksum(game->action);
    if (session->eRole == NET_HOST) {
        session->nInitialChecksum = checksum;
        return;
    }
    LinkSetSilenceLimit(&session->link, 0, NET_SILENCE_LIMIT_MS);
    SNetMessage report;
    report.eType = NETMSG_CHECKSUM;
    report.nTurn = 0;
    report.nChecksum = checksum;
    NetSend(session, 0, report);
}

// Only the first poll waits up to waitMs. Later polls wait 0, so the call drains queued events
// without blocking again and stops as soon as the session ends. The host then broadcasts any chat
// added meanwhile.
void NetGameService(SNetSession* session, SGameState* game, uint32_t waitMs) {
    SLinkEvent e;
    uint32_t wait = waitMs;
    while (session->eEnd == NET_GOING && LinkPoll(&session->link, &e, wait)) {
        wait = 0;
        // ENet holds its own limit; this one holds whatever slips past.
        if (session->eRole == NET_HOST && e.eKind == LINK_RECEIVED && e.sBytes.size() > session->link.nMaxIncoming) {
            DropPlayer(session, game, e.nPeer, "a packet larger than any message");
            continue;
        }
        if (session->eRole == NET_HOST)
            HostEvent(session, game, e);
        else
            JoinerEvent(session, game, e);
    }
    // Lines said by received chat or by PlayerLeft during the loop reach everyone in the same
    // call.
    if (session->eRole == NET_HOST && session->eEnd == NET_GOING) SendNewLines(session, game);
}

bool NetTryStartTurn(SNetSession* session, SGameState* game) {
    // No turn starts while an action phase runs or after the session has ended.
    if (session->eEnd != NET_GOING || game->bActionPhase) return false;
    return session->eRole == NET_HOST ? HostTryStartTurn(session, game) : JoinerTryStartTurn(session, game);
}

void NetTurnFinished(SNetSession* session, SGameState* game) {
    // StepActionPhase worked it out already for a game that knows its session.
    const uint64_t checksum = game->pNet == session ? game->nTurnChecksum : WorldChecksum(game->action);
    if (session->eRole == NET_JOIN) {
        SNetMessage report;
        report.eType = NETMSG_CHECKSUM;
        report.nTurn = game->nTurnsStarted;
        report.nChecksum = checksum;
        NetSend(session, 0, report);
        return;
    }
    // The push must come before the comparisons, so that reports already in for this turn find
    // their entry. The loop stops once a mismatch has ended the session.
    session->vOwnChecksums.push_back(checksum);
    for (size_t i = 1; i < session->vPlayers.size() && session->eEnd == NET_GOING; i++) {
        const SNetPlayer& player = session->vPlayers[i];
        if (!player.bGone && player.nChecksumTurn == game->nTurnsStarted) CompareChecksum(session, player);
    }
}

// On the host the line goes straight into the game, and SendNewLines broadcasts it later. A
// joiner's line goes to the host, which rate-limits it and adds the name.
void NetSay(SNetSession* session, SGameState* game, const std::string& text) {
    const std::string clean = CleanPeerText(text, MAX_NET_CHAT_BYTES);
    if (clean.empty()) return;
    if (session->eRole == NET_HOST) {
        SayInGame(game, game->vPlanets[game->nLocalPlayer].sName + ": " + clean);
        return;
    }
    SNetMessage chat;
    chat.eType = NETMSG_CHAT;
    chat.sText = clean;
    NetSend(session, 0, chat);
}

// True when every player not gone has reported the last started turn. Before any turn this holds
// trivially.
bool NetAllReported(const SNetSession& session, const SGameState& game) {
    for (size_t i = 1; i < session.vPlayers.size(); i++) {
        const SNetPlayer& player = session.vPlayers[i];
        if (!player.bGone && player.nChecksumTurn < game.nTurnsStarted) return false;
    }
    return true;
}

// The host waits for missing reports, and for any living planet of a player not gone that is
// neither ready nor has an order pending. A joiner never waits here.
bool NetWaitingForPeers(const SNetSession& session, const SGameState& game) {
    if (session.eRole != NET_HOST) return false;
    if (!NetAllReported(session, game)) return true;
    for (size_t i = 1; i < session.vPlayers.size(); i++) {
        const SNetPlayer& player = session.vPlayers[i];
        if (player.bGone) continue;
        const SPlanet& planet = game.vPlanets[i];
        if (!planet.bDead && !planet.bReady && !player.bHaveOrder) return true;
    }
    return false;
}
