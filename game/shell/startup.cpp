// Program entry, the command line, the cheat dialog, the configuration file
// and the restart entry: everything from the start of QUILPAP6 to the menu.
#include "common/level_file.h"
#include "common/picture.h"
#include "game/screen/screen.h"
#include "game/session/game_state.h"
#include "game/session/host_titles.h"
#include "game/session/music.h"
#include "game/session/restart.h"
#include "game/shell/shell.h"
#include "pc/pc.h"

namespace qp6 {

const std::string cheat_phrase = "BY WIND AND FIRE NOW";

namespace {

const std::string user_level_switch = "/USERLEVEL";
constexpr char disk_tile = '%';

struct StartupState {
    std::string tail;  // the command tail as the game sees it
};
StartupState startup;

void print_help() {
    pc::print_line("The Quill Papers 6 is an exciting platform game by the OWL team. Just type");
    pc::print_line("QUILPAP6 to play.");
}

void cheat_dialog() {
    game.cheat_mode = 1;
    pc::cls();
    pc::color(28);
    pc::print_line("!!! Cheat Mode Activated !!!");
    pc::color(15);
    pc::print_line();
    pc::print("Do you want to show disappearing bricks and ladders? (Y/N):");
    const std::string answer = wait_yes_no();
    pc::print_line(answer);
    // The answer decides each time: an "N" after an earlier "Y" hides them again
    // rather than leaving them shown.
    game.reveal_disappearing = answer == "Y" ? 1 : 0;
    pc::print_line();
    pc::print_line("Press C to complete a level. Press L to give you extra lives.");
    if (game.reveal_disappearing == 1)
        pc::print_line("You will see disappearing bricks as just normal spaces.");
    pc::print_line();
    pc::print_line();
    pc::print_line();
    pc::print_line("Press any key to play...");
    pc::wait_key();
    pc::cls();
}

}  // namespace

// Steps 1 to 8: done once per run.
void program_entry() {
    pc::set_title(game_title);
    pc::set_error_handler(handle_error);  // 1

    pc::on_play(1, refill);  // 2
    music_enable();
    music_suspend();

    calibrate_delay();  // 3
    // 4: the button table is the screen helpers' fixed table of six.

    game.reveal_disappearing = 0;  // 5
    game.cheat_mode = 0;
    game.command_line_user_level = 0;

    startup.tail = game_command_tail(pc::command_tail());  // 6
    const std::string& tail = startup.tail;
    if (tail == "/?" || tail == "-?" || tail == "?") {
        print_help();
        pc::end_program(0);
    } else if (tail.compare(0, user_level_switch.size(), user_level_switch) == 0 &&
               tail.size() >= 10) {
        game.command_line_user_level = 1;
        if (tail.size() == 10)
            pc::raise_error(pc::err_illegal_function_call);  // no name to take: it stays empty
        else
            game.command_line_user_level_file = tail.substr(11);
    }

    prepare_tunes();        // 7
    game.restart_flag = 0;  // 8
}

namespace {

// Steps 17 to 21: the first start's loading, then the menu or the level.
[[noreturn]] void first_start() {
    for (int i = 0; i <= 250; ++i) set_palette(i, 0, 0, 0);  // 17
    set_palette(251, 63, 63, 63);
    set_palette(252, 63, 63, 0);
    set_palette(253, 0, 63, 0);

    show_title();  // 18

    common::build_game_sprite_bank(game.sprites);  // 19

    // An episode's levels are read as user levels are, at each set-up.
    if (!game.playing_episode()) common::read_built_in_levels(game.level_table);  // 20
    pc::view_reset();

    if (game.command_line_user_level == 1) {  // 21
        play_user_level();
    }
    show_main_menu(true);
}

// Steps 9 to 16, then on to the menu (restart) or the first start's loading.
[[noreturn]] void restart_entry() {
    game.outcome.quit_level = 0;  // 9
    game.game_won = 0;
    game.game_lost = 0;

    if (startup.tail == cheat_phrase) cheat_dialog();  // 10

    game.disk_tile_code = std::string(1, disk_tile);  // 11
    // An episode's levels stand in for the built-in ones: all its entrances
    // done is the win.
    game.built_in_levels =
        game.playing_episode() ? static_cast<std::int16_t>(game.episode.levels) : 12;
    pc::randomize(pc::timer());

    if (game.restart_flag == 0) {  // 12
        for (auto& level : game.level_table) level.fill("");
        game.completion.fill(0);
    }

    game.lives = 5;  // 13
    game.score = 0;

    read_configuration();  // 14

    pc::screen(pc::Mode::graphics320x200);  // 15

    if (game.restart_flag == 1) show_main_menu(true);  // 16
    first_start();
}

}  // namespace

std::string game_command_tail(const std::string& dos_tail) {
    std::string tail = dos_tail;
    const size_t cr = tail.find('\r');
    if (cr != std::string::npos) tail.erase(cr);
    const size_t first = tail.find_first_not_of(' ');
    tail.erase(0, first == std::string::npos ? tail.size() : first);
    for (char& c : tail)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return tail;
}

void run_setup() {
    pc::shell("SETUP");
    read_configuration();
    pc::cls();
}

void go_to_main_menu() {
    throw MainMenuEntry{};
}

void run_quilpap6() {
    program_entry();
    restart_loop();
}

void restart_loop() {
    bool menu_only = false;
    for (;;) {
        try {
            if (menu_only) show_main_menu(true);
            restart_entry();
        } catch (const RestartEntry&) {
            menu_only = false;
        } catch (const MainMenuEntry&) {
            menu_only = true;
        }
    }
}

}  // namespace qp6
