// When a display backend draws a new frame, and the drawing itself: a frame
// is due when the screen's content or the pointer changed, or when a text
// screen with something blinking turns to its other blink phase, and at most
// once per display refresh. A screen found to look the same in both phases
// is not drawn again for its phase changes. The window and the page differ
// only in how they show a frame.
#pragma once

#include <cstdint>
#include <functional>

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
    Frame frame;                              // the frame drawn last

    // Shows the screen as a frame when one is due at now: renders it, draws
    // the pointer over it and hands it to `show`, which returns false when
    // it was the picture already shown.
    using Show = std::function<bool(const Frame& frame, const PointerView& pointer)>;
    void present_if_due(double now, const Show& show);

    // The next moment a frame may be due without anything changing: a frame
    // held back by the display's refresh, or the next blink phase of a text
    // screen with something blinking; +inf when none. Never before now: a
    // frame already due is shown at the next pump, so a sleep stays short.
    double next_due_ms(double now) const;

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
