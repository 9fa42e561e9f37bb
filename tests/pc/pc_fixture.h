// Runs a piece of code as a program on a fresh headless PC, in-process, and
// collects the errors it raised (the handler returns, so the program goes on).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <vector>

#include "pc/pc.h"

namespace pctest {

struct Outcome {
    int status = -1;
    std::vector<int> errors;
};

inline Outcome run_program(const std::function<void()>& body) {
    setenv("QP6_DISPLAY", "headless", 1);
    for (const char* v : {"QP6_SCRIPT", "QP6_TRACE", "QP6_SNAPSHOTS", "QP6_NO_MOUSE", "QP6_CLOCK", "QP6_STEP_DELAY"})
        unsetenv(v);
    Outcome out;
    char name[] = "pctest";
    char* argv[] = {name, nullptr};
    out.status = pc::run(1, argv, "pctest", [&] {
        pc::set_error_handler([&](int e) { out.errors.push_back(e); });
        body();
    });
    return out;
}

}  // namespace pctest
