// Turn records and game headers to bytes and back. Everything read is
// checked before it is used: sizes, counts, indices, that floats are finite
// and that every order is one the order setters could have made. Replay
// files and network packets both go through here.
#pragma once

#include <string>
#include <vector>

#include "replay/byte_codec.h"
#include "replay/game_header.h"
#include "replay/turn_record.h"

void EncodeHeader(const SGameHeader& header, SByteWriter* out);
// False with a one-line reason; the mission's bytes are checked against its
// digest here, the mission itself later by the game's own mission checks.
bool DecodeHeader(SByteReader* in, SGameHeader* header, std::string* why);
// Only the settings and planets at its start, not the mission (for lists).
bool DecodeHeaderPrefix(SByteReader* in, SGameHeader* header, std::string* why);

void EncodeTurn(const STurnRecord& record, SByteWriter* out);
// `planets` are the game's (their races decide what an order may hold).
bool DecodeTurn(SByteReader* in, const std::vector<SRecordedPlanet>& planets, STurnRecord* record,
                std::string* why);

// Why no order setter could have given this order to a planet of `race`,
// or null when one could.
const char* OrderProblem(const SPlanetOrder& order, int race);
