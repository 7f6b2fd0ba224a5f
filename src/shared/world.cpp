/*
 * Defines the shared simulation globals; those a frame changes are per thread.
 */
#include "shared/world.h"

thread_local int turn = 0;
int g_nGameType = 0;
int g_nMaxPoints = 5;
float g_fDamageMultiplier = 1.0f;
thread_local int g_nTeleportTempVar = 0;
thread_local int g_nTeleportTempX = 0;
thread_local int g_nTeleportTempY = 0;
