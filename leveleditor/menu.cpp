// The frame of the level editor: start-up, the text-mode menu, the
// confirmations, loading, importing and saving levels, the level check, the
// user-art page and the program's one error handler.
#include <string>
#include <vector>

#include "common/level_file.h"
#include "leveleditor/editor.h"
#include "leveleditor/editor_title.h"

namespace tileplan {

namespace {

constexpr int level_file = 1;
const std::string enter_key = "\r";
const std::string escape_key = "\x1b";

void show_error_number(int error_number) {
    pc::print_line("ERROR: Error number" + number_text(error_number));
}

void error_handler(int error_number) {
    if (error_number == pc::err_file_not_found) {
        pc::print_line("No level files in this directory.");
        return;
    }
    show_error_number(error_number);
    pc::end_program(1);
}

// Reads keys (no echo, upper case) until one of the two is typed. Closing
// the window meanwhile answers `on_close` (the answer that leads towards
// leaving), when one is given; otherwise the wait goes on.
std::string read_one_of(const std::string& first, const std::string& second,
                        const std::string& on_close = "") {
    for (;;) {
        std::string key = upper_key(pc::wait_key());
        if (key.empty() && !on_close.empty() && pc::close_requested()) return on_close;
        if (key == first || key == second) return key;
    }
}

// True when the level may be discarded: it is saved, or the user said "Y".
// A close during another question declines it, so that the way to the exit
// question is free; during the exit question itself the question stays.
bool confirm_discard(const EditorState& state, const std::string& question) {
    if (state.level_saved) return true;
    if (state.sound_on) pc::bell();
    pc::print_line("Current level is not saved!! " + question + " anyway? [Y/N]:");
    return read_one_of("Y", "N", question == "Exit" ? "" : "N") == "Y";
}

std::string typed_line(const std::string& prompt) {
    pc::print(prompt);
    return trim_blanks(pc::read_line());
}

// Loading and importing: nine rows, then (when loading) up to ten names.
void read_level_file(EditorState& state, bool import_codes) {
    std::string name = typed_line("Enter filename (no extension):") + ".lev";
    // A file that is not there is reported (53) and the reads that follow
    // meet an unopened file (52), which ends the program.
    pc::open(level_file, name, pc::OpenMode::input);
    Grid grid = state.grid;
    for (int r = 1; r <= grid_rows; ++r) {
        std::string line;
        if (pc::read_file_line(level_file, line)) set_row(grid, r, line, import_codes);
    }
    state.grid = grid;
    state.history.clear();
    if (!import_codes) {
        for (auto& art_name : state.user_art_names) art_name.clear();
        for (size_t k = 0; k < state.user_art_names.size() && !pc::eof(level_file); ++k)
            pc::read_file_item(level_file, state.user_art_names[k]);
    }
    pc::close(level_file);
    state.level_saved = true;
    state.file_name = name;
}

void level_check(const EditorState& state, std::string& menu_choice) {
    pc::cls();
    for (const std::string& line : check_report(state.grid)) pc::print_line(line);
    pc::print_line();
    pc::print_line();
    pc::print_line("This is only a simple guide. QPLEd cannot guarantee that a level will be");
    pc::print_line("completely free of bugs, only that the number of start points, exits, levers");
    pc::print_line("and teleports are within the limits. Press a key...");
    menu_choice = pc::wait_key();
}

void user_art_page(EditorState& state) {
    for (;;) {
        pc::cls();
        for (int k = 0; k <= 9; ++k)
            pc::print_line("User art no." + number_text(k) + ":" +
                           state.user_art_names[static_cast<size_t>(k)]);
        pc::print_line();
        pc::print_line("[C]hange filename");
        pc::print_line("[E]xit QPLEd User Art");
        if (read_one_of("C", "E", "E") == "E") return;
        pc::print_line();
        std::optional<int> slot = user_art_slot(pc::read_number("Enter user art no.:"));
        // There are only ten names: another number changes nothing, and no
        // file name is asked for.
        if (!slot) continue;
        const std::string typed = typed_line("Enter new filename (no extension):");
        // The level file holds names as list items: one with a comma or a
        // leading quote would come back as other names than were saved.
        if (!user_art_name_reloads(typed)) {
            pc::print_line("A user art filename cannot hold a comma or begin with a quote.");
            pc::print_line("The name was not changed. Press a key...");
            pc::wait_key();
            continue;
        }
        state.user_art_names[static_cast<size_t>(*slot)] = typed + ".PIC";
    }
}

void show_menu() {
    pc::screen(pc::Mode::text80x25);
    pc::color(14);
    pc::print_line("Owl QPLEd v1.1");
    pc::color(7);
    pc::print_line();
    pc::files("*.lev");
    pc::print_line();
    pc::print_line();
    pc::color(15);
    for (const char* option :
         {"Choose an option:", "[N]ew level", "E[d]it loaded level", "S[p]ecify User Art filenames",
          "[L]oad level", "[S]ave level", "[I]mport Quill Papers 5 level", "[C]heck", "[E]xit"})
        pc::print_line(option);
}

void menu(EditorState& state) {
    for (;;) {
        show_menu();
        show_title(state);
        // Closing the window is as if the user chose Exit: the level is
        // not lost without the question.
        std::string choice = pc::close_requested() ? escape_key : upper_key(pc::wait_key());
        if (choice.empty() && pc::close_requested()) choice = escape_key;
        if (choice == "E" || choice == escape_key) {
            if (confirm_discard(state, "Exit")) {
                pc::cls();
                pc::end_program(0);
            }
            pc::decline_close();  // the user stays; a later close asks again
        }
        if (choice == "L" && confirm_discard(state, "Load new level"))
            read_level_file(state, false);
        if (choice == "I" && confirm_discard(state, "Load new level")) read_level_file(state, true);
        if (choice == "S") save_dialogue(state, false);
        if (choice == "N" && confirm_discard(state, "Start new level")) {
            new_level(state.grid, state.user_art_names);
            state.history.clear();
            state.level_saved = true;
            state.file_name.clear();
        }
        if (choice == "C") level_check(state, choice);
        if (choice == "P") user_art_page(state);
        // A declined load, import or new level still opens the editing screen.
        if (choice == "N" || choice == enter_key || choice == "L" || choice == "D" || choice == "I")
            editing_screen(state);
    }
}

// Writes the level under the typed name; false when the save failed and the
// error was shown. Written whole beside the old file and then put in its
// place, so a failed save leaves the old file as it was; and it does not end
// the program and take the level in memory with it: the error is shown as
// the handler shows it, and the user goes on.
bool write_level(EditorState& state, const std::string& typed) {
    std::string written;
    const int error = pc::save_file(typed, ".LEV", [&](const std::string& name) {
        written = name;
        pc::write_file_atomic(
            name, common::user_level_lines(level_rows(state.grid), state.user_art_names));
    });
    if (error == 0) {
        state.file_name = written;
        return true;
    }
    report_unwritten_level(error);
    return false;
}

}  // namespace

void report_unwritten_level(int error_number) {
    show_error_number(error_number);
    pc::print_line("The level was not saved. Press a key...");
    pc::wait_key();
}

void save_dialogue(EditorState& state, bool from_editing_screen) {
    pc::screen(pc::Mode::text80x25);
    const bool saved = write_level(state, typed_line("Please enter a filename (no extension):"));
    if (saved && state.sound_on) pc::bell();
    // A failed save goes back to where it was asked, the level unchanged and
    // still unsaved.
    if (from_editing_screen) {
        pc::screen(pc::Mode::graphics320x200);
        draw_screen(state, ScreenMode::level);
        pc::mouse(1);
    }
    if (saved) state.level_saved = true;
}

void show_title(const EditorState& state) {
    pc::set_title(editor_title(state.file_name, state.level_saved));
}

void run_tileplan() {
    EditorState state;
    state.sound_on = true;
    state.current_tile = '#';
    new_level(state.grid, state.user_art_names);
    state.palette = build_tile_palette();
    pc::set_error_handler(error_handler);
    pc::set_close_guard([&state] { return !state.level_saved; });
    pc::screen(pc::Mode::graphics320x200);
    prepare_tile_images(state);
    state.level_saved = true;
    menu(state);
}

}  // namespace tileplan
