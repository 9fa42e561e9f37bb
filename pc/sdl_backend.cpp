// The SDL2 window and audio backend of the emulated PC. (Being filled in.)
#include "pc/internal.h"

namespace pc::detail {

std::unique_ptr<Backend> make_sdl_backend(const std::string&, int, bool, double) { return nullptr; }

}  // namespace pc::detail
