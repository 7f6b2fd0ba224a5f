// The replays/ folder beside the game: names for new replays, the list the
// menu shows, and keeping only the newest ones.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

constexpr const char* REPLAY_FOLDER = "replays";
constexpr size_t REPLAYS_KEPT = 100;

// "replays/2026-12-16_15-04-05_open_field.smr" for a game of
// missions/open_field.mis started at `when` (local time); a name already
// taken gets "_2", "_3", ... The folder is made when it is missing.
std::string NewReplayPath(const std::string& folder, const std::string& missionFile, std::time_t when);
// The replays of the folder, newest first (by the time they were written).
std::vector<std::string> ListReplays(const std::string& folder);
// Removes the oldest replays until `keep` are left, and pieces of replays a
// crashed game left behind more than a day ago.
void PruneReplays(const std::string& folder, size_t keep);
