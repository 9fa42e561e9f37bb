// The files panel's Check: qp6 check on one of the player's levels, as a
// module of its own that the page loads only when a verdict is asked for
// (check-worker.js runs it beside the page).
#include <cstdio>
#include <exception>

#include "tools/solver/check_command.h"

int main(int argc, char** argv) {
    const qp6tool::Arguments args(argv + 1, argv + argc);
    try {
        return qp6solve::check(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qp6 check: %s\n", e.what());
        return qp6solve::check_unreadable;
    }
}
