// The frame schedule shared by the window and the page.
#include "pc/backends/frame_schedule.h"

#include <algorithm>
#include <cmath>

#include "pc/backends/pointer.h"

namespace pc::detail {

static bool same_pointer(const PointerView& a, const PointerView& b) {
    return a.visible == b.visible && a.text_mode == b.text_mode && a.x == b.x && a.y == b.y;
}

void FrameSchedule::present_if_due(double now, const Show& show) {
    const PointerView p = pointer_view();
    const std::uint64_t g = screen_generation();
    if (!due(now, g, p)) return;
    render_frame(frame, blink_on);
    bool changed = false;
    if (frame.width > 0 && frame.height > 0) {
        draw_pointer(frame, p);
        changed = show(frame, p);
    }
    presented(now, g, changed);
}

double FrameSchedule::next_due_ms(double now) const {
    double due = HUGE_VAL;
    if (dirty) due = last_present_ms + frame_interval_ms;
    if (pointer_view().text_mode && screen_generation() != steady_generation)
        // a little after the phase turns, so that the wake finds it turned
        due = std::min(due,
                       (std::floor(now / blink_half_period_ms) + 1) * blink_half_period_ms + 0.5);
    return std::max(due, now + 0.001);
}

bool FrameSchedule::due(double now, std::uint64_t g, const PointerView& p) {
    const bool blink =
        !p.text_mode || std::fmod(now, 2 * blink_half_period_ms) < blink_half_period_ms;
    const bool content = g != generation || !same_pointer(p, pointer);
    // a screen with nothing blinking looks the same in both phases: once
    // seen, its phase changes need no new frame
    const bool blink_matters = blink != blink_on && g != steady_generation;
    if (content) content_due = true;
    if (content || blink_matters) {
        generation = g;
        pointer = p;
        dirty = true;
    }
    blink_on = blink;
    // at most one frame per display refresh
    return dirty && now - last_present_ms >= frame_interval_ms;
}

void FrameSchedule::presented(double now, std::uint64_t g, bool changed) {
    if (!content_due && !changed) steady_generation = g;
    content_due = false;
    dirty = false;
    last_present_ms = now;
}

}  // namespace pc::detail
