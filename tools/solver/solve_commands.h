// The solver's subcommands of the qp6 tool.
#pragma once

#include "tools/qp6/commands.h"

namespace qp6solve {

int solve(const qp6tool::Arguments& args);       // qp6 solve LEVEL [--script OUT]
int solve_game(const qp6tool::Arguments& args);  // qp6 solve-game --script OUT

}  // namespace qp6solve
