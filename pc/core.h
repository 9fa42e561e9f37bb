// State of the emulated PC's core, shared by its own source files (machine,
// video, input, files, DOS, script, snapshots). Nothing outside pc/ sees it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/backends/backend.h"
#include "pc/internal.h"
#include "pc/pc.h"

namespace pc::core {

// Thrown by end_program and caught by run(): unwinds the program's stack.
struct ProgramEnd {
    int status;
    bool by_error_handler = false;  // ended from inside the error handler
};

// What each part of the PC takes from the settings. The parts are handed
// their own at start-up (run() in machine.cpp) and never see the rest.
// The keyboard and the mouse driver's:
struct InputSettings {
    bool no_mouse;  // a PC without a mouse driver
    // The keyboard's own repeat of a held key: first repeat after the delay,
    // then `repeat_rate` a second (0: no repeat).
    double repeat_delay_ms;
    double repeat_rate;
};
// The machine's own: its pace, the end of a run, snapshots and SHELL.
struct RunSettings {
    double step_delay_ms;
    // In the window, the screen a program ends on stays until a key or click.
    bool hold_last_screen;
    std::string snapshot_dir;  // "" the current directory
    std::string shell_script;  // a SHELL child's script; "" none
};

// The platform options, from defaults, the settings file, the environment and
// the "--" command-line options, in that order of precedence (last wins).
// Each field's names, range, default and documentation are one row of the
// settings table (pc/machine/settings.cpp); this record only holds the
// values, each in the slice of the part that takes it.
struct Options : InputSettings, RunSettings, detail::BackendSettings {
    Options();  // every field at the table's default
    // Read at start-up alone:
    std::string script_path;
    std::string trace_path;
    // Followed by the programs themselves, asked for by name (flag_setting):
    // the game keeps a run on its world map between programs (QUILPAP6.SAV).
    bool keep_run;
};

// The table's defaults, headless.
Options in_process_options();

// One parsed line of an input script.
struct ScriptLine {
    enum class Kind { key, type, mouse, down, up, wait, snap, polls, quit, hold, close } kind;
    std::string text;  // key, hold: the key as inkey gives it; type: the keys; snap: the name
    int a = 0, b = 0;  // mouse x y; down/up button mask; wait, hold ms; polls count
    int source_line = 0;
};

struct Script {
    std::vector<ScriptLine> lines;
    size_t next = 0;
    double resume_at_ms = 0;           // a `wait` holds the next line until then
    std::uint64_t resume_at_poll = 0;  // a `polls` holds it until this many reads
    bool waiting_polls = false;
    std::deque<std::string> pending_keys;  // typed keys waiting for room in the BIOS buffer
    double last_progress_ms = 0;           // virtual time the script last moved on
    std::string held_key;                  // a `hold` line's key, released at resume_at_ms
    bool holding = false;
    bool used_up() const { return next >= lines.size(); }
};

struct Machine {
    // Outside run() (code tested in-process) the PC keeps the table's
    // defaults; run() hands it the run's.
    RunSettings settings = in_process_options();
    std::string program_name;
    std::string command_tail;
    std::string exe_dir;
    std::string data_dir;
    // The host: its clock, input, frames, sound and SHELL. Never empty:
    // outside a run the PC keeps a headless one's virtual time.
    std::unique_ptr<detail::Backend> backend = detail::make_headless_backend();
    Script script;
    bool have_script = false;
    std::FILE* trace_file = nullptr;
    ErrorHandler error_handler;
    bool in_error_handler = false;
    std::string error_file;  // the file of the error being handled
    bool in_service = false;
    bool quit_requested = false;  // the program ends at its next call
    bool running = false;
    bool printing_help = false;  // headless only to print its help: no snapshot
    // Closing for a program that guards unsaved work (set_close_guard).
    std::function<bool()> close_guard;
    bool close_pending = false;   // a close asked and not declined
    bool close_reported = false;  // a waiting read has already given up for it
    bool closed_by_user = false;  // the run ends on the user's close: no last-screen hold
    std::string title;            // the host's title, as last set
    bool have_kept_screen = false;  // keep_screen_for_end: kept_screen is the one to hold
    detail::Frame kept_screen;
    std::uint64_t keyboard_reads = 0;  // counted for `polls`
    double clock_read_ms = -1e9;       // when the program last read TIMER
};

Machine& machine();

// One key in the BIOS buffer; `repeat` marks one made by the keyboard's own
// repeat of a held key (dropped when that key is released).
struct BufferedKey {
    std::string key;
    bool repeat = false;
};

// The keyboard's repeat of the key held last (see typematic.cpp).
class Typematic {
  public:
    // A key went down: it becomes the repeating one (a key held before stops).
    void press(const std::string& key, double now_ms);
    // A key went up; true when it was the repeating one.
    bool release(const std::string& key);
    void release_all();
    // True once for each repeat due by now_ms (call until false).
    bool repeat_due(double now_ms, double delay_ms, double rate);
    // When the next repeat is due; +inf while no key repeats.
    double next_repeat_ms(double delay_ms, double rate) const;
    const std::string& key() const { return key_; }
    bool held() const { return held_; }

