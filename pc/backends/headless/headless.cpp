// The headless backend (see headless.h). Its clock moves 1 ms a read, and a
// wait moves it to the next due moment's landing (the next whole millisecond
// after it, or exactly onto a moment that lands exactly), so script lines,
// notes and music events fall at their own moments inside the wait.
#include "pc/backends/headless/headless.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "pc/core.h"
#include "pc/machine/due.h"

namespace pc::detail {

namespace {

// A script that is used up, or that waits for keyboard reads the program
// no longer makes, leaves the program idling: the limit ends it. The moment
// idling began; +inf while the script still drives the program.
double idle_since() {
    const core::Machine& m = core::machine();
    if (!m.running) return HUGE_VAL;
    const core::Script& s = m.script;
    if (!s.used_up() && !s.waiting_polls) return HUGE_VAL;
    // A last `wait` is part of the script: the idle time starts when it ends.
    return std::max(s.last_progress_ms, s.resume_at_ms);
}

}  // namespace

void HeadlessBackend::check_idle_limit() const {
    const double since = idle_since();
    if (since != HUGE_VAL && virtual_ms_ - since >= idle_limit_ms_) throw core::ProgramEnd{3};
}

void HeadlessBackend::wait_until(double t_ms) {
    // Nothing happens between two due moments, so the clock goes straight to
    // the next one; it lands where stepping a millisecond at a time would.
    double next = std::min(t_ms, core::next_landing_after(virtual_ms_));
    // Close to the idle limit it steps a millisecond at a time again, so the
    // limit ends the program on the same millisecond as ever.
    const double since = idle_since();
    if (since != HUGE_VAL) {
        const double limit_at = since + idle_limit_ms_;
        next = std::min(next, std::max(std::floor(virtual_ms_) + 1.0, std::floor(limit_at) - 1.0));
    }
    virtual_ms_ = next;
    check_idle_limit();
}

void HeadlessBackend::read(Read) {
    virtual_ms_ += 1;
    check_idle_limit();
}

bool HeadlessBackend::run_program(const ProgramRun& run) {
    // The other program runs on its own clock; this one's stands still.
    return run_program_and_wait(run,
                                [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
}

void HeadlessBackend::set_title(const std::string& title) {
    trace("title " + title);
}

void HeadlessBackend::program_ended() {
    core::write_snapshot("final");
}

double parse_clock(const std::string& text) {
    int h = 12, mi = 0, s = 0, used = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d%n", &h, &mi, &s, &used) != 3 ||
        used != static_cast<int>(text.size()) || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59)
        return -1;
    return h * 3600.0 + mi * 60.0 + s;
}

std::unique_ptr<Backend> make_headless_backend(double start_seconds, double idle_limit_s) {
    return std::make_unique<HeadlessBackend>(start_seconds, idle_limit_s);
}

std::unique_ptr<Backend> make_headless_backend() {
    static const core::Options defaults = core::in_process_options();
    return make_headless_backend(parse_clock(defaults.clock), defaults.idle_limit_s);
}

}  // namespace pc::detail
