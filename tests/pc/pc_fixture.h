// Runs a piece of code as a program on a fresh headless PC, in-process, with
// an optional input script, and collects the errors it raised (the handler
// returns, so the program goes on) and the trace.
#pragma once

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace pctest {

struct Outcome {
    int status = -1;
    std::vector<int> errors;
    std::vector<std::string> trace;
};

struct Given {
    Given() = default;
    Given(std::string s, std::map<std::string, std::string> e = {})
        : script(std::move(s)), env(std::move(e)) {}
    std::string script;
    std::map<std::string, std::string> env;
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline Outcome run_program(const std::function<void()>& body, const Given& setup = {}) {
    namespace fs = std::filesystem;
    const fs::path work = fs::temp_directory_path() / ("qp6-pctest-" + std::to_string(::getpid()));
    fs::create_directories(work);
    setenv("QP6_DISPLAY", "headless", 1);
    for (const char* v : {"QP6_SCRIPT", "QP6_TRACE", "QP6_SNAPSHOTS", "QP6_NO_MOUSE", "QP6_CLOCK",
                          "QP6_STEP_DELAY", "QP6_IDLE_LIMIT"})
        unsetenv(v);
    if (!setup.script.empty()) {
        std::ofstream(work / "script.txt") << setup.script;
        setenv("QP6_SCRIPT", (work / "script.txt").c_str(), 1);
    }
    setenv("QP6_TRACE", (work / "trace.txt").c_str(), 1);
    setenv("QP6_SNAPSHOTS", work.c_str(), 1);
    for (const auto& [k, v] : setup.env) setenv(k.c_str(), v.c_str(), 1);
    Outcome out;
    char name[] = "pctest";
    char* argv[] = {name, nullptr};
    out.status = pc::run(1, argv, "pctest", [&] {
        pc::set_error_handler([&](int e) { out.errors.push_back(e); });
        body();
    });
    // The handler refers to `out`, and the PC keeps its handler after run():
    // an error raised after the returned Outcome is gone would write through
    // a dangling reference.
    pc::set_error_handler({});
    std::istringstream lines(slurp(work / "trace.txt"));
    for (std::string l; std::getline(lines, l);) out.trace.push_back(l);
    for (const auto& [k, v] : setup.env) unsetenv(k.c_str());
    return out;
}

using qp6test::InScratchDir;

}  // namespace pctest
