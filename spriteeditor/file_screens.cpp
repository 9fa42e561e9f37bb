// The editor's frame in text mode: the start screen with its listing and its
// four answers, loading and saving picture files, the status line, quitting,
// and the one error handler of the program.
#include "spriteeditor/file_screens.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "common/picture.h"
#include "pc/pc.h"
#include "spriteeditor/drawing_screen.h"
#include "spriteeditor/picture_rules.h"

namespace pixshop {
namespace {

const char* const no_pictures_message = "No .PIC files in this directory.";

// The subdirectories, one to a line, a pause after each screenful.
void list_subdirectories() {
    const int screenful = 23;
    int lines = pc::cursor_row() - 1;
    std::vector<std::string> names = pc::subdirectories();
    for (size_t i = 0; i < names.size(); ++i) {
        if (lines >= screenful) {
            pc::print("Press any key to continue . . .");
            pc::wait_key();
            pc::print_line();
            lines = 0;
        }
        std::string name = names[i];
        if (name.size() < 13) name.resize(13, ' ');
        pc::print_line(name + "<DIR>");
        ++lines;
    }
}

void change_directory_screen() {
    pc::print_line();
    list_subdirectories();
    pc::print_line();
    pc::print_line("Please enter a directory name. You can also type .. to change to");
    pc::print_line("the previous directory.");
    pc::print_line();
    pc::print("Change to which directory? :");
    std::string answer = trimmed(pc::read_line());
    // An empty answer keeps the directory; no command interpreter is left
    // running for the user.
    if (!answer.empty()) pc::change_directory(answer);
}

// A drive letter means what the emulated PC's change_drive makes of it: C is
// the host's file system, where the program already is, and any other letter
// is a drive that is not ready (error 71, which ends the program through the
// handler like every file error). A key that is no letter names no drive and
// changes nothing.
void change_drive_screen() {
    pc::print_line();
    pc::print_line("Press a drive letter :");
    std::string key = pc::wait_key();
    if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
        pc::change_drive(static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
}

void show_error(int error_number) {
    pc::print_line("Unexplainable error - code" + shown_number(error_number) +
                   ". If this error keeps on occurring");
    pc::print_line("please note what you did just before it and report it.");
}

void new_picture(EditorState& state) {
    pc::print_line();
    pc::color(15);
    pc::print_line("Initialising....");
    state.current_file_name = "?";
    state.picture.values.fill(0);
    picture_replaced(state);
}

// Returns whether the picture was read; a missing file has been reported
// ("No .PIC files ...") by then.
bool load_picture(EditorState& state, const std::string& answer) {
    std::string name = answer + ".pic";
    pc::print_line();
    pc::print_line();
    pc::color(15);
    pc::print_line("Loading file...");
    std::string line;
    if (!common::read_picture_file(name, line)) return false;
    pc::print_line("Decompressing...");
    pc::Image sprite = common::decode_picture_line(line, false);
    for (int y = 1; y <= picture_height; ++y)
        for (int x = 1; x <= picture_width; ++x) state.picture.at(x, y) = sprite.at(x - 1, y - 1);
    state.current_file_name = name;
    picture_replaced(state);
    return true;
}

}  // namespace

void install_error_handler() {
    pc::set_error_handler([](int error_number) {
        if (error_number == pc::err_file_not_found) {
            pc::print_line();
            pc::print_line(no_pictures_message);
            return;
        }
        show_error(error_number);
        pc::end_program(1);
    });
}

void start_screen(EditorState& state) {
    for (;;) {
        pc::set_title("PIXSHOP");
        pc::screen(pc::Mode::text80x25);
        pc::cls();
        pc::color(14);
        pc::print_line("OWL Sprite Editor Version 2.2 ");
        pc::print_line();
        state.current_colour = 7;
        state.cursor_shown = true;
        pc::color(10);
        pc::files("*.PIC");
        pc::print_line();
        pc::print_line();
        pc::print_line();
        pc::color(11);
        pc::print_line(
            "Filename (no ext.) or hit ENTER for new file or . to change directory or : to");
        pc::print("change drive :");
        std::string answer = trimmed(pc::read_line());
        if (answer == ".") {
            change_directory_screen();
        } else if (answer == ":") {
            change_drive_screen();
        } else if (answer.empty()) {
            new_picture(state);
            enter_drawing_screen(state);
            return;
        } else if (load_picture(state, answer)) {
            // A name that is not there is reported (53) and the read from the
            // unopened file (52) ends the program.
            enter_drawing_screen(state);
            return;
        }
    }
}

void save_picture(EditorState& state) {
    pc::locate(23, 1);
    pc::print(std::string(39, ' '));
    pc::locate(23, 1);
    pc::print("Filename (no ext.): ");
    std::string answer = trimmed(pc::read_line());
    pc::Image sprite;
    sprite.width = picture_width;
    sprite.height = picture_height;
    sprite.pixels.resize(state.picture.values.size());
    for (size_t i = 0; i < sprite.pixels.size(); ++i) {
        int colour = round_colour(state.picture.values[i]);
        if (colour < 0 || colour > 255) {
            pc::raise_error(pc::err_illegal_function_call);
            colour = 0;
        }
        sprite.pixels[i] = static_cast<std::uint8_t>(colour);
    }
    const int error = pc::save_file(
        answer, ".pic", [&](const std::string& name) { common::write_picture_file(name, sprite); });
    if (error == 0) {
        state.current_file_name = answer + ".pic";
        state.picture_changed = false;
        // Blanks typed around the name would otherwise leave letters of the
        // prompt's line behind the shorter status line.
        pc::locate(23, 1);
        pc::print(std::string(39, ' '));
        show_status_line(state);
    } else {
        // A save that fails must not take the picture with it: the user
        // reads the message, as the handler shows an error, and goes back to
        // the drawing screen, drawn again with the picture and its name as
        // they were.
        show_error(error);
        pc::print("Picture not saved. Press a key...");
        pc::wait_key();
        redraw_drawing_screen(state);
    }
}

void show_status_line(const EditorState& state) {
    pc::locate(23, 1);
    if (state.current_file_name == "?")
        pc::print("Current picture is not saved");
    else
        pc::print("Current file is " + state.current_file_name);
}

void quit_editor() {
    pc::screen(pc::Mode::text80x25);
    pc::cls();
    pc::end_program(0);
}

void pixshop_main() {
    install_error_handler();
    EditorState state;
    pc::set_close_guard([&state] { return state.drawing && state.picture_changed; });
    for (;;) start_screen(state);
}

}  // namespace pixshop
