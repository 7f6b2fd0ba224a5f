/*
 * Keeps the player's name in one string; null stores empty text.
 */
#include <string>

#include "front/menu.h"

static std::string g_sPlayerName = "Player";

void SetPlayerName(const char* name) { g_sPlayerName = name ? name : ""; }
const char* GetPlayerName() { return g_sPlayerName.c_str(); }
