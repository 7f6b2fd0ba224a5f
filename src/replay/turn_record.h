// One turn of a game as data: every planet's order for the coming action
// phase and the seeds the turn drew. A live game builds it when the action
// phase starts, a replay reads it from a file, a network peer receives it;
// starting the action phase takes it and nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/world.h"

// The fields of SPlanet that the order setters fill.
struct SPlanetOrder {
    int nState = -1;
    int nTargetX = 0;
    int nTargetY = 0;
    float fOrderAngle = 0.0f;
    float fOrderParam = 0.0f;
    float fWavePower = 10000.0f;
    float fOrderCost = 0.0f;
};

struct STurnRecord {
    uint32_t nTurn = 0;         // 1 for the first action phase of a game
    uint32_t nAISeed = 0;       // the standard generator's seed in the frame the computer players decided
    uint32_t nActionSeed = 0;   // ... and in the frame that started the action phase
    int nSequenceRow = 0;       // g_nSeed for the phase (0..19), drawn from the action seed
    int nSequenceStart = 0;     // g_nStartPoint for the phase
    std::vector<SPlanetOrder> vOrders;  // one per planet, by index
    // What was said outside the simulation since the previous turn (the
    // computer players' talk, the humans' lines): shown again on playback.
    std::vector<std::string> vChat;
};

constexpr size_t MAX_CHAT_LINES_PER_TURN = 64;
constexpr size_t MAX_CHAT_LINE_BYTES = 400;

SPlanetOrder OrderOf(const SPlanet& planet);
void ApplyOrder(const SPlanetOrder& order, SPlanet* planet);
// Every planet's order as it stands.
void CaptureOrders(const PlanetVector& planets, STurnRecord* record);
