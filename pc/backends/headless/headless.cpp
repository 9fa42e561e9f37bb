// The headless backend: the PC on a virtual clock that moves only when the
// program reads input or waits, and the idle limit that ends a program left
// waiting once its script is used up. The window and browser backends run on
// the real clock instead.
#include <algorithm>
#include <cmath>

#include "pc/core.h"

namespace pc::core {

bool idle_limit_reached() {
    const Machine& m = machine();
    if (!m.options.headless || !m.running) return false;
    const Script& s = m.script;
    // A script that is used up, or that waits for keyboard reads the program
    // no longer makes, leaves the program idling: the limit ends it.
    if (!s.used_up() && !s.waiting_polls) return false;
    // A last `wait` is part of the script: the idle time starts when it ends.
    const double idle_since = std::max(s.last_progress_ms, s.resume_at_ms);
    return m.virtual_ms - idle_since >= m.options.idle_limit_s * 1000.0;
}

void check_idle_limit() {
    if (idle_limit_reached()) throw ProgramEnd{3};
}

void headless_poll() {
    machine().virtual_ms += 1;
    check_idle_limit();
}

void headless_wait_until(double t_ms) {
    Machine& m = machine();
    // Virtual time moves in steps of at most 1 ms, so script lines, notes
    // and music events fall at their own moments inside the wait.
    for (;;) {
        script_point();
        detail::service();
        if (m.virtual_ms >= t_ms) break;
        double next = std::min(t_ms, std::floor(m.virtual_ms) + 1.0);
        if (m.have_script && !m.script.used_up() && !m.script.waiting_polls &&
            m.script.resume_at_ms > m.virtual_ms)
            next = std::min(next, m.script.resume_at_ms);
        m.virtual_ms = next;
        check_idle_limit();
    }
}

}  // namespace pc::core
