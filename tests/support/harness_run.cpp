// Runs a built program headless in a scratch directory and collects what it
// left. Layout of one run: ROOT/run (the program's current directory and
// HarnessResult::dir), ROOT/snaps (snapshots), ROOT/script.txt, ROOT/trace.txt,
// ROOT/config (an empty XDG config home, so the user's settings do not leak in).
#include "tests/support/harness_run.h"

#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace qp6test {

namespace {

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_all(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("harness: cannot write " + path.string());
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (char c : text) {
        if (c == '\n') {
            if (!current.empty() && current.back() == '\r') current.pop_back();
            lines.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

// The scratch directories of this test process, removed when it exits unless
// QP6_KEEP_RUNS is set (to look at what a failing run left).
struct Scratch {
    std::vector<fs::path> roots;
    ~Scratch() {
        const char* keep = std::getenv("QP6_KEEP_RUNS");
        if (keep && *keep) return;
        std::error_code ec;
        for (const auto& r : roots) fs::remove_all(r, ec);
    }
};
Scratch& scratch() {
    static Scratch s;
    return s;
}

// Named by digits only: the editors print their directory on screen, and a
// random name of letters can spell a word a test looks for (or must not find).
fs::path make_root() {
    static unsigned serial = 0;
    const fs::path base = fs::temp_directory_path();
    for (int tries = 0; tries < 1000; ++tries) {
        const fs::path root =
            base / ("qp6-run-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        if (mkdir(root.c_str(), 0700) == 0) {
            scratch().roots.push_back(root);
            return root;
        }
        if (errno != EEXIST) break;
    }
    throw std::runtime_error("harness: cannot make a scratch directory");
}

// A guard against a program that never ends (a broken idle limit): far above
// any real run, so it never decides a test by timing. The longest run, the
// whole game played through under the sanitizers on a slow two-core machine,
// takes about 40 s; ctest's own per-test limit (test.sh) is above this.
constexpr auto hang_guard = std::chrono::seconds(300);

}  // namespace

std::string program_path(const std::string& name) {
    return (fs::path(QP6_GAME_DIR) / name).string();
}

std::string game_dir() {
    return QP6_GAME_DIR;
}

std::vector<std::string> HarnessResult::snap_text(const std::string& name) const {
    return split_lines(read_all(fs::path(dir) / ".." / "snaps" / (name + ".txt")));
}

std::vector<std::string> HarnessResult::snap_attr(const std::string& name) const {
    return split_lines(read_all(fs::path(dir) / ".." / "snaps" / (name + ".attr")));
}

std::vector<unsigned char> HarnessResult::snap_idx(const std::string& name) const {
    std::string bytes = read_all(fs::path(dir) / ".." / "snaps" / (name + ".idx"));
    return {bytes.begin(), bytes.end()};
}

std::string HarnessResult::file(const std::string& name) const {
    return read_all(fs::path(dir) / name);
}

bool HarnessResult::has_file(const std::string& name) const {
    return fs::exists(fs::path(dir) / name);
}

std::vector<std::string> HarnessResult::titles() const {
    std::vector<std::string> out;
    const std::string event = " title ";
    for (const std::string& line : trace) {
        const size_t at = line.find(event);
        if (at != std::string::npos && line.find_first_not_of("0123456789") == at)
            out.push_back(line.substr(at + event.size()));
    }
    return out;
}

std::string HarnessResult::last_title() const {
    const std::vector<std::string> all = titles();
    return all.empty() ? "" : all.back();
}

HarnessResult run_headless(const HarnessRun& run) {
    const fs::path root = make_root();
    const fs::path cwd = root / "run";
    fs::create_directories(cwd);
    fs::create_directories(root / "snaps");
    fs::create_directories(root / "config");
    for (const auto& [name, bytes] : run.files) {
        const fs::path target = cwd / name;
        if (target.has_parent_path()) fs::create_directories(target.parent_path());
        write_all(target, bytes);
    }
    for (const auto& [name, mode] : run.modes)
        fs::permissions(cwd / name, static_cast<fs::perms>(mode));
    for (const auto& name : run.copy_shipped)
        fs::copy_file(fs::path(game_dir()) / name, cwd / name,
                      fs::copy_options::overwrite_existing);
    write_all(root / "script.txt", run.script);

    HarnessResult result;
    result.dir = cwd.string();
    const std::string program = run.program;
    std::vector<std::string> argv_store{program};
    argv_store.insert(argv_store.end(), run.args.begin(), run.args.end());

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("harness: fork failed");
    if (pid == 0) {
        for (const char* name :
             {"QP6_SCRIPT", "QP6_TRACE", "QP6_SNAPSHOTS", "QP6_CLOCK", "QP6_NO_MOUSE",
              "QP6_IDLE_LIMIT", "QP6_RECORD", "QP6_SHELL_SCRIPT", "QP6_STEP_DELAY"})
            unsetenv(name);
        setenv("QP6_DISPLAY", "headless", 1);
        setenv("QP6_SCRIPT", (root / "script.txt").c_str(), 1);
        setenv("QP6_TRACE", (root / "trace.txt").c_str(), 1);
        setenv("QP6_SNAPSHOTS", (root / "snaps").c_str(), 1);
        setenv("QP6_IDLE_LIMIT", std::to_string(run.idle_limit_s).c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        for (const auto& [name, value] : run.env) setenv(name.c_str(), value.c_str(), 1);
        if (chdir(cwd.c_str()) != 0) _exit(126);
        // Dropped from the bounding set, the override is gone from the
        // program's process after exec, root's as well.
        if (run.bound_by_permissions && geteuid() == 0 &&
            prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0)
            _exit(cannot_bind_permissions);
        if (!freopen((root / "stdout.txt").c_str(), "w", stdout)) _exit(126);
        if (!freopen((root / "stderr.txt").c_str(), "w", stderr)) _exit(126);
        std::vector<char*> argv;
        for (auto& a : argv_store) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    bool hung = false;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() - start > hang_guard) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A directory made read-only for the run is made writable again, so
    // that the scratch directory can be removed.
    for (const auto& [name, mode] : run.modes) {
        std::error_code ec;
        if (fs::is_directory(cwd / name, ec))
            fs::permissions(cwd / name, fs::perms::owner_all, fs::perm_options::add, ec);
    }
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status)
                                           : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    result.trace = split_lines(read_all(root / "trace.txt"));
    result.stdout_text = read_all(root / "stdout.txt");
    result.stderr_text = read_all(root / "stderr.txt");
    if (hung) result.stderr_text += "\nharness: " + program + " never ended; killed\n";
    return result;
}

}  // namespace qp6test
