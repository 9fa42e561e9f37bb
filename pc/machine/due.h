// The one place that knows when something is next due: every part with a
// moment of its own (a key's next repeat, the speaker's next note, the
// script's next line, a watched clock tick, the display's next frame or
// blink phase) registers a DueMoment, and every wait asks next_due_ms().
// A new part with a deadline registers here and no sleeper needs to change.
#pragma once

#include <functional>

namespace pc::core {

// How the virtual clock, which otherwise moves in whole milliseconds,
// meets a moment: at its next millisecond, or on the moment itself (a
// script's `wait 100` is 100 ms to the fraction). The real clock meets both
// alike.
enum class Landing { next_tick, exact };

// A part's next moment as long as the object lives. `next` returns it on the
// PC's clock (detail::now_ms): +inf when nothing is due, now or earlier when
// something waits on the program and not on the clock.
class DueMoment {
  public:
    explicit DueMoment(std::function<double()> next, Landing landing = Landing::next_tick);
    ~DueMoment();
    DueMoment(const DueMoment&) = delete;
    DueMoment& operator=(const DueMoment&) = delete;

    double next() const { return next_(); }
    Landing landing() const { return landing_; }

  private:
    std::function<double()> next_;
    Landing landing_;
};

// The earliest moment any part has registered; +inf when none.
double next_due_ms();
// The earliest of the moments that land exactly; +inf when none.
double next_exact_due_ms();
// Where the virtual clock next meets a moment later than `after`: an exact
// one on itself, any other at its next whole millisecond. Moments at or
// before `after` wait on the program, not on the clock, and are left out;
// +inf when none. Between two such landings nothing is due, so the virtual
// clock may go straight from one to the next.
double next_landing_after(double after);

}  // namespace pc::core
