#include "app/app_state.h"

#include <allegro.h>

std::atomic<bool> g_bQuit(false);
std::atomic<int> g_nTime(0);

void WaitForNextTick(int startTick) {
    while (g_nTime.load() == startTick && !g_bQuit.load()) rest(1);
}
