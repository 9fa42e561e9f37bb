// The emulated PC's heart: start-up (options, backend, script, trace), the
// clock, the service beat every call runs, the error handler, and the end of
// a program (final snapshot, exit trace).
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <thread>

#include "pc/core.h"
#include "pc/machine/options.h"
#include "pc/machine/usage.h"
#ifdef __EMSCRIPTEN__
#include "pc/backends/browser/browser.h"
#endif

namespace pc {

namespace core {

Machine& machine() {
    static Machine m;
    return m;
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

static double steady_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void script_point() {
    Machine& m = machine();
    if (m.have_script && m.running) run_due_script_lines();
}

void advance_for_poll() {
    Machine& m = machine();
    if (m.options.headless) headless_poll();
}

// Longest sleep of a waiting program: a bound for what no part announces
// (a host signal, for one), a few wakes a second.
constexpr double longest_idle_sleep_ms = 250;

double next_due_ms() {
    const Machine& m = machine();
    const double now = detail::now_ms();
    double due = detail::speaker_next_due_ms();
    const Script& s = m.script;
    if (m.have_script && m.running && !s.used_up()) {
        // `polls` lines and typed keys move on with the program's reads
        if (s.waiting_polls || !s.pending_keys.empty()) return now;
        due = std::min(due, std::max(now, s.resume_at_ms));
    }
    // TIMER changes only at a tick: a program watching it (within the last
    // second) sees nothing new before the next one.
    if (now - m.clock_read_ms < 1000) {
        constexpr double tick_ms = 65536.0 / 1193180.0 * 1000.0;
        const double since_midnight = m.start_seconds * 1000.0 + now;
        due = std::min(due, (std::floor(since_midnight / tick_ms) + 1) * tick_ms -
                                m.start_seconds * 1000.0);
    }
    return due;
}

void idle_wait(double window_ms, bool blocking) {
    Machine& m = machine();
    if (m.options.headless) {
        headless_poll();
    } else if (m.backend) {
        // A program that polls in a tight loop (or waits for a key) sleeps
        // until a host event or the next moment something is due: a note, a
        // script line, a clock tick, the backend's own blink and frames. A
        // poll or two between other work only yields window_ms.
        const double start = detail::now_ms();
        m.idle_run = start - m.idle_end_ms < 2.0 ? std::min(m.idle_run + 1, 1000) : 0;
        double sleep = window_ms;
        if (blocking || m.idle_run > 50)
            sleep = std::max(window_ms, std::min(next_due_ms() - start, longest_idle_sleep_ms));
        m.backend->idle(sleep);
        m.idle_end_ms = detail::now_ms();
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(window_ms));
    }
}

static void open_trace(Machine& m) {
    if (m.options.trace_path.empty()) return;
    m.trace_file = std::fopen(m.options.trace_path.c_str(), "w");
    if (!m.trace_file)
        std::fprintf(stderr, "%s: cannot write the trace %s\n", m.program_name.c_str(),
                     m.options.trace_path.c_str());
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

static double parse_clock(const std::string& text) {
    int h = 12, mi = 0, s = 0, used = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d%n", &h, &mi, &s, &used) != 3 ||
        used != static_cast<int>(text.size()) || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59)
        return -1;
    return h * 3600.0 + mi * 60.0 + s;
}

static double local_seconds_since_midnight() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

static void finish(Machine& m, int status) {
    m.close_guard = nullptr;  // it may refer to the program's state, gone now
    if (m.options.headless && !m.printing_help) write_snapshot("final");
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
    m.backend.reset();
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
    m.options = Options{};  // the settings' defaults: in a window
    m.program_name = program_name;
    std::vector<std::string> rest;
    std::string problem;
    bool help = false;
    if (!options::gather(argc, argv, m.options, rest, problem, &help)) {
        std::fprintf(stderr, "%s: %s\n", program_name.c_str(), problem.c_str());
        // Started from the desktop menu there is no terminal to read stderr.
        const char* display = std::getenv("QP6_DISPLAY");
        if (!isatty(2) && !(display && std::string(display) == "headless"))
            detail::show_message_box(program_name, problem);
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
    if (own_help && !m.options.headless) m.options.headless = m.printing_help = true;
    m.exe_dir = executable_dir(argc > 0 ? argv[0] : nullptr);
    m.data_dir = find_data_dir(m.exe_dir);
    m.start_seconds =
        m.options.headless ? parse_clock(m.options.clock) : local_seconds_since_midnight();
    if (m.start_seconds < 0) {
        std::fprintf(stderr, "%s: QP6_CLOCK must be HH:MM:SS, not \"%s\"\n", program_name.c_str(),
                     m.options.clock.c_str());
        return 2;
    }
    m.virtual_ms = 0;
    m.real_start = steady_ms();
    if (!m.options.script_path.empty()) {
        std::string error;
        if (!load_script(m.options.script_path, error)) {
            std::fprintf(stderr, "%s: %s\n", program_name.c_str(), error.c_str());
            return 2;
        }
        m.have_script = true;
    }
    if (!m.options.headless) {
#ifdef __EMSCRIPTEN__
        // The WebAssembly build's one display is the page.
        m.backend = detail::make_browser_backend(program_name, m.options.volume);
#else
        m.backend = detail::make_sdl_backend(program_name, m.options.scale, m.options.fullscreen,
                                             m.options.volume);
#endif
        if (!m.backend) {
            std::fprintf(
                stderr,
                "%s: no window could be opened (set QP6_DISPLAY=headless to run without one)\n",
                program_name.c_str());
            return 1;
        }
    }
    open_trace(m);
    host_signal = 0;
    // A signal the program was started to ignore (nohup) stays ignored.
    for (int s : host_quit_signals)
        if (::signal(s, on_host_signal) == SIG_IGN) ::signal(s, SIG_IGN);
    reset_video(Mode::text80x25);
    reset_input();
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
        std::fputs((screen_text() + "\n" + usage::text(options::command_name(argc, argv), usage))
                       .c_str(),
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
    // One tick is 65536 / 1193180 s, the PIT's rate of 18.2 Hz.
    constexpr double tick = 65536.0 / 1193180.0;
    // Reading the clock takes no virtual time: only step delays, tones,
    // `wait` lines and keyboard and mouse reads move it.
    const double seconds = std::fmod(m.start_seconds + detail::now_ms() / 1000.0, 86400.0);
    return std::floor(seconds / tick) * tick;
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
    return machine().options.step_delay_ms;
}

namespace detail {

bool headless() {
    return machine().options.headless;
}

double now_ms() {
    const Machine& m = machine();
    return m.options.headless ? m.virtual_ms : steady_ms() - m.real_start;
}

void trace(const std::string& event_and_args) {
    trace(event_and_args, now_ms());
}

void trace(const std::string& event_and_args, double at_ms) {
    Machine& m = machine();
    if (!m.trace_file) return;
    std::fprintf(m.trace_file, "%lld %s\n", static_cast<long long>(std::floor(at_ms)),
                 event_and_args.c_str());
    std::fflush(m.trace_file);
}

void service() {
    Machine& m = machine();
    if (m.in_service || !m.running) return;
    m.in_service = true;
    struct Leave {
        ~Leave() { machine().in_service = false; }
    } leave;
    if (m.backend) m.backend->pump();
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
    if (m.options.headless) {
        headless_wait_until(t_ms);
        return;
    }
    for (;;) {
        script_point();
        service();
        const double now = now_ms();
        const double left = t_ms - now;
        if (left <= 0) break;
        // Sleep in the backend (which wakes for host events and its own
        // frames) until a note or script line inside the wait is due, or
        // until shortly before the end (the backend's sleep is in whole ms,
        // rounded up); the last stretch in one precise sleep.
        if (left > 2.5) {
            const double until = std::min(left - 1.5, std::max(1.0, core::next_due_ms() - now));
            if (m.backend)
                m.backend->idle(until);
            else
                std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(until));
        } else {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
        }
    }
}

void speaker_output(double hz) {
    Machine& m = machine();
    if (m.backend) m.backend->speaker_frequency(hz);
}

}  // namespace detail
}  // namespace pc
