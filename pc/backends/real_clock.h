// The clock of the display backends (the window and the page): real
// milliseconds since the backend opened, TIMER from the local time of day,
// and how a waiting program sleeps on it. The host's own sleep (which wakes
// early for a host event) is handed in; when to sleep and how long is here,
// written once for both.
#pragma once

#include <functional>

#include "pc/backends/backend.h"

namespace pc::detail {

class RealClock {
  public:
    RealClock();

    double now_ms() const;
    double start_seconds() const { return start_seconds_; }

    // The host's sleep of at most `ms`, woken early by a host event.
    using Sleep = std::function<void(double ms)>;
    // One look of a wait until t_ms (see Backend::wait_until): sleeps in
    // `sleep` until the next due moment or shortly before t_ms (the host
    // sleeps in whole milliseconds, rounded up), the last stretch in one
    // precise sleep of its own.
    void wait_until(double t_ms, const Sleep& sleep);
    // After a read that found nothing: a poll between other work yields a
    // millisecond; a program that polls in a tight loop, or waits for a key,
    // sleeps until a host event or the next due moment.
    void rest(Read what, const Sleep& sleep);

  private:
    double origin_ms_;
    double start_seconds_;
    int idle_run_ = 0;  // idle polls back to back
    double idle_end_ms_ = -1e9;
    double wake_late_ms_ = 0.05;  // how late the host's precise sleep wakes, learnt
};

}  // namespace pc::detail
