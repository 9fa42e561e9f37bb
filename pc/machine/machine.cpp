// The emulated PC's heart: start-up (options, backend, script, trace), the
// clock (the backend's), the service beat every call runs, the error
// handler, and the end of a program (the backend's end, the exit trace).
#include <signal.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>

#include "pc/backends/backend.h"
#include "pc/core.h"
#include "pc/machine/due.h"
#include "pc/machine/options.h"
#include "pc/machine/settings.h"
#include "pc/machine/usage.h"

namespace pc {

namespace core {

// The state is built once, out of line, so the accessor called at every
// operation is a test and a load.
[[gnu::noinline]] static Machine* build_machine() {
    static Machine m;
    return &m;
}
Machine& machine() {
    static Machine* const m = build_machine();
    return *m;
}

// Ctrl+C, a kill from the host or a closed terminal (SIGHUP) ends the
// program as closing the window does: at the next call, with no file left
// half-written.
static volatile sig_atomic_t host_signal = 0;
static void on_host_signal(int) {
    host_signal = 1;
}
static constexpr int host_quit_signals[] = {SIGINT, SIGTERM, SIGHUP};

bool take_host_signal() {
    if (!host_signal) return false;
    host_signal = 0;
    return true;
}

void script_point() {
    Machine& m = machine();
    if (m.have_script && m.running) run_due_script_lines();
}

void read_made(detail::Read what) {
    machine().backend->read(what);
}

namespace {

// One tick is 65536 / 1193180 s, the PIT's rate of 18.2 Hz.
constexpr double tick_s = 65536.0 / 1193180.0;

// TIMER changes only at a tick: a program watching it (within the last
// second) sees nothing new before the next one.
const DueMoment next_clock_tick{[] {
    const Machine& m = machine();
    const double now = detail::now_ms();
    if (now - m.clock_read_ms >= 1000) return HUGE_VAL;
    const double tick_ms = tick_s * 1000.0;
    const double origin_ms = m.backend->start_seconds() * 1000.0;
    return (std::floor((origin_ms + now) / tick_ms) + 1) * tick_ms - origin_ms;
}};

}  // namespace

static void open_trace(Machine& m, const std::string& path) {
    if (path.empty()) return;
    m.trace_file = std::fopen(path.c_str(), "w");
    if (!m.trace_file) {
        std::fprintf(stderr, "%s: cannot write the trace %s\n", m.program_name.c_str(),
                     path.c_str());
        return;
    }
    // Written in large blocks and whole when the run ends (also by a signal
    // or the error handler): a flush per event was a system call per note,
    // a large part of a headless replay's time.
    std::setvbuf(m.trace_file, nullptr, _IOFBF, 1 << 16);
}

static std::string executable_dir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0 ? argv0 : ".", ec);
    return exe.parent_path().string();
}

// Shipped data: beside an installed program in share/quilpap6 of its prefix, else the
// compiled-in install path. The staged game directory finds its data in the
// current directory, where the player starts it.
static std::string find_data_dir(const std::string& exe_dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // bin/ or libexec/quilpap6/ of an install prefix
    for (const char* up : {"..", "../.."}) {
        const fs::path beside = fs::path(exe_dir) / up / "share" / "quilpap6";
        if (fs::is_directory(beside, ec)) return fs::weakly_canonical(beside, ec).string();
    }
#ifdef QP6_INSTALL_DATADIR
    return QP6_INSTALL_DATADIR;
#else
    return exe_dir;
#endif
}

static void finish(Machine& m, int status) {
    m.close_guard = nullptr;  // it may refer to the program's state, gone now
    if (!m.printing_help) m.backend->program_ended();
    close_all_files();
    detail::speaker_output(0);
    hold_last_screen();
    m.running = false;
    if (m.trace_file) {
        detail::trace("exit " + std::to_string(status));
        std::fclose(m.trace_file);
        m.trace_file = nullptr;
    }
    detail::speaker_output(0);
    m.backend = detail::make_headless_backend();  // the PC outside a run
}

}  // namespace core

using namespace core;

void set_error_handler(ErrorHandler handler) {
    machine().error_handler = std::move(handler);
}

void raise_error(int error_number) {
    raise_error(error_number, std::string());
}

void raise_error(int error_number, const std::string& file_name) {
    Machine& m = machine();
    // An error inside the handler itself cannot be handled again: as in
    // BASIC, it ends the program.
    if (!m.error_handler || m.in_error_handler) {
        if (file_name.empty())
            std::fprintf(stderr, "%s: run-time error %d\n", m.program_name.c_str(), error_number);
        else
            std::fprintf(stderr, "%s: %s: run-time error %d\n", m.program_name.c_str(),
                         file_name.c_str(), error_number);
        if (!m.running) return;  // outside run() there is no program to end
        end_program(1);
    }
    m.in_error_handler = true;
    m.error_file = file_name;
    struct Reset {
        ~Reset() {
            machine().in_error_handler = false;
            machine().error_file.clear();
        }
    } reset;
    m.error_handler(error_number);
}

const std::string& error_file() {
    return machine().error_file;
}

void end_program(int exit_status) {
    throw ProgramEnd{exit_status, machine().in_error_handler};
}

const std::string& command_tail() {
    return machine().command_tail;
}

const std::string& data_directory() {
    return machine().data_dir;
}

int run(int argc, char** argv, const std::string& program_name, ProgramMain program) {
    return run(argc, argv, program_name, Usage{}, std::move(program));
}

