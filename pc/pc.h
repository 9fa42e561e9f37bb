// The emulated PC: the one interface the game, the editors and the setup
// program are written against. It stands in for VGA, the mouse driver, the
// PC speaker, the keyboard buffer, the clock and MS-DOS, in the shape a
// BASIC-era program expects them. It knows nothing of any program built on it.
//
// Failure model: every failing operation calls the program's single error
// handler (set_error_handler) with a BASIC run-time error number. The handler
// either ends the program (end_program, which does not return) or returns;
// then the failed operation is skipped: it returns false / leaves its outputs
// as they were, and the program goes on with its next step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pc {

// ---------------------------------------------------------------- errors --

// BASIC run-time error numbers used across the programs.
enum ErrorNumber : int {
    err_illegal_function_call = 5,  // argument out of range
    err_overflow = 6,
    err_out_of_memory = 7,
    err_bad_file_number = 52,
    err_file_not_found = 53,
    err_device_io = 57,
    err_disk_full = 61,
    err_input_past_end = 62,
    err_bad_file_name = 64,
    err_permission_denied = 70,
    err_disk_not_ready = 71,
    err_path_file_access = 75,
    err_path_not_found = 76,
};

// The errors writing a file can raise (57, 61, 64, 70, 71, 75, 76): a
// program that saves the user's work answers them and lets the user go on.
bool file_write_error(int error_number);

using ErrorHandler = std::function<void(int error_number)>;

// Installs the program's one handler; replaces any earlier one.
void set_error_handler(ErrorHandler handler);

// Reports a run-time error: calls the handler (or, with none installed, ends
// the program with status 1 after printing the number). Returns only when the
// handler returned, i.e. the program continues with its next step.
void raise_error(int error_number);
// The same for an error that concerns a file: while the handler runs,
// error_file() gives the file's name as the program named it.
void raise_error(int error_number, const std::string& file_name);
// The name of the file the error being handled concerns; empty for an error
// of no file in particular, and outside the handler.
const std::string& error_file();

// Ends the program at once with the screen left as it is (the DOS END
// statement, or a return to DOS). Never returns: unwinds to run().
[[noreturn]] void end_program(int exit_status = 0);

// --------------------------------------------------------------- closing --

// Closing the window (or SIGTERM, Ctrl+C) ends a program at its next call,
// never with a file half-written. A program with work to lose installs a
// guard: while the guard says there is unsaved work, a close becomes a
// request instead. close_requested() then reports it until the program
// declines it, and a wait_key() running or starting after it returns ""
// once, so the program can go to its own question as if the user chose to
// leave. A second close while the request stands ends the program. An empty
// guard restores the default.
void set_close_guard(std::function<bool()> has_unsaved_work);
bool close_requested();
// The user chose to stay after all: the request is dropped, and the next
// close asks again.
void decline_close();

// ------------------------------------------------------------ the host --

// The title of the window (the page's title in the browser): where the user
// is, outside the emulated screen. Setting the title it already has costs
// nothing, so a program may set it on every pass.
void set_title(const std::string& title);
const std::string& title();

// The screen as it is now is the one a program that ends by itself holds
// (see hold_last_screen in docs/platform.md) when it leaves its screen blank
// at the end: for a program whose last screen worth reading is cleared on
// the way out.
void keep_screen_for_end();

// ------------------------------------------------------ program start-up --

// What a program's main() hands to run(). The DOS command tail is built from
// the arguments that remain after the platform's own "--" options: the
// arguments joined by single blanks, with one leading blank as DOS gives it
// (empty when there are none).
using ProgramMain = std::function<void()>;

// Starts the PC (window or headless, per options and environment), runs the
// program and returns its exit status. Catches end_program; writes the
// "final" snapshot in headless runs.
int run(int argc, char** argv, const std::string& program_name, ProgramMain program);

// A program's own command line, for the usage that --help, -h and "/?"
// print on stdout (with every option and setting of the platform) instead
// of starting the program.
struct Usage {
    // The forms of the program's arguments, each with what it does; an empty
    // form is the program started without any.
    std::vector<std::pair<std::string, std::string>> forms;
    // Command tails (leading blanks dropped) that the program answers with
    // a help text of its own: it runs without a window, its screen is
    // printed above the usage, and it ends as it would.
    std::vector<std::string> own_help;
};
int run(int argc, char** argv, const std::string& program_name, const Usage& usage,
        ProgramMain program);

// The command tail as MS-DOS passes it (unchanged: leading blank, case kept).
const std::string& command_tail();

// A yes-or-no setting that a program follows itself (a row of the settings
// table whose value is a flag): its value for this run, from the settings
// file, the environment or an option. False for a key that is no flag.
bool flag_setting(const std::string& key);

// Directory of the running executable's own shipped data: where shipped files
// are looked for after the current directory (see open_shipped).
const std::string& data_directory();

// ---------------------------------------------------------------- video --

enum class Mode { text80x25, graphics320x200 };

