// The two variables that Allegro's callbacks share with the main flow.
#pragma once

#include <atomic>

extern std::atomic<bool> g_bQuit;  // the window's close button or the menu's Quit
extern std::atomic<int> g_nTime;   // 50 Hz timer ticks since start-up

// The timer callback's whole work: one more tick, and a wake-up for a frame
// waiting for it.
void AdvanceTick();
// Sleeps until the tick count differs from `startTick` (or g_bQuit is set):
// one wake-up per tick, no polling. Frames never catch up: a slow machine
// plays slower, not choppier.
void WaitForNextTick(int startTick);
