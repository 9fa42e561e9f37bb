// qp6 level-sheet: the level screens as the game's set-up draws them, side
// by side in one PNG.
#pragma once

#include "tools/qp6/commands.h"

namespace qp6solve {

int level_sheet(const qp6tool::Arguments& args);  // qp6 level-sheet SPRITES OUT.png [LEVEL...]

}  // namespace qp6solve
