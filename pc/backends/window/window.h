// The window backend's own factory, for its tests and benchmarks, which open
// a window with given settings outside a run.
#pragma once

#include <memory>
#include <string>

#include "pc/backends/backend.h"

namespace pc::detail {

// An SDL2 window of 320x240 times the settings' scale (fullscreen on the
// desktop when asked), its audio at their volume 0..1. nullptr when there is
// no display.
std::unique_ptr<Backend> make_sdl_backend(const std::string& title,
                                          const DisplaySettings& settings);

}  // namespace pc::detail
