// The display backends' real clock (see real_clock.h).
#include "pc/backends/real_clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/prctl.h>
#endif

#include "pc/machine/due.h"

namespace pc::detail {

namespace {

double steady_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double local_seconds_since_midnight() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

// Longest sleep of a waiting program: a bound for what no part announces
// (a host signal, for one), a few wakes a second.
constexpr double longest_idle_sleep_ms = 250;
// A poll yields this long; a read that waits for a key at least this long
// while something is due at once (a script's `polls`), since a key wakes it
// anyway and the window stays nearly idle.
constexpr double poll_yield_ms = 1;
constexpr double waiting_read_ms = 10;
// A host's sleep that wakes later than this is a busy machine, not its
// usual lateness: it is not learnt, and no longer than this is spun.
constexpr double longest_wake_late_ms = 0.5;

}  // namespace

RealClock::RealClock() : origin_ms_(steady_ms()), start_seconds_(local_seconds_since_midnight()) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The kernel may put a sleep's wake off by its timer slack (50 us by
    // default) to group wakes: a step delay's end would come that much late.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

double RealClock::now_ms() const {
    return steady_ms() - origin_ms_;
}

void RealClock::wait_until(double t_ms, const Sleep& sleep) {
    const double now = now_ms();
    const double left = t_ms - now;
    if (left <= 0) return;
    if (left > 2.5) {
        sleep(std::min(left - 1.5, std::max(1.0, core::next_due_ms() - now)));
        return;
    }
    // The last stretch. The host's sleep wakes a fairly steady time late, so
    // it is asked to wake that much early (learnt from the wakes before);
    // what is left then, a few microseconds, passes in yields.
    const double aim = t_ms - wake_late_ms_;
    if (aim > now) {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(aim - now));
        const double late = now_ms() - aim;
        wake_late_ms_ += (std::clamp(late, 0.0, longest_wake_late_ms) - wake_late_ms_) / 8;
    }
    while (now_ms() < t_ms && t_ms - now_ms() <= longest_wake_late_ms) std::this_thread::yield();
}

void RealClock::rest(Read what, const Sleep& sleep) {
    if (what == Read::found) return;
    const bool waiting = what == Read::waiting;
    const double start = now_ms();
    idle_run_ = start - idle_end_ms_ < 2.0 ? std::min(idle_run_ + 1, 1000) : 0;
    double ms = waiting ? waiting_read_ms : poll_yield_ms;
    if (waiting || idle_run_ > 50) {
        const double due = core::next_due_ms() - start;
        if (due > 0) ms = std::min(due, longest_idle_sleep_ms);
    }
    sleep(ms);
    idle_end_ms_ = now_ms();
}

}  // namespace pc::detail
