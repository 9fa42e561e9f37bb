// Seams inside the emulated PC, between its core (screen, input, clock,
// files, the headless harness) and the parts that hang off it: the speaker
// model and the host backends (SDL window and audio, headless). Not for
// programs: they include pc.h only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pc::detail {

// ------------------------------------------------------------ the clock --

// Milliseconds since the PC started: virtual in headless runs, real in the
// window. Monotonic.
double now_ms();
// Waits until now_ms() >= t, servicing the machine meanwhile (host events,
// script lines, the speaker, pending music events). Headless: jumps the
// virtual clock, running script lines whose time falls inside the wait.
void wait_until(double t_ms);

// Called at the entry of every public pc:: call: pumps host events, runs due
// script lines, advances the speaker and runs a pending music-event handler
// (never re-entrantly). Cheap when there is nothing to do.
void service();

// One line of the QP6_TRACE file: "<virtual ms> <event> <args>". No-op when
// tracing is off.
void trace(const std::string& event_and_args);
// The same for an event that belongs to the moment at_ms (<= now_ms()).
void trace(const std::string& event_and_args, double at_ms);

bool headless();

// ------------------------------------------------------------ the speaker --
// Implemented by the speaker model (speaker.cpp). All of it runs on the
// program's thread.

void speaker_reset();
// Advances the note queue to now_ms(): starts notes whose time has come,
// raises the queue-low event. Called by service().
void speaker_update();
// Runs the music-event handler if one is pending and the event is enabled;
// called by service() when it is safe (not inside another handler).
void speaker_dispatch_event();
// The next moment the speaker has something to do (a note starts or ends, a
// tone ends, a raised music event waits to run); +inf when it is idle.
double speaker_next_due_ms();

// --------------------------------------------------------- host backends --

// What the screen shows, as a person sees it (through the palette, text-mode
// blinking at its current phase, without the mouse pointer), in 0xRRGGBB.
// Text mode: 720 x 400 (9x16 cells); graphics: 320 x 200.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
};
void render_frame(Frame& out, bool blink_on);
// Incremented whenever screen memory, palette or mode change.
std::uint64_t screen_generation();

// Pointer shape and place for the backend to draw over the frame (never into
// screen memory): visible only when the driver's counter is 0.
struct PointerView {
    bool visible = false;
    bool text_mode = false;
    int x = 0;  // frame pixels
    int y = 0;
};
PointerView pointer_view();

// Input from the host into the emulated PC. Keys are named as inkey()
// returns them (one character, or "\0" + scan code).
// One press that never repeats (a character of composed text input).
void push_key(const std::string& key);
// A key went down / up. The press goes into the buffer at once; while the
// key is held the PC's own keyboard repeats it (first after
// key_repeat_delay_ms, then at a steady rate), and its release drops its
// repeats still waiting. The host's repeat events must not be fed in.
void host_key_down(const std::string& key);
void host_key_up(const std::string& key);
// Every held key up (the window lost the focus, a pad went away).
void host_keys_released();
// The first repeat's delay: a press released sooner never repeated.
double key_repeat_delay_ms();
// The pointer in frame-relative coordinates 0..1 and the host's buttons
// (bit 0 left, bit 1 right).
void host_mouse(double fx, double fy, int buttons);
// The user closed the window (SIGTERM and Ctrl+C come the same way). By
// default the program is ended cleanly at the next service(); a program
// that guards unsaved work (pc::set_close_guard) is asked instead, and a
// second close while that question stands ends it.
void host_quit();

// Gamepads (settings gamepad, gamepad_buttons): the d-pad and the left
// stick are the arrow keys; each button listed gives its key. Buttons are
// named as SDL's game-controller interface names them ("a", "b", "start",
// "back", ...).
struct PadButton {
    std::string button;
    std::string key;
};
struct GamepadSetting {
    bool enabled = true;
    std::vector<PadButton> buttons;
};
GamepadSetting gamepad_setting();

// Below a held last screen (see Backend::hold_last_screen).
inline constexpr const char* last_screen_hint = "press a key to close";
// One line of text in the PC's 8x16 font, light grey on black: 8 pixels a
// character, 16 high. For the lines a backend draws itself.
void render_text_line(Frame& out, const std::string& text);
// A message for a user who may have no terminal (a program started from the
// desktop menu): a message box when a display is there. False when none
// could be shown.
bool show_message_box(const std::string& title, const std::string& text);

// A host backend: the SDL window or the browser page; a headless run has none.
class Backend {
public:
    virtual ~Backend() = default;
    // Processes host events (feeding push_key / host_mouse / host_quit) and
    // presents a frame when the screen changed. Returns quickly.
    virtual void pump() = 0;
    // Sleeps until a host event arrives or max_ms passes (keeps idle polls
    // off the CPU); may return sooner for a moment of its own (the next
    // blink phase of a screen with something blinking, a frame held back by
    // the display's refresh), so that the next pump() draws it. The caller
    // passes the time until its next due moment (core::next_due_ms), at most
    // 250 ms.
    virtual void idle(double max_ms) = 0;
    // Sound output: start a square wave of hz now (0 = silence).
    virtual void speaker_frequency(double hz) = 0;
    // The program has ended by itself: from now on show its last screen with
    // `hint` drawn below it by the backend (never into screen memory), while
    // the PC goes on pumping until a key, a click or a close. False from a
    // backend that cannot: the run then ends at once.
    virtual bool hold_last_screen(const std::string& hint) {
        (void)hint;
        return false;
    }
};
// Created by pc::run() from the options; nullptr when headless.
std::unique_ptr<Backend> make_sdl_backend(const std::string& title, int scale, bool fullscreen,
                                          double volume);

// Writes a frame as an RGB PNG (snapshots, the screenshot key). False on
// failure.
bool write_png(const std::string& path, const Frame& frame);

// Speaker output, routed to the backend (window) or nowhere (headless).
void speaker_output(double hz);

}  // namespace pc::detail
