// The main menu: six framed buttons in the colour text mode, chosen by a
// click or by the highlighted letter.
#include <cmath>
#include <string>

#include "game/map/map.h"
#include "game/screen/screen.h"
#include "game/session/game_state.h"
#include "game/session/host_titles.h"
#include "game/session/kept_run.h"
#include "game/session/music.h"
#include "game/shell/shell.h"
#include "pc/pc.h"

namespace qp6 {

namespace {

struct MenuButton {
    int left, top, right, bottom;
    const char* label;
};
// clang-format off
constexpr MenuButton menu_buttons[6] = {
    {30,  2, 50,  4, "!Instructions"},
    {30,  5, 50,  7, "!Run Setup program"},
    {30,  8, 50, 10, "I!nformation"},
    {30, 11, 50, 17, "!Play Quill Papers 6"},
    {30, 18, 50, 20, "!Exit"},
    { 3, 18, 22, 20, "Play !User Level"},
};
// clang-format on

enum Choice {
    // Values 1 to 6 are also the button ids: draw_menu registers entry id - 1 of menu_buttons
    // under id, and choose uses the result of hit_button as a choice unchanged. Reordering the
    // table or this list alone would make a click start the wrong item.
    none = 0,
    instructions = 1,
    setup = 2,
    information = 3,
    play = 4,
    exit_game = 5,
    user_level = 6,
    // Has no button; only the W key gives it, and show_main_menu treats it as play.
    play_too = 7
};

// The row comes first, as in pc::locate, while hit_button takes the column first.
void write_at(int row, int column, int colour, const std::string& text) {
    pc::color(colour);
    pc::locate(row, column);
    pc::print(text);
}

// Runs on every pass of the menu loop and sets mode and colours itself, because the restart entry
// arrives in graphics mode and the pages change the colours.
void draw_menu() {
    pc::screen(pc::Mode::text80x25);  // 1
    pc::color(15, 10);                // 2
    pc::cls();
    music_disable();  // 3
    game.user_level_missing = 0;
    pc::set_title(game_title);

    for (int id = 1; id <= 6; ++id) {  // 4
        const MenuButton& b = menu_buttons[id - 1];
        draw_button(b.left, b.top, b.right, b.bottom, b.label, id);
    }

    write_at(5, 3, 10, "THE QUILL PAPERS 6");  // 5
    write_at(6, 8, 8, "version 1.1");
    write_at(9, 3, 14, "Made by the OWL team");
    write_at(10, 3, 1, "(c) OWL 1997");
    write_at(5, 53, 14, "Write to OWL:");
    write_at(7, 53, 15, "E-mail:");
    write_at(8, 53, 15, "owl@example.org");
    write_at(10, 53, 15, "Home page:");
    write_at(11, 53, 15, "www.example.org/owl");
    pc::color(15);
    print_centred("Click a button using the mouse or press the highlighted letter", 22);

    mouse(1);  // 6
}

// Before a new game, a kept run is offered; N gives it up for good.
std::optional<KeptRun> offer_kept_run() {
    if (!keeping_runs()) return std::nullopt;
    std::optional<KeptRun> run = read_kept_run();
    if (!run) return std::nullopt;
    pc::color(15, 10);
    pc::cls();
    pc::print("Continue your last game? [Y/N]:");
    const std::string answer = wait_yes_no();
    if (answer == "N") {
        discard_kept_run();
        return std::nullopt;
    }
    // Any answer but N resumes. An empty result makes start_game begin afresh.
    return run;
}

int key_choice(const std::string& key) {
    if (key.size() != 1) return none;  // extended keys mean nothing here
    switch (key[0]) {
        case 'I':
            return instructions;
        case 'R':
            return setup;
        case 'N':
            return information;
        case 'P':
        case '\r':
            return play;
        case 'E':
        case '\x1b':
            return exit_game;
        case 'U':
            return user_level;
        case 'W':
            return play_too;
        default:
            return none;
    }
}

int choose() {
    int choice = none;
    while (choice == none) {
        MouseReading m;  // 1
        std::string key;
        do {
            m = mouse(3);
            key = pc::inkey();
        } while (key.empty() && m.buttons == 0);

        int clicked = none;  // 2
        if (key.empty()) {
            // Pixels become cells of 8, rounded to the nearest: x = 232 gives 29 + 1 = column 30,
            // the left edge of the middle buttons, and x = 237 gives 30.625, so column 31.
            const int column = static_cast<int>(std::nearbyint(m.x / 8.0 + 1));
            const int row = static_cast<int>(std::nearbyint(m.y / 8.0 + 1));
            clicked = hit_button(column, row);
        }

        if (m.buttons != 0) {  // 3
            // Wait for the release, or a click beside the buttons would be read again on the next
            // pass. The position in m is still that of the press.
            while (mouse(3).buttons != 0) {
            }
        }

        if (!key.empty()) {  // 4: a key decides alone
            if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z')
                key[0] = static_cast<char>(key[0] - 'a' + 'A');
            choice = key_choice(key);
        } else {
            choice = clicked;
        }
    }
    return choice;
}

}  // namespace

void show_main_menu(bool reset_mouse) {
    if (reset_mouse) mouse(0);
    for (;;) {
        draw_menu();
        const int choice = choose();
        pc::cls();  // 1
        mouse(2);
        switch (choice) {  // 2
            case instructions:
                show_instructions();
                break;
            case setup:
                run_setup();
                break;
            case information:
                show_information();
                break;
            case exit_game:
                show_credits();
                pc::end_program(0);
            // No break is needed from here on: play_user_level and show_ending leave only by a
            // throw or the program's end.
            case user_level:
                play_user_level();
            default:
                show_ending(start_game(offer_kept_run()) == GameEnd::lost);
        }
    }
}

}  // namespace qp6
