// Runs one of the built programs headless in a scratch directory with a
// script, and hands back what it left: exit status, snapshots, trace, files.
// This is how end-to-end tests drive the game and the editors.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qp6test {

struct HarnessRun {
    std::string program;              // executable path (use program_path())
    std::vector<std::string> args;    // command-line arguments
    std::string script;               // QP6_SCRIPT contents (lines)
    std::map<std::string, std::string> files;  // files to create in the scratch dir before the run
    std::map<std::string, unsigned>
        modes;  // permission bits for some of them (0444, 0755; "." the directory itself)
    // The program is held to the permission bits even when the tests run as
    // root (which may write anywhere): it runs without the capability to
    // override them. Where that cannot be dropped it does not start, and the
    // run's exit status is cannot_bind_permissions.
    bool bound_by_permissions = false;
    std::vector<std::string> copy_shipped;     // shipped data files to copy in (from the game dir)
    std::map<std::string, std::string> env;    // extra environment (QP6_CLOCK, QP6_NO_MOUSE, ...)
    double idle_limit_s = 10;
};

constexpr int cannot_bind_permissions = 125;

struct HarnessResult {
    int exit_status = -1;
    std::string dir;                  // scratch directory (removed when the test process ends, kept with QP6_KEEP_RUNS=1)
    std::vector<std::string> trace;   // lines of QP6_TRACE
    std::string stdout_text, stderr_text;
    // Snapshot helpers: text-grid lines of NAME.txt, NAME.attr; idx bytes of NAME.idx.
    std::vector<std::string> snap_text(const std::string& name) const;
    std::vector<std::string> snap_attr(const std::string& name) const;
    std::vector<unsigned char> snap_idx(const std::string& name) const;
    std::string file(const std::string& name) const;  // a file the run left (raw bytes)
    bool has_file(const std::string& name) const;
    // The titles the run gave its window, in order (the trace's "title" events),
    // and the last of them ("" for none).
    std::vector<std::string> titles() const;
    std::string last_title() const;
};

// Absolute path of a program in the staged game directory ("quilpap6",
// "tileplan", "pixshop", "setup", "qp6").
std::string program_path(const std::string& name);
// The staged game directory (holds shipped data).
std::string game_dir();

HarnessResult run_headless(const HarnessRun& run);

}  // namespace qp6test
