// The window at the start and at the end of a run: whether there is a
// display to open it on, and the picture of a held last screen with the
// window's own hint below it. No SDL here, so it is tested without a display.
#pragma once

#include <string>

#include "pc/internal.h"

namespace pc::sdl {

// Why no window should be opened, or "" when one may. `video_driver` is
// SDL_VIDEODRIVER as the user set it (a driver named there is used as
// asked); `display` and `wayland` are DISPLAY and WAYLAND_DISPLAY; `chosen`
// is the driver SDL picked (nullptr before it was started). Without a
// display SDL falls back to drivers that show nothing, and the program
// would run unseen.
std::string display_problem(const char* video_driver, const char* display, const char* wayland,
                            const char* chosen);

// The whole window (w x h) while a last screen is held: the screen, sharp
// and at 4:3, above a strip that holds the hint line, centred.
detail::Frame held_view(const detail::Frame& screen, const std::string& hint, int w, int h);

// The strip's height for a window of height h.
int hint_strip_height(int h);

}  // namespace pc::sdl
