// Playing a user level (.LEV) on its own, outside the world map: chosen from
// a listing at the main menu, or named on the command line.
#include <string>

#include "game/level/level.h"
#include "game/session/game_state.h"
#include "game/session/host_titles.h"
#include "game/session/music.h"
#include "game/session/restart.h"
#include "game/shell/shell.h"
#include "pc/pc.h"

namespace qp6 {

namespace {

std::string trim_blanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The menu route's choosing step: the listing, then the prompt. Returns
// false when the player is to back out to the menu.
bool choose_user_level() {
    pc::color(14);  // the menu's background colour stays
    pc::cls();
    game.error_context = 1;
    pc::files("*.LEV");
    // No .LEV file: the error handler has shown its message and set the flag.
    if (game.no_user_levels == 1) return false;
    pc::print_line();
    pc::color(15);
    pc::print("Enter filename (no extension, press ENTER to back out):");
    pc::print("? ");
    const std::string answer = trim_blanks(pc::read_line());
    game.user_level_file = answer.empty() ? "" : answer + ".LEV";
    return true;
}

bool user_level_over() {
    return game.outcome.quit_level == 1 || game.outcome.level_complete == 1 || game.lives <= 0 ||
           game.user_level_missing == 1;
}

}  // namespace

void play_user_level() {
    game.user_level_flag = 1;
    bool back_out = false;
    const bool command_line = game.command_line_user_level == 1;
    if (command_line) {
        game.user_level_file = game.command_line_user_level_file;
    } else {
        back_out = !choose_user_level();
    }

    if (back_out) {
        game.user_level_flag = 0;
        go_to_main_menu();
    }
    if (game.user_level_file.empty()) {
        game.user_level_flag = 0;
        go_to_restart_entry();
    }

    pc::set_title(user_level_title(game.user_level_file));
    for (;;) {
        pc::screen(pc::Mode::graphics320x200);
        pc::cls();
        game.error_context = 2;
        // A file that cannot be opened for any reason (not only a missing
        // one: a bad name, a path or permission error) ends the loop too;
        // trying it again would only fail again.
        if (!set_up_level(LevelSource{0})) break;
        play_level();
        if (user_level_over()) break;
    }

    music_disable();
    if (command_line) {
        pc::screen(pc::Mode::text80x25);
        pc::end_program();
    }
    game.user_level_flag = 0;
    go_to_restart_entry();
}

}  // namespace qp6
