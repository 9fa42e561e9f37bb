// The game's single error handler: one screen per kind of failure, and the
// rule of which failures end the program and which let it go on.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "game/screen/screen.h"
#include "game/session/game_state.h"
#include "game/shell/shell.h"
#include "pc/pc.h"

namespace qp6 {

namespace {

// Turns a failure number into a screen text and decides whether the program ends or goes on.
// handle_error tests in a fixed order: lack of memory ends the run, a missing file depends on
// error_context and no_user_levels, permission and disk failures wait for a key and return, and
// other numbers get the general screen with this date and the version. Returning means carrying
// on, so code that raises an error must cope with its step not having happened, as add_checked
// does by keeping the old value.
const std::string compile_date = "17/06/97";
const std::string version_text = "Version number: QP6 1.1";

// Error ends leave the screen as it is; the status tells a script why.
constexpr int error_exit_status = 1;

// The screens name no file; a player at a terminal also gets its name and
// the error on stderr, so that "A file is missing" says which one.
const char* error_text(int error_number) {
    switch (error_number) {
        case pc::err_out_of_memory:
            return "out of memory";
        case pc::err_bad_file_number:
            return "bad file number";
        case pc::err_file_not_found:
            return "file not found";
        case pc::err_device_io:
            return "device I/O error";
        case pc::err_disk_full:
            return "disk full";
        case pc::err_input_past_end:
            return "input past end of file";
        case pc::err_bad_file_name:
            return "bad file name";
        case pc::err_permission_denied:
            return "permission denied";
        case pc::err_disk_not_ready:
            return "disk not ready";
        case pc::err_path_file_access:
            return "path or file access error";
        case pc::err_path_not_found:
            return "path not found";
        default:
            return "run-time error";
    }
}

void name_the_file(int error_number) {
    const std::string& file = pc::error_file();
    if (file.empty()) return;
    std::fprintf(stderr, "quilpap6: %s: %s (error %d)\n", file.c_str(), error_text(error_number),
                 error_number);
}

void print_lines(std::initializer_list<const char*> lines) {
    for (const char* line : lines) pc::print_line(line);
}

[[noreturn]] void insufficient_memory_screen() {
    // Like the other print_lines texts here, this one is broken below 40 characters, so it also
    // fits a 40-column screen.
    print_lines({
        "You have insufficient memory to play",
        "THE QUILL PAPERS 6. Try removing any",
        "TSRs from your AUTOEXEC.BAT, or try",
        "running from DOS rather than Windows.",
        "Note: Quill Papers 6 uses conventional",
        "memory under DOS, so the amount of",
        "extended memory has no effect - this",
        "problem can still occur whether you",
        "have just 1Mb or over 32Mb RAM! Try",
        "loading TSRs into HIGH MEMORY (using",
        "LOADHIGH in your AUTOEXEC and",
        "DEVICEHIGH in CONFIG.SYS).",
    });
    pc::end_program(error_exit_status);
}

[[noreturn]] void missing_file_screen() {
    print_lines({
        "A file is missing from THE QUILL PAPERS",
        "6. If this game is on your hard drive",
        "and you have a copy on disk which",
        "works then try and copy the files",
        "over. A fresh copy waits for you at:",
        "  http://www.example.org/owl/",
        "  e-mail: owl@example.org",
    });
    pc::end_program(error_exit_status);
}

void permission_screen() {
    print_lines({
        "Permission denied - THE QUILL PAPERS 6",
        "could not access a file. This could",
        "be due to a write-protected disk or",
        "a file-sharing violation on a",
        "network. Press a key...",
    });
    pc::wait_key();
}

void disk_out_screen() {
    print_lines({
        "The disk has been taken out of the",
        "drive. Please insert it and then press",
        "a key...",
    });
    pc::wait_key();
}

void general_error_screen(int error_number) {
    print_lines({
        "An error has occurred in your version",
        "of THE QUILL PAPERS 6.",
        "",
        "If this problem keeps returning with no",
        "explanation please report it to me",
        "(e-mail: owl@example.org)",
        "and tell me the error code (below)",
        "and the version number and date under-",
        "neath so I can fix the problem in the",
        "next version. Press Q to exit the",
        "program or any other key to retry.",
        "",
    });
    // The number as BASIC prints it: a blank where a plus sign would stand.
    std::string number_line = "Error number:";
    // Error 6 reads "Error number: 6"; a negative number needs no blank because to_string supplies
    // the minus sign.
    if (error_number >= 0) number_line += ' ';
    number_line += std::to_string(error_number);
    pc::print_line(number_line);
    pc::print_line(version_text);
    pc::print_line("Compile date: " + compile_date);
}

}  // namespace

void handle_error(int error_number) {
    // The kept run's file is the port's own: a failure there leaves the game
    // as it was, and kept_run.cpp tells the player on stderr.
    if (game.error_context == 3) {
        game.kept_run_error = static_cast<std::int16_t>(error_number);
        return;
    }
    if (error_number != pc::err_file_not_found && game.user_level_flag == 0) {  // 1
        // The whole screen, also while the sprite loading's small viewport is
        // in force: the error text must stand alone, not amid the title.
        pc::cls_screen();
        set_palette(15, 63, 63, 63);
    }
    pc::color(15);  // 2

    if (error_number == pc::err_out_of_memory) {  // 3
        name_the_file(error_number);
        insufficient_memory_screen();
    }

    if (error_number == pc::err_file_not_found) {  // 4
        if (game.error_context == 1) {
            pc::print_line(
                "There are no user levels in the Quill Papers 6 directory. Please press a key...");
            pc::wait_key();
            game.no_user_levels = 1;
        } else if (game.error_context == 2) {
            game.user_level_missing = 1;
            return;
        }
        if (game.no_user_levels == 0) {
            name_the_file(error_number);
            missing_file_screen();
        }
    }

    if (error_number == pc::err_permission_denied || error_number == pc::err_disk_not_ready)
        name_the_file(error_number);
    if (error_number == pc::err_permission_denied) permission_screen();  // 5
    if (error_number == pc::err_disk_not_ready) disk_out_screen();       // 6

    if (error_number == pc::err_file_not_found || error_number == pc::err_permission_denied ||
        error_number == pc::err_disk_not_ready)
        return;  // 7

    name_the_file(error_number);
    general_error_screen(error_number);  // 8
    const std::string key = pc::wait_key();
    if (key == "Q" || key == "q" || key == "\x1b") pc::end_program(error_exit_status);
}

}  // namespace qp6