  private:
    std::string key_;
    bool held_ = false;
    int repeats_ = 0;
    double pressed_ms_ = 0;
};

// Keyboard buffer and mouse driver state.
struct Input {
    InputSettings settings = in_process_options();
    std::deque<BufferedKey> keys;  // at most 15, as the BIOS buffer
    Typematic typematic;
    int pointer_x = 320;           // driver space 0..639 x 0..199 in both modes
    int pointer_y = 100;
    int host_buttons = 0;
    // Host buttons pressed since the last position read: a click whose press
    // and release both came in one pump (a busy page, a loaded machine)
    // still reads as down once.
    int host_pressed = 0;
    int script_buttons = 0;
    int visibility = -1;  // 0 = shown
    MouseRegisters last{};
};
Input& input();
// Empty buffer, pointer centred, the generator's first state, the run's settings.
void reset_input(const InputSettings& settings);
constexpr size_t key_buffer_size = 15;
// Puts the repeats of the held key that are due into the buffer; run by
// service().
void update_typematic();
// A key the script language names ("Right", "Esc", "q"), as inkey gives it;
// "" for an unknown name.
std::string key_of_name(const std::string& name);

// Closing and the end of a run (see closing.cpp).
// The program ends at its next call, whatever it guards (a script's `quit`,
// a second close).
void force_quit();
// True once after SIGINT or SIGTERM reached the process.
bool take_host_signal();
// The screen's text, rows without trailing blanks, trailing empty rows left
// out: text mode its 80 columns, graphics the 40x25 grid of printed characters.
std::string screen_text();
// In the window, after a program ended by itself: keeps its last screen
// shown until a key, a click or a close (when the run's hold_last_screen).
void hold_last_screen();

// Video memory and registers.
struct Video {
    Mode mode = Mode::text80x25;
    std::array<TextCell, 80 * 25> text{};
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(320 * 200, 0);
    std::array<std::uint8_t, 40 * 25> grid_chars{};  // last character printed per graphics cell
    std::array<Rgb, 256> palette{};
    int dac_index = 0;
    int dac_component = 0;
    std::array<std::uint8_t, 3> dac_pending{};
    int fg = 7, bg = 0;
    int row = 1, col = 1;       // col may be columns()+1: a wrap is pending
    bool input_cursor = false;  // the blinking cursor of a typed line (text mode)
    int view_x1 = 0, view_y1 = 0, view_x2 = 319, view_y2 = 199;
    std::uint64_t generation = 1;
};
Video& video();
int text_columns();  // 80 or 40
void reset_video(Mode mode);

// A keyboard or mouse read, told to the backend's clock (a read takes 1 ms
// of virtual time; one that found nothing may rest on the real clock).
void read_made(detail::Read what);

// Script and snapshots.
bool load_script(const std::string& path, std::string& error);
void run_due_script_lines();
// Where script lines may run: at keyboard and mouse reads and inside waits
// (step delays, tones), never in the middle of drawing, so a snap at the
// start of a script shows the screen the program first waits on.
void script_point();
void write_snapshot(const std::string& name);

// Files.
void close_all_files();
// True while a file is open for writing: a quit waits until it is closed, so
// no file is left half-written.
bool output_files_open();

// Code page 437 to Unicode.
char32_t cp437_to_unicode(std::uint8_t code);
std::string cp437_to_utf8(std::uint8_t code);

// Embedded fonts (generated at build time).
extern const std::uint8_t font_8x16[256][16];
extern const std::uint8_t font_8x8[256][8];

// The standard VGA palettes loaded by a mode switch.
const std::array<Rgb, 256>& vga_default_palette();
const std::array<Rgb, 256>& text_mode_palette();
// Attribute-controller mapping of the 16 text colours to DAC entries.
extern const std::array<std::uint8_t, 16> text_colour_dac;

std::uint32_t rgb_of(Rgb c);

}  // namespace pc::core
