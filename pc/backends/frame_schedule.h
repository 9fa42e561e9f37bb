// When a display backend draws a new frame: when the screen's content or the
// pointer changed, or when a text screen with something blinking turns to its
// other blink phase, and at most once per display refresh. A screen found to
// look the same in both phases is not drawn again for its phase changes.
#pragma once

#include <cstdint>

#include "pc/internal.h"

namespace pc::detail {

struct FrameSchedule {
    // VGA blinks text every 16 frames of its 70 Hz refresh.
    static constexpr double blink_half_period_ms = 16 * 1000.0 / 70;

    double frame_interval_ms = 1000.0 / 60;
    bool dirty = true;  // something may have changed that is not shown yet
    double last_present_ms = -1e9;
    std::uint64_t generation = 0;  // the screen generation last looked at
    bool blink_on = true;          // the blink phase of the frame to draw
    PointerView pointer;
    bool content_due = false;                 // the frame due has new content, not just a new phase
    std::uint64_t steady_generation = ~0ull;  // a screen found to have nothing blinking

    // Looks at the screen at now (its generation and the pointer): true when
    // a frame is due now. Draw it, then tell presented().
    bool due(double now, std::uint64_t screen_generation, const PointerView& p);
    // The frame of due() was drawn; changed is false when it was the same
    // picture as the one already shown.
    void presented(double now, std::uint64_t screen_generation, bool changed);
    // What is shown is no longer known (another program drew, a new window):
    // the next look draws a frame.
    void redraw(std::uint64_t screen_generation) {
        dirty = true;
        generation = screen_generation - 1;
    }
};

}  // namespace pc::detail
