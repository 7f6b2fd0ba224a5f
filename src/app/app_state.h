// The two variables that Allegro's callbacks share with the main flow.
#pragma once

#include <atomic>

extern std::atomic<bool> g_bQuit;  // the window's close button or the menu's Quit
extern std::atomic<int> g_nTime;   // 50 Hz timer ticks since start-up

// Waits, in steps of rest(1), until the tick count differs from `startTick`.
// Frames never catch up: a slow machine plays slower, not choppier.
void WaitForNextTick(int startTick);
