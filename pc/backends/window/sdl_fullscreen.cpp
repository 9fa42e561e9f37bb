// The choice of how the window goes fullscreen (see sdl_fullscreen.h).
#include "pc/backends/window/sdl_fullscreen.h"

namespace pc::sdl {

FullscreenWay fullscreen_way(const std::string& driver, bool decorated) {
    // Only X leaves the fullscreen request to a window manager that may be
    // absent; an undecorated window there is one no manager looks after.
    if (driver == "x11" && !decorated) return FullscreenWay::cover_display;
    return FullscreenWay::desktop;
}

}  // namespace pc::sdl
