/*
 * Keeps the aids switch in one file-wide flag, on at start.
 */
#include "game/player_aids.h"

static bool g_bPlayerAids = true;

bool PlayerAidsOn() { return g_bPlayerAids; }
void SetPlayerAids(bool on) { g_bPlayerAids = on; }
