// The whole game replayed headless as one process: the solver's script from
// the main menu over the map through all twelve levels to the win page, then
// the idle limit that ends the run. Reported as the wall time of the process
// (start-up included) and as how many times faster than real time the
// script's virtual time passes; the goal is over 20,000.
//
//   bench_replay [benchmark flags] [--game=DIR] [--baseline=DIR]
//
// --game names the game directory to run (default: this build's); with
// --baseline a second build's game directory is run alongside, interleaved,
// so a change is measured against the code before it on a shared machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double idle_limit_s = 10;

struct Run {
    int status = -1;
    double wall_ms = 0;
    double cpu_ms = 0;
};

// Runs program in cwd with env added to this process's environment; the
// time is from the spawn to the reaped exit.
Run spawn(const std::string& program, const std::vector<std::string>& args, const fs::path& cwd,
          const std::vector<std::string>& env) {
    std::vector<std::string> env_store;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("QP6_", 0) != 0) env_store.push_back(entry);
    }
    env_store.insert(env_store.end(), env.begin(), env.end());
    std::vector<char*> envp, argv;
    for (auto& e : env_store) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> arg_store{program};
    arg_store.insert(arg_store.end(), args.begin(), args.end());
    for (auto& a : arg_store) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // the child starts in cwd: changed here around the spawn
    const fs::path here = fs::current_path();
    fs::current_path(cwd);
    Run r;
    pid_t pid = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int failed =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    fs::current_path(here);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return r;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.wall_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    r.cpu_ms = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One game directory made ready to replay: its shipped data and the
// solver's script in a scratch folder of its own.
struct Replay {
    std::string game;
    fs::path dir;
    std::string problem;

    explicit Replay(const std::string& game_dir) : game(game_dir) {
        std::string pattern = (fs::temp_directory_path() / "qp6-bench-replay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            problem = "no scratch folder";
            return;
        }
        dir = pattern;
        fs::create_directories(dir / "run");
        fs::create_directories(dir / "snaps");
        fs::create_directories(dir / "config");
        std::error_code ec;
        for (const char* f : {"MAP.QP6", "levels.qp6", "sprites.qp6", "QUILPAP6.CFG"})
            fs::copy_file(fs::path(game) / f, dir / "run" / f, ec);
        const Run solve =
            spawn((fs::path(game) / "qp6").string(),
                  {"solve-game", "--script", (dir / "game.txt").string()}, dir / "run", {});
        if (solve.status != 0) problem = "qp6 solve-game failed in " + game;
    }
    ~Replay() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    Run play() const {
        return spawn((fs::path(game) / "quilpap6").string(), {}, dir / "run",
                     {"QP6_DISPLAY=headless", "QP6_SCRIPT=" + (dir / "game.txt").string(),
                      "QP6_TRACE=" + (dir / "trace.txt").string(),
                      "QP6_SNAPSHOTS=" + (dir / "snaps").string(),
                      "QP6_IDLE_LIMIT=" + std::to_string(idle_limit_s),
                      "XDG_CONFIG_HOME=" + (dir / "config").string()});
    }

    // The virtual moment the run ended (the trace's last line), less the
    // idle limit it waited out on the win page: the script's own length.
    double script_ms() const {
        const std::string trace = read_all(dir / "trace.txt");
        const size_t last = trace.find_last_of('\n', trace.size() >= 2 ? trace.size() - 2 : 0);
        const double end_ms = std::atof(trace.c_str() + (last == std::string::npos ? 0 : last + 1));
        return end_ms - idle_limit_s * 1000;
    }
};

void replay(benchmark::State& state, const std::string& game) {
    Replay r(game);
    if (!r.problem.empty()) {
        state.SkipWithError(r.problem.c_str());
        return;
    }
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const Run run = r.play();
        // the idle limit ends a replay that reached the win page
        if (run.status != 3) {
            state.SkipWithError("the replay did not run to its idle limit");
            return;
        }
        state.SetIterationTime(run.wall_ms / 1000.0);
        cpu += run.cpu_ms;
        wall += run.wall_ms;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["script_s"] = r.script_ms() / 1000.0;
    state.counters["cpu_ms"] = cpu / n;
    // virtual time per wall time, over the iterations
    state.counters["x_real_time"] = r.script_ms() * n / wall;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string game = QP6_GAME_DIR, baseline;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--game=", 0) == 0)
            game = a.substr(7);
        else if (a.rfind("--baseline=", 0) == 0)
            baseline = a.substr(11);
        else {
            std::fprintf(stderr, "bench_replay: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    benchmark::RegisterBenchmark("BM_WholeGameReplay/this", replay, game)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    if (!baseline.empty())
        benchmark::RegisterBenchmark("BM_WholeGameReplay/baseline", replay, baseline)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
