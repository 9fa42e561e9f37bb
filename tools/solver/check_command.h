// qp6 check: the solver's verdict on a level maker's own level.
#pragma once

#include "tools/qp6/commands.h"

namespace qp6solve {

// The states a check explores before it gives up without a verdict.
constexpr std::size_t check_state_limit = 4'000'000;

// Exit statuses: solvable, cannot be completed, file not read (or a wrong
// command line), no verdict within the state limit.
enum CheckStatus {
    check_solvable = 0,
    check_unsolvable = 1,
    check_unreadable = 2,
    check_no_verdict = 3
};

int check(const qp6tool::Arguments& args);  // qp6 check LEVEL.LEV [--limit STATES]

}  // namespace qp6solve
