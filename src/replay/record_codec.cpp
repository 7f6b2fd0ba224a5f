/*
 * Encodes game headers and turn records with SByteWriter and decodes them with SByteReader,
 * reading fields in the same order they were written. A decoder reads a group of fields, checks
 * Ok() once, then range-checks each value before storing it or looping on a count. Any failure
 * returns false through Refuse with a one-line reason. DecodeHeader runs DecodeHeaderPrefix, then
 * reads the mission and compares it with its stored digest. DecodeTurn checks each order with
 * OrderProblem against the race of the planet at the same index.
 */
#include "replay/record_codec.h"

#include <cmath>

#include "shared/config_file.h"
#include "shared/confined_name.h"
#include "shared/image_file.h"

namespace {

constexpr size_t MAX_MISSION_TEXT = 1u << 20;
constexpr double kTwoPi = TWO_PI;
constexpr double kPi = TWO_PI / 2;

// Stores the reason only when the caller gave somewhere to put it. It always returns false, so a
// decoder can write "return Refuse(...)".
bool Refuse(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

// Text as the game keeps it: well-formed UTF-8, stray bytes read as '?'.
std::string CleanText(std::string text) {
    CleanUtf8(&text);
    return text;
}

// A half-open range: 0 passes, and WORLD_SIZE itself fails.
bool InWorld(int v) { return v >= 0 && v < WORLD_SIZE; }

}  // namespace

const char* OrderProblem(const SPlanetOrder& o, int race) {
    // Finiteness is checked first because NaN compares false with every bound. For example, a NaN
    // wave power makes both "< 10000" and "> 4e9" false, so it would slip past the range checks
    // below.
    if (!std::isfinite(o.fOrderAngle) || !std::isfinite(o.fOrderParam) || !std::isfinite(o.fWavePower) ||
        !std::isfinite(o.fOrderCost))
        return "a number that is not finite";
    // EncodeTurn stores nState + 1 in a byte, so the allowed kinds -1..4 travel as 0..5.
    if (o.nState < -1 || o.nState > 4) return "an order kind outside -1..4";
    // Power moves in steps of 10000 from 10000, and never past what any
    // reserve could pay.
    if (o.fWavePower < 10000.0f || o.fWavePower > 4.0e9f) return "a wave power outside 10000..4e9";
    // Unlike wave power, a cost of exactly 0 is allowed. These cost and power bounds apply to
    // every order kind.
    if (o.fOrderCost < 0.0f || o.fOrderCost > 4.0e9f) return "an order cost outside 0..4e9";
    // A move ends on the last pixel its path reached, inside the world.
    if (o.nState == 0 && (!InWorld(o.nTargetX) || !InWorld(o.nTargetY))) return "a move that leaves the world";
    // Only kinds 1 and 2 have their angle and parameter range-checked. The other kinds need only
    // finite values here.
    if (o.nState == 1 || o.nState == 2) {
        // Angles that the setters keep in a range may round to a float just
        // past its bound.
        constexpr double kSlack = 1e-3;
        // For race 0, both numbers must lie in 0..2π plus the slack. For example, 6.2840 passes
        // because 2π + 0.001 ≈ 6.28419.
        if (race == 0) {
            if (o.fOrderAngle < 0.0f || o.fOrderAngle > kTwoPi + kSlack || o.fOrderParam < 0.0f ||
                o.fOrderParam > kTwoPi + kSlack)
                return "a wave whose angles lie outside 0..2pi";
        } else if (race == 2 && o.nState == 2) {
            // A burst's fan may still hold an earlier probe's range while the
            // button goes down; any finite fan is one the input can leave.
            if (std::fabs(o.fOrderAngle) > kPi + kSlack || o.fOrderParam < 0.0f || o.fOrderParam > 2.0e9f)
                return "a burst aimed in no direction atan2 gives";
        } else {
            // A bomb's or probe's heading comes from atan2, its range from a path's cost.
            if (std::fabs(o.fOrderAngle) > kPi + kSlack || o.fOrderParam < 0.0f || o.fOrderParam > 2.0e9f)
                return "a shot whose heading or range no path could give";
        }
    }
    // Null means none of the rules above caught the order.
    return nullptr;
}

// The field order must match DecodeHeaderPrefix and DecodeHeader exactly. Counts, races, levels
// and indices are written as single bytes, keeping only their low 8 bits.
void EncodeHeader(const SGameHeader& h, SByteWriter* out) {
    // The small fields come first, so that a list of replays can read them
    // without the mission's bytes.
    out->Text(h.sGameVersion);
    out->U64(h.nCreated);
    out->Text(h.sMissionName);
    out->Text(h.mission.sPath);
    out->U8(static_cast<uint32_t>(h.nGameType));
    out->I32(h.nMaxScore);
    out->F32(h.fDamageMultiplier);
    out->U8(static_cast<uint32_t>(h.nComputerPlayers));
    out->U32(h.nSetupSeed);
    out->U8(static_cast<uint32_t>(h.nLocalPlayer));
    out->U8(static_cast<uint32_t>(h.vPlanets.size()));
    for (const SRecordedPlanet& p : h.vPlanets) {
        out->Text(p.sName);
        out->U8(static_cast<uint32_t>(p.nRace));
        out->U8(p.bAI ? 1 : 0);
        out->I32(p.nX);
        out->I32(p.nY);
        out->U8(static_cast<uint32_t>(p.nLevel));
    }
    out->Blob(h.mission.sText);
    out->U8(static_cast<uint32_t>(h.mission.vImages.size()));
    for (const SMissionImage& image : h.mission.vImages) {
        out->Text(image.sName);
        out->Blob(image.sBytes);
    }
    // The stored digest is written as it is, not recomputed. DecodeHeader recomputes it and
    // compares.
    for (uint8_t b : h.missionDigest) out->U8(b);
}

bool DecodeHeaderPrefix(SByteReader* in, SGameHeader* h, std::string* why) {
    *h = SGameHeader();
    // The version text has its own cap of 64 bytes; the other header texts use
    // MAX_HEADER_TEXT_BYTES.
    h->sGameVersion = CleanText(in->Text(64));
    h->nCreated = in->U64();
    h->sMissionName = CleanText(in->Text(MAX_HEADER_TEXT_BYTES));
    h->mission.sPath = CleanText(in->Text(MAX_HEADER_TEXT_BYTES));
    h->nGameType = static_cast<int>(in->U8());
    h->nMaxScore = in->I32();
    h->fDamageMultiplier = in->F32();
    h->nComputerPlayers = static_cast<int>(in->U8());
    h->nSetupSeed = in->U32();
    h->nLocalPlayer = static_cast<int>(in->U8());
    const int planets = static_cast<int>(in->U8());
    // One check covers all eleven reads, because after a fault every later read returns zero. The
    // planet count is validated before it drives the loop.
    if (!in->Ok()) return Refuse(why, "the game's header is cut short or damaged");
    // The game type comes from an unsigned byte, so only 0 and 1 pass.
    if (h->nGameType > 1) return Refuse(why, "unknown game type " + std::to_string(h->nGameType));
    if (h->nMaxScore < 5 || h->nMaxScore > 1000000) return Refuse(why, "a score limit outside 5..1000000");
    // The test is written as "not in range" so that a NaN multiplier is refused too.
    if (!(h->fDamageMultiplier >= 0.0f && h->fDamageMultiplier <= 100.0f))
        return Refuse(why, "a damage multiplier outside 0..100");
    if (planets < 1 || planets > MAX_RECORDED_PLANETS)
        return Refuse(why, "a game of " + std::to_string(planets) + " planets");
    // With 3 planets, for example, computer players may number 0..2 and the local player index
    // must be 0..2.
    if (h->nComputerPlayers >= planets) return Refuse(why, "more computer players than planets");
    if (h->nLocalPlayer >= planets) return Refuse(why, "the local player is not one of the planets");
    for (int i = 0; i < planets; i++) {
        SRecordedPlanet p;
        p.sName = CleanText(in->Text(MAX_PLANET_NAME_BYTES));
        p.nRace = static_cast<int>(in->U8());
        const uint32_t ai = in->U8();
        p.nX = in->I32();
        p.nY = in->I32();
        p.nLevel = static_cast<int>(in->U8());
        if (!in->Ok()) return Refuse(why, "the game's planets are cut short");
        // The AI flag must be exactly 0 or 1; any other byte is refused rather than read as true.
        // Coordinates are signed, and InWorld rejects negative ones.
        if (p.nRace > 2 || ai > 1 || p.nLevel > 2 || !InWorld(p.nX) || !InWorld(p.nY))
            return Refuse(why, "planet " + std::to_string(i) + " has a race, level or place no game gives");
        p.bAI = ai == 1;
        h->vPlanets.push_back(p);
    }
    // On success the reader stands right before the mission text, which DecodeHeader goes on to
    // read.
    return true;
}

bool DecodeHeader(SByteReader* in, SGameHeader* h, std::string* why) {
    if (!DecodeHeaderPrefix(in, h, why)) return false;
    // The mission text is kept as raw bytes, not passed through CleanText. Cleaning it would
    // change the bytes the digest is compared against.
    h->mission.sText = in->Blob(MAX_MISSION_TEXT);
    const uint32_t images = in->U8();
    if (!in->Ok()) return Refuse(why, "the recorded mission is cut short");
    // A recorded mission must have one or two images.
    if (images < 1 || images > 2) return Refuse(why, "the recorded mission has " + std::to_string(images) + " images");
    for (uint32_t i = 0; i < images; i++) {
        SMissionImage image;
        image.sName = in->Text(MAX_HEADER_TEXT_BYTES);
        image.sBytes = in->Blob(MAX_IMAGE_FILE_BYTES);
        if (!in->Ok()) return Refuse(why, "the recorded mission is cut short");
        if (!IsConfinedName(image.sName)) return Refuse(why, "the recorded mission names an image outside missions/");
        h->mission.vImages.push_back(image);
    }
    // Reads one byte per digest element, mirroring EncodeHeader's loop.
    for (uint8_t& b : h->missionDigest) b = static_cast<uint8_t>(in->U8());
    if (!in->Ok()) return Refuse(why, "the recorded mission is cut short");
    // The digest is recomputed from the decoded text and images. Any changed byte, length or image
    // count in the mission section fails here.
    if (MissionDigest(h->mission) != h->missionDigest)
        return Refuse(why, "the recorded mission is damaged (its contents do not match their SHA-256)");
    return true;
}

// The order must match DecodeTurn. The checksum a replay adds after the turn's fields is not part
// of this encoding.
void EncodeTurn(const STurnRecord& r, SByteWriter* out) {
    out->U32(r.nTurn);
    out->U32(r.nAISeed);
    out->U32(r.nActionSeed);
    out->U8(static_cast<uint32_t>(r.nSequenceRow));
    out->I32(r.nSequenceStart);
    out->U8(static_cast<uint32_t>(r.vOrders.size()));
    for (const SPlanetOrder& o : r.vOrders) {
        // Adding 1 lets the "no order" kind -1 fit in an unsigned byte.
        out->U8(static_cast<uint32_t>(o.nState + 1));
        out->I32(o.nTargetX);
        out->I32(o.nTargetY);
        out->F32(o.fOrderAngle);
        out->F32(o.fOrderParam);
        out->F32(o.fWavePower);
        out->F32(o.fOrderCost);
    }
    // At most MAX_CHAT_LINES_PER_TURN lines are written, and further lines are dropped. Each line
    // is cut on a UTF-8 boundary to MAX_CHAT_LINE_BYTES, so the decoder's limits accept everything
    // written here.
    const size_t lines = r.vChat.size() < MAX_CHAT_LINES_PER_TURN ? r.vChat.size() : MAX_CHAT_LINES_PER_TURN;
    out->U8(static_cast<uint32_t>(lines));
    for (size_t i = 0; i < lines; i++) {
        std::string line = r.vChat[i];
        CutUtf8(&line, MAX_CHAT_LINE_BYTES);
        out->Text(line);
    }
}

bool DecodeTurn(SByteReader* in, const std::vector<SRecordedPlanet>& planets, STurnRecord* r, std::string* why) {
    *r = STurnRecord();
    r->nTurn = in->U32();
    r->nAISeed = in->U32();
    r->nActionSeed = in->U32();
    r->nSequenceRow = static_cast<int>(in->U8());
    r->nSequenceStart = in->I32();
    const size_t count = in->U8();
    if (!in->Ok()) return Refuse(why, "the turn is cut short");
    // The row comes from a byte, so anything from 20 to 255 is refused here.
    if (r->nSequenceRow >= 20) return Refuse(why, "a sequence row outside 0..19");
    // There must be exactly one order per planet. Order i belongs to planets[i], which is why
    // planets[i] is a valid index below.
    if (count != planets.size())
        return Refuse(why, "orders for " + std::to_string(count) + " planets in a game of " +
                               std::to_string(planets.size()));
    for (size_t i = 0; i < count; i++) {
        SPlanetOrder o;
        // A byte of 0..255 becomes -1..254; OrderProblem then refuses anything above 4.
        o.nState = static_cast<int>(in->U8()) - 1;
        o.nTargetX = in->I32();
        o.nTargetY = in->I32();
        o.fOrderAngle = in->F32();
        o.fOrderParam = in->F32();
        o.fWavePower = in->F32();
        o.fOrderCost = in->F32();
        if (!in->Ok()) return Refuse(why, "the turn's orders are cut short");
        if (const char* problem = OrderProblem(o, planets[i].nRace))
            return Refuse(why, "planet " + std::to_string(i) + " has an order no player could give: " + problem);
        r->vOrders.push_back(o);
    }
    const size_t lines = in->U8();
    // More lines than the encoder ever writes counts as damage.
    if (!in->Ok() || lines > MAX_CHAT_LINES_PER_TURN) return Refuse(why, "the turn's chat is damaged");
    for (size_t i = 0; i < lines; i++) {
        std::string line = in->Text(MAX_CHAT_LINE_BYTES);
        if (!in->Ok()) return Refuse(why, "the turn's chat is cut short");
        // Each line is cleaned only after the read succeeds.
        r->vChat.push_back(CleanText(line));
    }
    return true;
}
