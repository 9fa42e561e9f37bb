// Code page 437 as Unicode: shared by the core and the font generator.
#pragma once

#include <cstdint>

namespace pc {

// The Unicode code point of each code page 437 character, with the graphic
// characters 1 to 31 and 127 that the VGA font shows (0 shows as a blank).
extern const char32_t cp437_unicode[256];

}  // namespace pc
