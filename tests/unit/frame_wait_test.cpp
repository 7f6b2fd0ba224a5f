#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <thread>

#include "app/app_state.h"

namespace {

long VoluntarySwitches() {
    rusage usage;
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

}  // namespace

// A frame that waits for the next tick sleeps until the timer moves the
// count on: about one wake-up per tick, where polling in 1 ms steps woke
// some twenty times per tick (the margin is for the sanitizers' own threads).
TEST(FrameWait, WakesOncePerTickAndNeverEarly) {
    const int ticks = 10;
    std::thread timer([] {
        for (int i = 0; i < ticks; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            AdvanceTick();
        }
    });
    const long before = VoluntarySwitches();
    for (int i = 0; i < ticks; ++i) {
        const int start = g_nTime.load();
        WaitForNextTick(start);
        EXPECT_NE(g_nTime.load(), start);
    }
    const long woken = VoluntarySwitches() - before;
    timer.join();
    EXPECT_LE(woken, 2 * ticks);
}

TEST(FrameWait, QuitEndsTheWaitWithoutATick) {
    const int start = g_nTime.load();
    std::thread closer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        g_bQuit = true;
    });
    WaitForNextTick(start);
    closer.join();
    EXPECT_EQ(g_nTime.load(), start);
    g_bQuit = false;
}
