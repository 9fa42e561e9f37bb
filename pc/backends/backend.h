// The host interface of the emulated PC: what the machine asks of whatever
// runs it. Each backend implements every entry: the headless one (a virtual
// clock, no display, snapshots at the end), the window (SDL2) and the page
// (WebAssembly). The machine holds exactly one at any time and never asks
// which it is. A build links the headless backend and its one display.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/internal.h"

namespace pc::detail {

struct Frame;
// What the backends take from the settings, handed to the one a run asks
// for when it is made: no backend reads a setting anywhere else.
// The headless backend's:
struct HeadlessSettings {
    std::string clock;    // the time of day TIMER starts at, "HH:MM:SS"
    double idle_limit_s;  // a program idling after its script ends after this long
};
// A display's (the page keeps its own volume):
struct DisplaySettings {
    int scale;  // the window's size, times 320x240
    bool fullscreen;
    double volume;
    bool gamepad;  // pads work, with these buttons' keys
    std::vector<PadButton> gamepad_buttons;
    std::string record_path;  // the window's session recording; "" none
    std::string present;      // the window's way of presenting: "", gpu or surface
};
// The choice between them, and each one's own.
struct BackendSettings : HeadlessSettings, DisplaySettings {
    // Setting "display": headless on the virtual clock, else this build's display.
    bool headless;
};

// What a keyboard or mouse read found, as the clock sees it.
enum class Read {
    found,    // something, or a read that does not wait for anything
    nothing,  // a poll found nothing new: the program is likely polling in a loop
    waiting,  // a read that waits until a key comes
};

// SHELL: another program, to be run while this one waits for its end.
struct ProgramRun {
    std::string command;                   // the command line as the program gave it
    std::string path;                      // the program found beside this one; "" none
    std::vector<std::string> arguments;    // the words after the program's name
    std::vector<std::string> environment;  // NAME=VALUE, as the child gets it
};

class Backend {
  public:
    virtual ~Backend() = default;

    // ---- the clock
    // Milliseconds since the PC started. Monotonic.
    virtual double now_ms() const = 0;
    // Seconds since midnight when the PC started: TIMER's origin.
    virtual double start_seconds() const = 0;
    // One look of a wait (a step delay, a tone, a held last screen): returns
    // by t_ms, and sooner for a host event or at the next due moment
    // (core::next_due_ms). The caller services the machine and looks again.
    virtual void wait_until(double t_ms) = 0;
    // The program read the keyboard or the mouse. On the virtual clock a
    // read takes 1 ms; on the real clock one that found nothing lets the
    // program rest until a host event or the next due moment.
    virtual void read(Read what) = 0;

    // ---- input and the frame
    // Takes the host's events (into push_key, host_key_down, host_mouse,
    // host_quit, ...) and presents a frame when one is due. Called at every
    // operation of the program: returns quickly.
    virtual void pump() = 0;

    // ---- sound
    // A square wave of hz from now on (0: silence).
    virtual void speaker_frequency(double hz) = 0;

    // ---- another program
    // Runs it and returns at its end, keeping the machine serviced meanwhile
    // (a close ends both). False when there is no such program.
    virtual bool run_program(const ProgramRun& run) = 0;

    // ---- the end of the program
    // The program has ended (its status is known, its files are still open).
    virtual void program_ended() = 0;
    // It ended by itself: from now on show `screen` (its last screen) with
    // `hint` drawn below it by the backend (never into screen memory), while
    // the machine goes on pumping until a key, a click or a close. False
    // from a backend that does not: the run then ends at once.
    virtual bool hold_last_screen(const Frame& screen, const std::string& hint) = 0;

    // ---- the title
    // Where the user is, for the window's (the page's) title. Called only
    // when it changes.
    virtual void set_title(const std::string& title) = 0;
};

// The PC on a virtual clock (see headless/headless.h); TIMER starts at
// start_seconds past midnight.
std::unique_ptr<Backend> make_headless_backend(double start_seconds, double idle_limit_s);
// The same at the settings' defaults: the PC outside a run.
std::unique_ptr<Backend> make_headless_backend();

// This build's display: the window in the native build, the page in the
// WebAssembly one (the build links exactly one). nullptr when none can be
// opened; it has said why on stderr.
std::unique_ptr<Backend> make_display_backend(const std::string& title,
                                              const DisplaySettings& settings);

// The backend the options ask for. On failure: nullptr, the problem in
// words and the run's exit status.
struct BackendChoice {
    std::unique_ptr<Backend> backend;
    std::string problem;
    int status = 0;
};
BackendChoice make_backend(const std::string& title, const BackendSettings& settings);

// SHELL on this build's host: starts the program and returns at its end,
// servicing the machine while it runs and calling `meanwhile` (a short
// sleep of the backend's) between looks; a close of this program ends the
// other one too. False when it could not be started.
bool run_program_and_wait(const ProgramRun& run, const std::function<void()>& meanwhile);

// A problem that stops the PC before it starts: on stderr, and in a message
// box when there may be no terminal to read it (a program started from the
// desktop menu) and a display is wanted.
void report_start_problem(const std::string& title, const std::string& problem);

}  // namespace pc::detail
