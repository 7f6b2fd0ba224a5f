/*
 * Turns network messages into packets and back. EncodeMessage writes a type byte and then the body
 * that type calls for. DecodeMessage reads the type, hands the rest to one decoder per type
 * through DecodeBody, and then demands that no bytes remain. Each decoder reads through an
 * SByteReader whose failure sticks, so it may read several fields and test Ok once. Every text
 * from a peer passes through CleanPeerText before it is kept, and turn and leave notices are
 * checked against the planets an SNetDecodeContext carries once a game has started.
 */
#include "net/net_message.h"

#include <cmath>
#include <cstring>

#include "replay/byte_codec.h"
#include "replay/record_codec.h"
#include "shared/config_file.h"

namespace {

// A HELLO starts with this, so that a packet of some other program is
// told apart from a Starmatter peer of another version.
const char kMagic[] = "STARMATTER-NET";
// The literal's terminating zero is not part of the greeting, so 14 bytes are sent and compared.
constexpr size_t kMagicBytes = sizeof(kMagic) - 1;
constexpr size_t kMaxVersionBytes = 64;
constexpr size_t kMaxReasonBytes = 400;

// Stores the reason only when the caller asked for one and always yields false, so a decoder can
// write return Refuse(...) or in->Ok() || Refuse(...).
bool Refuse(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

bool DecodeHello(SByteReader* in, SNetMessage* m, std::string* why) {
    // Raw reads exactly the magic's length; a packet shorter than that yields an empty string,
    // which also fails the comparison.
    if (in->Raw(kMagicBytes) != kMagic) return Refuse(why, "a peer that is not a Starmatter game");
    m->nProtocol = in->U32();
    // A version longer than 64 bytes fails the reader rather than being cut, so the greeting is
    // refused at the Ok test below.
    m->sGameVersion = CleanPeerText(in->Text(kMaxVersionBytes), kMaxVersionBytes);
    if (!in->Ok()) return Refuse(why, "a greeting cut short");
    // Whatever follows belongs to the other protocol.
    if (m->nProtocol != NET_PROTOCOL_VERSION) return true;
    m->sName = CleanPeerText(in->Text(MAX_NET_NAME_BYTES), MAX_NET_NAME_BYTES);
    m->nRace = static_cast<int>(in->U8());
    if (!in->Ok()) return Refuse(why, "a greeting cut short");
    // U8 cannot give a negative value, so only the upper bound needs testing.
    if (m->nRace > 2) return Refuse(why, "a race outside 0..2");
    return true;
}

bool DecodeLobby(SByteReader* in, SNetMessage* m, std::string* why) {
    // The count is one byte; 0 or more than MAX_HUMAN_PLAYERS is refused before any player is
    // read, which also bounds how many players one packet can add.
    const uint32_t count = in->U8();
    if (!in->Ok() || count < 1 || count > MAX_HUMAN_PLAYERS) return Refuse(why, "a lobby of no or too many players");
    for (uint32_t i = 0; i < count; i++) {
        SLobbyPlayer player;
        player.sName = CleanPeerText(in->Text(MAX_NET_NAME_BYTES), MAX_NET_NAME_BYTES);
        player.nRace = static_cast<int>(in->U8());
        if (!in->Ok()) return Refuse(why, "a lobby cut short");
        if (player.nRace > 2) return Refuse(why, "a lobby player of a race outside 0..2");
        m->vPlayers.push_back(player);
    }
    return true;
}

bool DecodeStart(SByteReader* in, SNetMessage* m, std::string* why) {
    std::string reason;
    if (!DecodeHeader(in, &m->header, &reason)) return Refuse(why, "a game start that is damaged: " + reason);
    return true;
}

bool DecodeOrderMessage(SByteReader* in, SNetMessage* m, std::string* why) {
    m->nTurn = in->U32();
    // DecodeOrder has no failure result of its own; a short body shows only in the reader's state,
    // tested next.
    m->order = DecodeOrder(in);
    if (!in->Ok()) return Refuse(why, "an order cut short");
    const SPlanetOrder& o = m->order;
    // The race-dependent checks need the sender's planet: the game does them.
    if (!std::isfinite(o.fOrderAngle) || !std::isfinite(o.fOrderParam) || !std::isfinite(o.fWavePower) ||
        !std::isfinite(o.fOrderCost))
        return Refuse(why, "an order with a number that is not finite");
    // Only -1..4 pass as order kinds; anything else is refused here before the game sees it.
    if (o.nState < -1 || o.nState > 4) return Refuse(why, "an order kind outside -1..4");
    return true;
}

bool DecodeTurnMessage(SByteReader* in, const SNetDecodeContext& context, SNetMessage* m, std::string* why) {
    // Before START the context holds no planets, so a TURN then is refused outright instead of
    // being decoded.
    if (!context.pPlanets) return Refuse(why, "a turn before the game started");
    std::string reason;
    if (!DecodeTurn(in, *context.pPlanets, &m->record, &reason)) return Refuse(why, "a damaged turn: " + reason);
    // Chat carried inside a turn is cleaned like a CHAT message, after the turn itself has
    // decoded.
    for (std::string& line : m->record.vChat) line = CleanPeerText(line, MAX_CHAT_LINE_BYTES);
    return true;
}

bool DecodeBody(SByteReader* in, const SNetDecodeContext& context, SNetMessage* m, std::string* why) {
    switch (m->eType) {
        case NETMSG_HELLO:
            return DecodeHello(in, m, why);
        case NETMSG_REFUSE:
        case NETMSG_END:
            // REFUSE and END share one layout; their reason may take up to 400 bytes, and a longer
            // one fails the reader instead of being cut.
            m->sText = CleanPeerText(in->Text(kMaxReasonBytes), kMaxReasonBytes);
            return in->Ok() || Refuse(why, "a message whose text is cut short or too long");
        case NETMSG_CHAT:
            m->sText = CleanPeerText(in->Text(MAX_CHAT_LINE_BYTES), MAX_CHAT_LINE_BYTES);
            return in->Ok() || Refuse(why, "a chat line cut short or too long");
        case NETMSG_LOBBY:
            return DecodeLobby(in, m, why);
        case NETMSG_START:
            return DecodeStart(in, m, why);
        case NETMSG_ORDER:
            return DecodeOrderMessage(in, m, why);
        case NETMSG_TURN:
            return DecodeTurnMessage(in, context, m, why);
        case NETMSG_CHECKSUM:
            m->nTurn = in->U32();
            m->nChecksum = in->U64();
            return in->Ok() || Refuse(why, "a checksum cut short");
        case NETMSG_OUT_OF_STEP:
            m->nTurn = in->U32();
            return in->Ok() || Refuse(why, "an out-of-step notice cut short");
        case NETMSG_LEFT:
            m->nPlanet = static_cast<int>(in->U8());
            if (!in->Ok()) return Refuse(why, "a leave notice cut short");
            // nPlanet is a planet index: with 3 planets, values 0, 1 and 2 pass and 3 is refused;
            // without a context every LEFT is refused.
            if (!context.pPlanets || m->nPlanet >= static_cast<int>(context.pPlanets->size()))
                return Refuse(why, "a leave notice for a planet that is not in the game");
            return true;
    }
    return Refuse(why, "an unknown message type " + std::to_string(static_cast<int>(m->eType)));
}

}  // namespace

// Works in passes: CleanUtf8 makes the bytes well-formed, every byte below 32 or equal to 127
// becomes a space (bytes from 128 up are kept, so multi-byte characters survive), and CutUtf8 cuts
// to maxBytes. Only then are the spaces at both ends removed, so "\tBob\n" becomes " Bob " and
// then "Bob", and text of nothing but spaces or control characters gives an empty string.
std::string CleanPeerText(const std::string& text, size_t maxBytes) {
    std::string clean = text;
    CleanUtf8(&clean);
    // Control characters would move the chat's text about or hide it.
    std::string shown;
    shown.reserve(clean.size());
    for (char c : clean) {
        unsigned char u = static_cast<unsigned char>(c);
        shown += (u < 32 || u == 127) ? ' ' : c;
    }
    CutUtf8(&shown, maxBytes);
    size_t first = shown.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    size_t last = shown.find_last_not_of(' ');
    return shown.substr(first, last - first + 1);
}

// The type byte comes first for every message, and each body follows the field order its decoder
// reads; a text longer than the receiver's limit is refused by the peer that decodes it.
std::string EncodeMessage(const SNetMessage& m) {
    SByteWriter out;
    out.U8(m.eType);
    switch (m.eType) {
        case NETMSG_HELLO:
            // Written with an explicit length so that the literal's terminating zero is not sent.
            out.Raw(std::string(kMagic, kMagicBytes));
            out.U32(m.nProtocol);
            out.Text(m.sGameVersion);
            out.Text(m.sName);
            out.U8(static_cast<uint32_t>(m.nRace));
            break;
        case NETMSG_REFUSE:
        case NETMSG_END:
        case NETMSG_CHAT:
            out.Text(m.sText);
            break;
        case NETMSG_LOBBY:
            out.U8(static_cast<uint32_t>(m.vPlayers.size()));
            for (const SLobbyPlayer& p : m.vPlayers) {
                out.Text(p.sName);
                out.U8(static_cast<uint32_t>(p.nRace));
            }
            break;
        case NETMSG_START:
            EncodeHeader(m.header, &out);
            break;
        case NETMSG_ORDER:
            out.U32(m.nTurn);
            EncodeOrder(m.order, &out);
            break;
        case NETMSG_TURN:
            EncodeTurn(m.record, &out);
            break;
        case NETMSG_CHECKSUM:
            out.U32(m.nTurn);
            out.U64(m.nChecksum);
            break;
        case NETMSG_OUT_OF_STEP:
            out.U32(m.nTurn);
            break;
        case NETMSG_LEFT:
            out.U8(static_cast<uint32_t>(m.nPlanet));
            break;
    }
    return out.Bytes();
}

// Starts from a default message, so no field of an earlier decode survives into this one. Types
// outside HELLO..END are refused before DecodeBody sees them, and a body that decodes but leaves
// bytes behind is refused too.
bool DecodeMessage(const std::string& bytes, const SNetDecodeContext& context, SNetMessage* message,
                   std::string* why) {
    *message = SNetMessage();
    SByteReader in(bytes);
    const uint32_t type = in.U8();
    if (!in.Ok()) return Refuse(why, "an empty packet");
    if (type < NETMSG_HELLO || type > NETMSG_END) return Refuse(why, "an unknown message type " + std::to_string(type));
    message->eType = static_cast<ENetMessageType>(type);
    if (!DecodeBody(&in, context, message, why)) return false;
    // A HELLO of another protocol stops reading after its versions, so whatever remains is
    // expected and not an error; the caller compares nProtocol.
    if (message->eType == NETMSG_HELLO && message->nProtocol != NET_PROTOCOL_VERSION) return true;
    if (!in.AtEnd()) return Refuse(why, "a message with bytes left over");
    return true;
}
