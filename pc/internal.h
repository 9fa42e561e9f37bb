// Seams inside the emulated PC, between its core (screen, input, clock,
// files, the harness) and the parts that hang off it: the speaker model and
// the host backends (pc/backends/backend.h is what the core asks of them;
// this is what they call back). Not for programs: they include pc.h only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pc::detail {

// ------------------------------------------------------------ the clock --

// Milliseconds since the PC started, on the backend's clock (virtual in
// headless runs, real in the window and the page). Monotonic.
double now_ms();
// Waits until now_ms() >= t, servicing the machine meanwhile (host events,
// script lines, the speaker, pending music events) and sleeping in the
// backend until the next due moment (pc/machine/due.h).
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
// The run's, as the table reads it (a backend is handed its own).
GamepadSetting gamepad_setting();

// Below a held last screen (see Backend::hold_last_screen in backend.h).
inline constexpr const char* last_screen_hint = "press a key to close";
// One line of text in the PC's 8x16 font, light grey on black: 8 pixels a
// character, 16 high. For the lines a backend draws itself.
void render_text_line(Frame& out, const std::string& text);
// A message for a user who may have no terminal (a program started from the
// desktop menu): a message box when a display is there. False when none
// could be shown.
bool show_message_box(const std::string& title, const std::string& text);

// Writes a frame as an RGB PNG (snapshots, the screenshot key). False on
// failure.
bool write_png(const std::string& path, const Frame& frame);

// Speaker output, routed to the backend.
void speaker_output(double hz);

}  // namespace pc::detail
