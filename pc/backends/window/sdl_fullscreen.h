// How the window goes fullscreen. SDL asks the window manager for it; an X
// display without one (a bare X server, a kiosk) never answers, while SDL
// takes the window to be as large as the display from then on: the picture
// is drawn for the display and cropped to the window that stayed as it was,
// until the window is resized. Without a window manager the window is
// instead made to cover the display itself, which X does at once, so the
// picture always fits its window. No SDL here: tested without a display.
#pragma once

#include <string>

namespace pc::sdl {

enum class FullscreenWay {
    desktop,        // SDL's fullscreen on the desktop, through the window manager
    cover_display,  // a borderless window moved and sized to the display
};

// `driver` is SDL's video driver; `decorated` says the window has borders of
// a window manager around it.
FullscreenWay fullscreen_way(const std::string& driver, bool decorated);

}  // namespace pc::sdl
