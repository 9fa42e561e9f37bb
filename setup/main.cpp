// SETUP: asks whether the game should play sound effects and music, and
// writes the answers to QUILPAP6.CFG in the current directory as the game
// reads them: two integers, sound effects (1 on, 2 off) then music (1 on,
// 0 off), one to a line. Escape leaves without changing the file.
#include <string>

#include "pc/pc.h"

namespace setup {

namespace {

const std::string config_file = "QUILPAP6.CFG";

struct Settings {
    int sound_effects = 1;
    int music = 1;
};

struct SetupState {
    bool reading = false;  // errors while reading the old file only mean "no old value"
};
SetupState state;

// The current file's values, so that Enter keeps what was chosen before; a
// missing or unreadable file leaves the defaults (everything on).
Settings read_current() {
    Settings s;
    state.reading = true;
    struct Done {
        ~Done() { state.reading = false; }
    } done;
    if (pc::matching_files(config_file).empty()) return s;
    if (!pc::open(1, config_file, pc::OpenMode::input)) return s;
    double value = 0;
    // On only where the game plays: effects at 1, music at 1.
    if (pc::read_file_number(1, value)) s.sound_effects = value == 1 ? 1 : 2;
    if (pc::read_file_number(1, value)) s.music = value == 1 ? 1 : 0;
    pc::close(1);
    return s;
}

[[noreturn]] void leave_unchanged() {
    pc::color(14, 1);
    pc::print_line();
    pc::print_line("Setup cancelled: QUILPAP6.CFG was not changed.");
    pc::end_program(0);
}

// Y, N or Enter (keep the current answer); Escape cancels.
bool ask(const std::string& question, bool current) {
    pc::color(15, 1);
    pc::print(question + (current ? " (Y/N) [Y]: " : " (Y/N) [N]: "));
    for (;;) {
        std::string key = pc::wait_key();
        if (key == "\x1b") leave_unchanged();
        if (key == "\r") key = current ? "Y" : "N";
        if (key == "y" || key == "Y" || key == "n" || key == "N") {
            const bool yes = key == "y" || key == "Y";
            pc::color(14, 1);
            pc::print_line(yes ? "Yes" : "No");
            return yes;
        }
    }
}

void run_setup_program() {
    // Errors while writing are shown and end the program; the game's file is
    // then left as it was (the write goes through a temporary file).
    pc::set_error_handler([](int error_number) {
        if (state.reading) return;
        pc::color(12, 1);
        pc::print_line();
        pc::print_line("Could not write QUILPAP6.CFG (error " + std::to_string(error_number) +
                       ").");
        pc::print_line("Check that the disk is not full or write-protected.");
        pc::end_program(1);
    });

    pc::screen(pc::Mode::text80x25);
    pc::color(15, 1);
    pc::cls();
    pc::color(15, 4);
    pc::print(std::string(80, ' '));
    pc::locate(1, 27);
    pc::print("THE QUILL PAPERS 6 - SETUP");
    pc::color(15, 1);
    pc::locate(3, 1);
    pc::print_line("This program chooses what you hear while you play. The settings are saved in");
    pc::print_line("QUILPAP6.CFG; the S and M keys in the game change them for one game only.");
    pc::print_line("Press Y or N for each question, Enter to keep the answer shown in brackets,");
    pc::print_line("or Escape to leave without saving.");
    pc::print_line();

    const Settings current = read_current();
    Settings chosen;
    chosen.sound_effects = ask("Play sound effects?", current.sound_effects == 1) ? 1 : 2;
    chosen.music = ask("Play background music on the PC speaker?", current.music == 1) ? 1 : 0;

    pc::write_file_atomic(config_file,
                          {std::to_string(chosen.sound_effects), std::to_string(chosen.music)});
    pc::color(10, 1);
    pc::print_line();
    pc::print_line("Settings saved to QUILPAP6.CFG.");
    pc::color(15, 1);
    pc::print("Press any key...");
    pc::wait_key();
}

}  // namespace

}  // namespace setup

int main(int argc, char** argv) {
    const pc::Usage usage{{{"", "ask for the game's sound settings and save QUILPAP6.CFG"}}, {}};
    return pc::run(argc, argv, "SETUP", usage, [] { setup::run_setup_program(); });
}
