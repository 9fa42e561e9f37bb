// Runs a piece of code as a program on a fresh headless PC, in-process, with
// an optional input script, and collects the errors it raised (the handler
// returns, so the program goes on) and the trace.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "tests/support/scratch_dir.h"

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
    // The status the run must end with. 2 is the PC refusing to start (a
    // bad option, setting or script line): the body must not have run.
    int status = 0;
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The names in a directory, sorted.
inline std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file's permission bits.
inline unsigned mode_of(const std::string& name) {
    struct stat st {};
    ::stat(name.c_str(), &st);
    return st.st_mode & 07777;
}

// An environment variable set for one run and put back as it was after it.
class ScopedEnv {
  public:
    ScopedEnv(const std::string& name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name.c_str())) old_ = old;
        setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

// Runs `body` as the program. Each run has a scratch folder of its own (the
// script, the trace, snapshots, and an empty settings folder as
// XDG_CONFIG_HOME, so the developer's own settings cannot change or stop the
// run), removed afterwards. The run fails the test if the program ended with
// another status than `setup.status`, or if the body never started (or, for a
// refused start, did).
inline Outcome run_program(const std::function<void()>& body, const Given& setup = {}) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "qp6-pctest-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a scratch folder";
        return {};
    }
    const fs::path work = pattern;
    fs::create_directories(work / "config");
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
    Outcome out;
    {
        ScopedEnv config("XDG_CONFIG_HOME", (work / "config").string());
        for (const auto& [k, v] : setup.env) setenv(k.c_str(), v.c_str(), 1);
        bool started = false;
        char name[] = "pctest";
        char* argv[] = {name, nullptr};
        out.status = pc::run(1, argv, "pctest", [&] {
            started = true;
            pc::set_error_handler([&](int e) { out.errors.push_back(e); });
            body();
        });
        // The handler refers to `out`, and the PC keeps its handler after run():
        // an error raised after the returned Outcome is gone would write through
        // a dangling reference.
        pc::set_error_handler({});
        for (const auto& [k, v] : setup.env) unsetenv(k.c_str());
        // Nothing of this run may reach a later one (a test that runs the
        // PC itself would write its trace into this removed folder).
        for (const char* v : {"QP6_SCRIPT", "QP6_TRACE", "QP6_SNAPSHOTS"}) unsetenv(v);
        if (setup.status == 2)
            EXPECT_FALSE(started) << "the program started although it was refused";
        else
            EXPECT_TRUE(started) << "the program body never ran (status " << out.status << ")";
        EXPECT_EQ(out.status, setup.status) << "the program's status";
    }
    std::istringstream lines(slurp(work / "trace.txt"));
    for (std::string l; std::getline(lines, l);) out.trace.push_back(l);
    std::error_code ec;
    fs::remove_all(work, ec);
    return out;
}

using qp6test::InScratchDir;

}  // namespace pctest