// Switches mode, clears the screen, resets colours; entering graphics loads
// the VGA default palette and makes the whole screen the viewport.
void screen(Mode mode);
Mode current_mode();

// COLOR fg[, bg]. Text mode: fg 0..31 (16 and up blink), bg taken mod 8.
// Graphics: fg is the palette index used for text and by default for drawing;
// bg is ignored. A value outside 0..255 is error 5.
void color(int foreground);
void color(int foreground, int background);
int foreground_colour();
int background_colour();

// CLS: clears the screen (text mode: in the current background; graphics: the
// viewport to colour 0) and puts the cursor at row 1, column 1.
void cls();
// CLS 0: the whole screen, whatever the viewport; the viewport stays in force.
void cls_screen();

// Cursor on the text grid (80x25 in text mode, 40x25 in graphics), 1-based.
// An out-of-range position is error 5.
void locate(int row, int column);
int cursor_row();
int cursor_column();

// PRINT: writes text at the cursor in the current colours, wrapping at the
// right edge and scrolling at the bottom. Character 7 rings the bell instead
// of printing; 13 and 10 are taken as a line break only by print_line's end.
void print(const std::string& text);
void print_line(const std::string& text = "");  // text, then a line break

// Graphics primitives (mode 13h). Coordinates are relative to the viewport and
// clipped to it; colours outside 0..255 are error 5.
void pset(int x, int y, int colour);
int point(int x, int y);  // -1 outside the viewport
void line(int x1, int y1, int x2, int y2, int colour);
void box(int x1, int y1, int x2, int y2, int colour);  // outline rectangle
// VIEW (x1,y1)-(x2,y2): drawing area in absolute pixels; later coordinates are
// relative to its top-left corner. view_reset() makes the whole screen the area.
void view(int x1, int y1, int x2, int y2);
void view_reset();

// A captured rectangle of palette indices (GET / PUT).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row by row
    // The pixel at (x, y); 0 outside the image (never an undefined read).
    std::uint8_t at(int x, int y) const {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
        return x >= 0 && y >= 0 && x < width && y < height && i < pixels.size() ? pixels[i] : 0;
    }
};
enum class PutMode { pset, exclusive_or };
Image get_image(int x1, int y1, int x2, int y2);  // inclusive corners
void put_image(int x, int y, const Image& image, PutMode mode = PutMode::pset);

// Text-mode screen memory, for programs that read it back (1-based).
struct TextCell {
    std::uint8_t code = ' ';
    std::uint8_t attribute = 0x07;
};
TextCell text_cell(int row, int column);

// ---------------------------------------------------------------- palette --

// OUT port, value. Supports the DAC: 0x3C8 (write index), 0x3C9 (red, green,
// blue in turn, 0..63, then the index advances). Other ports are ignored.
void out_port(int port, int value);
struct Rgb {
    std::uint8_t r, g, b;  // 0..63
};
Rgb palette_entry(int index);

// ------------------------------------------------------------------ mouse --

struct MouseRegisters {
    int buttons = 0;  // bit 0 left, bit 1 right (1 = left, 2 = right, 3 both)
    int x = 0;        // driver virtual coordinates (see below)
    int y = 0;
};
// INT 33h, functions 0 reset, 1 show, 2 hide, 3 read position and buttons.
// Text mode: x 0..632, y 0..192 in steps of 8. Graphics: x 0..638 (twice the
// pixel column), y 0..199. Without a mouse every read gives buttons 0.
MouseRegisters mouse(int function);
bool mouse_present();

// --------------------------------------------------------------- keyboard --

// INKEY$: "" when the buffer is empty, one character, or "\0" followed by the
// scan code for an extended key (Up 72, Left 75, Right 77, Down 80, End 79,
// Delete 83, Home 71, PgUp 73, PgDn 81, Insert 82, F1..F10 59..68).
std::string inkey();
// Waits for one key, no echo; same result form as inkey. Returns "" once
// when a close is requested (see set_close_guard).
std::string wait_key();
// LINE INPUT: reads a line typed with echo and Backspace editing, ended by
// Enter (not part of the result; the line break is printed).
std::string read_line();
// INPUT of one number: reads a line; text that is not a number prints
// "Redo from start", then the prompt again, and reads again. prompt is printed
// before each attempt exactly as given.
double read_number(const std::string& prompt);

// ---------------------------------------------------- clock and pacing --

// TIMER: seconds since midnight, in steps of one 18.2 Hz tick.
double timer();
// RANDOMIZE seed / RND: a seedable uniform generator in [0, 1).
void randomize(double seed);
double rnd();

// The step delay of a BASIC-era program is an empty counting loop calibrated
// against the clock. Here clock_reads_per_tick() is the emulated PC's fixed
// answer to "how many clock reads fit in one tick", and count_loop(n) takes
// n / (20 * clock_reads_per_tick()) of the configured step delay, so a
// calibration of 20 x reads gives exactly one step delay and fractions keep
// their ratios.
std::int32_t clock_reads_per_tick();
void count_loop(std::int32_t passes);
double step_delay_ms();  // the configured length of one step delay

