// The display backends' real clock (see real_clock.h).
#include "pc/backends/real_clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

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

}  // namespace

RealClock::RealClock() : origin_ms_(steady_ms()), start_seconds_(local_seconds_since_midnight()) {}

double RealClock::now_ms() const {
    return steady_ms() - origin_ms_;
}

void RealClock::wait_until(double t_ms, const Sleep& sleep) const {
    const double now = now_ms();
    const double left = t_ms - now;
    if (left <= 0) return;
    if (left > 2.5) {
        sleep(std::min(left - 1.5, std::max(1.0, core::next_due_ms() - now)));
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
    }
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