int run(int argc, char** argv, const std::string& program_name, const Usage& usage,
        ProgramMain program) {
    Machine& m = machine();
    close_all_files();
    m = Machine{};  // a fresh PC for every run (tests run several in one process)
    // The settings, from the table's defaults (in a window) on. Each part is
    // handed its own below; only this start-up and the table's views for
    // programs (flag_setting) see them all.
    Options options;
    m.program_name = program_name;
    std::vector<std::string> rest;
    std::string problem;
    bool help = false;
    if (!options::gather(argc, argv, options, rest, problem, &help)) {
        detail::report_start_problem(program_name, problem);
        return 2;
    }
    m.command_tail.clear();
    for (const auto& a : rest) m.command_tail += " " + a;
    // A help request never opens a window. A program with a help text of
    // its own shows it on the virtual clock; its screen is printed.
    const size_t first = m.command_tail.find_first_not_of(' ');
    const std::string tail = first == std::string::npos ? "" : m.command_tail.substr(first);
    const bool own_help = !help && usage::asks_for_own_help(tail, usage);
    if (help || (usage::asks_for_help(tail, usage) && !own_help)) {
        std::fputs(usage::text(options::command_name(argc, argv), usage).c_str(), stdout);
        return 0;
    }
    if (own_help && !options.headless) options.headless = m.printing_help = true;
    settings::keep_for_programs(options);
    m.settings = options;
    m.exe_dir = executable_dir(argc > 0 ? argv[0] : nullptr);
    m.data_dir = find_data_dir(m.exe_dir);
    if (!options.script_path.empty()) {
        std::string error;
        if (!load_script(options.script_path, error)) {
            std::fprintf(stderr, "%s: %s\n", program_name.c_str(), error.c_str());
            return 2;
        }
        m.have_script = true;
    }
    detail::BackendChoice chosen = detail::make_backend(program_name, options);
    if (!chosen.backend) {
        std::fprintf(stderr, "%s: %s\n", program_name.c_str(), chosen.problem.c_str());
        return chosen.status;
    }
    m.backend = std::move(chosen.backend);
    m.title = program_name;  // the window opened with it
    open_trace(m, options.trace_path);
    host_signal = 0;
    // A signal the program was started to ignore (nohup) stays ignored.
    for (int s : host_quit_signals)
        if (::signal(s, on_host_signal) == SIG_IGN) ::signal(s, SIG_IGN);
    reset_video(Mode::text80x25);
    reset_input(options);
    detail::speaker_reset();
    m.running = true;
    int status = 0;
    try {
        try {
            detail::service();
            program();
        } catch (const std::bad_alloc&) {
            // Out of memory is BASIC's error 7: the handler shows its screen
            // and ends the program; nothing can go on after it.
            raise_error(err_out_of_memory);
            status = 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: internal error: %s\n", program_name.c_str(), e.what());
            status = 1;
        }
    } catch (const ProgramEnd& end) {
        status = end.status;
        // The error screen's words also go where a terminal or a desktop
        // log keeps them: the window that shows them may be gone soon.
        if (end.by_error_handler)
            std::fprintf(stderr, "%s: ended by a run-time error; its last screen:\n%s",
                         program_name.c_str(), screen_text().c_str());
    }
    finish(m, status);
    if (own_help)
        std::fputs(
            (screen_text() + "\n" + usage::text(options::command_name(argc, argv), usage)).c_str(),
            stdout);
    for (int s : host_quit_signals)
        if (::signal(s, SIG_DFL) == SIG_IGN) ::signal(s, SIG_IGN);
    return status;
}

// ------------------------------------------------------------- clock --

double timer() {
    detail::service();
    Machine& m = machine();
    m.clock_read_ms = detail::now_ms();
    // Reading the clock takes no virtual time: only step delays, tones,
    // `wait` lines and keyboard and mouse reads move it.
    const double seconds =
        std::fmod(m.backend->start_seconds() + detail::now_ms() / 1000.0, 86400.0);
    return std::floor(seconds / tick_s) * tick_s;
}

std::int32_t clock_reads_per_tick() {
    return 1000;
}

void count_loop(std::int32_t passes) {
    detail::service();
    if (passes <= 0) return;
    const double ms =
        static_cast<double>(passes) / (20.0 * clock_reads_per_tick()) * step_delay_ms();
    detail::wait_until(detail::now_ms() + ms);
}

double step_delay_ms() {
    return machine().settings.step_delay_ms;
}

namespace detail {

double now_ms() {
    return machine().backend->now_ms();
}

void trace(const std::string& event_and_args) {
    trace(event_and_args, now_ms());
}

void trace(const std::string& event_and_args, double at_ms) {
    Machine& m = machine();
    if (!m.trace_file) return;
    std::fprintf(m.trace_file, "%lld %s\n", static_cast<long long>(std::floor(at_ms)),
                 event_and_args.c_str());
}

void service() {
    Machine& m = machine();
    if (m.in_service || !m.running) return;
    m.in_service = true;
    struct Leave {
        ~Leave() { machine().in_service = false; }
    } leave;
    m.backend->pump();
    if (take_host_signal()) detail::host_quit();
    update_typematic();
    if (m.quit_requested && !output_files_open()) {
        m.quit_requested = false;
        throw ProgramEnd{0};
    }
    speaker_update();
    m.in_service = false;
    speaker_dispatch_event();
}

void wait_until(double t_ms) {
    Machine& m = machine();
    for (;;) {
        script_point();
        service();
        if (now_ms() >= t_ms) break;
        m.backend->wait_until(t_ms);
    }
}

void speaker_output(double hz) {
    machine().backend->speaker_frequency(hz);
}

}  // namespace detail
}  // namespace pc