// ---------------------------------------------------------------- speaker --

// SOUND hz, ticks: a tone for effect use; the program waits until it ends.
// Pre-empts background music for its length. Frequency outside 37..32767 is
// error 5.
void sound(double hz, double ticks);
// PLAY: the music notation subset (MB, MF, On, Ln, notes A..G). Background
// notes go to the queue; foreground notes are waited for. Bad text: error 5.
void play(const std::string& music);
// ON PLAY(threshold) GOSUB handler; PLAY ON / PLAY STOP / PLAY OFF.
enum class EventState { enabled, suspended, disabled };
void on_play(int threshold, std::function<void()> handler);
void play_event(EventState state);
// The console bell (also what printing character 7 does).
void bell();

// ------------------------------------------------------------------- files --

// BASIC file numbers 1..15. Names are matched without regard to letter case in
// the current directory; a created file replaces one that exists under
// another case. Text lines end with CR LF on write; reads accept CR LF or LF.
enum class OpenMode { input, output, append };
// OPEN: on failure raises 53 / 64 / 70 / 75 / 76 and returns false.
bool open(int file_number, const std::string& name, OpenMode mode);
// As open for input, but a name not found in the current directory is also
// looked for in data_directory(): for the files a program ships with.
bool open_shipped(int file_number, const std::string& name);
void close(int file_number);  // closing an unopened number does nothing
void close_all();
// EOF(n); an unopened number is error 52 (and reads as true).
bool eof(int file_number);
// LINE INPUT #n: everything up to the line end. Past the end: error 62;
// unopened: error 52. On error out is left unchanged and false returned.
bool read_file_line(int file_number, std::string& out);
// INPUT #n for one string item: leading blanks skipped; an item starting with a
// double quote runs to the next double quote (across line ends); otherwise to
// the first comma or line end.
bool read_file_item(int file_number, std::string& out);
// INPUT #n for one number: blanks and line ends before it are skipped; it
// ends at a blank, comma or line end; a non-numeric item reads as 0, one too
// large is error 6, none before the end of the file error 62.
bool read_file_number(int file_number, double& out);
// PRINT #n: text, then CR LF unless newline is false.
bool write_file(int file_number, const std::string& text, bool newline = true);
// Writes a whole file safely: to a temporary beside it, then renamed over the
// old one, so a failure leaves the old file as it was. Raises the error and
// returns false on failure.
bool write_file_atomic(const std::string& name, const std::vector<std::string>& lines);
// KILL: removes a file of the current directory (case-blind). None there:
// error 53; a read-only file (no owner's write bit): error 70.
bool kill_file(const std::string& name);
// The save of the user's work: `write` writes the file named by the typed
// name with the extension (a typed name that names_no_file is error 64,
// before anything is written). Returns 0, or the number of the error that
// failed the write (one of file_write_error's), which goes to the caller
// instead of the handler: the program tells the user and goes on with the
// work kept. Any other error goes to the handler as from every call.
using FileWriter = std::function<void(const std::string& file_name)>;
int save_file(const std::string& typed_name, const std::string& extension, const FileWriter& write);
// A file of the current directory for the program's own brief use (work
// handed to another program): created empty under a name no file there has
// in any letter case, the stem followed by a number, then the extension, so
// it can never take the place of a file of the user's. Returns the name, or
// "" after raising the error that stopped it (70 in a read-only directory).
std::string create_scratch_file(const std::string& stem, const std::string& extension);
// Removes such a file when its use is over. Quiet: nothing is raised, and a
// file that is gone already is no failure.
void remove_scratch_file(const std::string& name);

// ---------------------------------------------------------------- MS-DOS --

// FILES pattern: prints the DOS-style listing (directory line, matching names
// several to a line, free bytes) at the cursor. No match: error 53 after the
// directory line.
void files(const std::string& pattern);
// Names in the current directory matching a DOS pattern (case-blind), sorted.
std::vector<std::string> matching_files(const std::string& pattern);
std::vector<std::string> subdirectories();
// CHDIR; ".." is the parent. Missing: error 76.
void change_directory(const std::string& path);
// Current drive letter and path in DOS form ("C:\GAMES\QP6").
std::string current_directory();
// Drive change: a letter A..Z. C: is the host's file system (C:\ its root);
// any other drive has no disk in it: error 71 (see docs/platform.md).
void change_drive(char letter);
// SHELL command: runs an outside program that ships beside this program
// (case-blind), waiting while the window stays alive. The current directory
// is not searched: a program started from its own directory finds its
// companions there anyway, and a folder of levels may hold anything. An
// unknown command prints "Bad command or file name". True when the program
// ran (whatever it did), false when none did.
bool shell(const std::string& command);

// A typed name that names no file, before the program adds an extension:
// empty, only dots, or only a drive or directory ("C:", "LEVELS\").
bool names_no_file(const std::string& typed_name);
// A name of a file of the current directory itself: no directory separator,
// no drive but the current one (C:), and not "." or "..".
bool in_current_directory(const std::string& name);

}  // namespace pc
