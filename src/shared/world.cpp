#include "shared/world.h"

int turn = 0;
int g_nGameType = 0;
int g_nMaxPoints = 5;
float g_fDamageMultiplier = 1.0f;
int g_nTeleportTempVar = 0;
int g_nTeleportTempX = 0;
int g_nTeleportTempY = 0;
