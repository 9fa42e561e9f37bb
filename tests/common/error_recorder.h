// A test's error handler: records every error number and lets the program
// continue, as a player who presses a key on the error screen does.
#pragma once

#include <vector>

#include "pc/pc.h"

struct ErrorRecorder {
    std::vector<int> numbers;
    ErrorRecorder() {
        pc::set_error_handler([this](int n) { numbers.push_back(n); });
    }
    ~ErrorRecorder() {
        pc::set_error_handler([](int) {});
    }
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;
};
