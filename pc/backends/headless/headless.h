// The headless backend: the PC on a virtual clock that moves only when the
// program reads input or waits, no display and no sound, the "final"
// snapshot at the end, the titles in the trace, and the idle limit that ends a program left waiting
// once its script is used up. Tests and the harness run on it; so does code
// run outside pc::run().
#pragma once

#include <string>

#include "pc/backends/backend.h"

namespace pc::detail {

class HeadlessBackend final : public Backend {
  public:
    HeadlessBackend(double start_seconds, double idle_limit_s)
        : start_seconds_(start_seconds), idle_limit_ms_(idle_limit_s * 1000.0) {}

    double now_ms() const override { return virtual_ms_; }
    double start_seconds() const override { return start_seconds_; }
    void wait_until(double t_ms) override;
    void read(Read what) override;
    void pump() override {}
    void speaker_frequency(double) override {}
    bool run_program(const ProgramRun& run) override;
    void program_ended() override;
    bool hold_last_screen(const Frame&, const std::string&) override { return false; }
    // A title goes into the trace ("title TEXT"), where tests read it.
    void set_title(const std::string& title) override;

    // Moves the clock on without servicing anything (the script fuzzer).
    void advance(double ms) { virtual_ms_ += ms; }

  private:
    void check_idle_limit() const;

    double virtual_ms_ = 0;
    double start_seconds_;
    double idle_limit_ms_;
};

// "HH:MM:SS" as seconds since midnight; -1 when it is not a time of day.
double parse_clock(const std::string& text);

}  // namespace pc::detail
