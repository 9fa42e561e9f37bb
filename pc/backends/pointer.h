// The mouse driver's pointer as every display backend draws it over the
// frame (never into screen memory): in text mode the cell under it with its
// colours inverted, in graphics an arrow.
#pragma once

#include "pc/internal.h"

namespace pc::detail {

// Text mode: the 9x16 cell under the pointer; graphics: the arrow at the
// pointer, clipped at the frame's edges. Nothing when it is hidden.
void draw_pointer(Frame& frame, const PointerView& pointer);

}  // namespace pc::detail
