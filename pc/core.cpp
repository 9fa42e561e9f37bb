// Temporary link stand-ins for the emulated PC's core while it is written.
#include <cstdlib>

#include "pc/internal.h"
#include "pc/pc.h"

namespace pc {

void set_error_handler(ErrorHandler) {}
void raise_error(int) {}
// std::exit does not unwind the stack, so destructors of the program's local objects do not run
// and control does not come back to run().
void end_program(int exit_status) { std::exit(exit_status); }
// The arguments are ignored, and 0 is returned once the program function returns by itself.
int run(int, char**, const std::string&, ProgramMain program) {
    program();
    return 0;
}
// The string is static, so the returned reference stays valid between calls.
const std::string& command_tail() {
    static std::string s;
    return s;
}
const std::string& data_directory() {
    static std::string s = ".";
    return s;
}
void screen(Mode) {}
// Stays at text mode whatever screen() was given.
Mode current_mode() { return Mode::text80x25; }
void color(int) {}
void color(int, int) {}
// Colours 7 on 0 match the starting values in core::Video.
int foreground_colour() { return 7; }
int background_colour() { return 0; }
void cls() {}
void locate(int, int) {}
int cursor_row() { return 1; }
int cursor_column() { return 1; }
void print(const std::string&) {}
void print_line(const std::string&) {}
void pset(int, int, int) {}
int point(int, int) { return 0; }
void line(int, int, int, int, int) {}
void box(int, int, int, int, int) {}
void view(int, int, int, int) {}
void view_reset() {}
Image get_image(int, int, int, int) { return {}; }
void put_image(int, int, const Image&, PutMode) {}
TextCell text_cell(int, int) { return {}; }
void out_port(int, int) {}
Rgb palette_entry(int) { return {0, 0, 0}; }
MouseRegisters mouse(int) { return {}; }
bool mouse_present() { return false; }
// An empty string means no key, so a loop that polls for one does not end here, while wait_key()
// answers Enter at once.
std::string inkey() { return ""; }
std::string wait_key() { return "\r"; }
std::string read_line() { return ""; }
double read_number(const std::string&) { return 0; }
double timer() { return 0; }
void randomize(double) {}
double rnd() { return 0; }
std::int32_t clock_reads_per_tick() { return 1000; }
void count_loop(std::int32_t) {}
// The same 90 ms as the default in core::Options.
double step_delay_ms() { return 90; }
// Opening fails for every name, and eof() is true, so a loop that reads until the end of a file
// stops before its first read.
bool open(int, const std::string&, OpenMode) { return false; }
bool open_shipped(int, const std::string&) { return false; }
void close(int) {}
void close_all() {}
bool eof(int) { return true; }
bool read_file_line(int, std::string&) { return false; }
bool read_file_item(int, std::string&) { return false; }
bool read_file_number(int, double&) { return false; }
bool write_file(int, const std::string&, bool) { return false; }
bool write_file_atomic(const std::string&, const std::vector<std::string>&) { return false; }
void files(const std::string&) {}
std::vector<std::string> matching_files(const std::string&) { return {}; }
std::vector<std::string> subdirectories() { return {}; }
void change_directory(const std::string&) {}
// The backslash is escaped: the string is the root of drive C.
std::string current_directory() { return "C:\\"; }
void change_drive(char) {}
void shell(const std::string&) {}

namespace detail {
// Time stands still at 0, and wait_until() returns immediately, so a loop that waits for now_ms()
// to advance would not finish.
double now_ms() { return 0; }
void wait_until(double) {}
void service() {}
void trace(const std::string&) {}
bool headless() { return true; }
// The frame is left just as the caller passed it.
void render_frame(Frame&, bool) {}
// A constant value: comparing two reads shows no change of the screen.
std::uint64_t screen_generation() { return 0; }
PointerView pointer_view() { return {}; }
void push_key(const std::string&) {}
void host_mouse(double, double, int) {}
void host_quit() {}
void speaker_output(double) {}
}  // namespace detail
}  // namespace pc
