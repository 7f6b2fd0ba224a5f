#include "app/app_state.h"

#include <allegro.h>

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#endif

std::atomic<bool> g_bQuit(false);
std::atomic<int> g_nTime(0);

#if defined(__linux__)
namespace {

// The kernel sleeps on the tick count itself: FUTEX_WAIT returns at once if
// the count has already moved on, so no tick between the test and the sleep
// is missed.
static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free,
              "the tick count is a plain int in memory");

int* TickWord() { return reinterpret_cast<int*>(&g_nTime); }

}  // namespace

void AdvanceTick() {
    g_nTime++;
    syscall(SYS_futex, TickWord(), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

void WaitForNextTick(int startTick) {
    // The limit only matters when no timer runs (or the close button was
    // pressed between ticks): then the wait ends within a tick's time anyway.
    const timespec limit = {0, 100 * 1000 * 1000};
    while (g_nTime.load() == startTick && !g_bQuit.load())
        syscall(SYS_futex, TickWord(), FUTEX_WAIT_PRIVATE, startTick, &limit, nullptr, 0);
}
#else
void AdvanceTick() { g_nTime++; }

void WaitForNextTick(int startTick) {
    while (g_nTime.load() == startTick && !g_bQuit.load()) rest(1);
}
#endif
