// The in-level loop: music switch, status bar, one key, the loop's own keys
// and one player step per pass, until an outcome flag is set.
#include <cctype>
#include <string>

#include "game/level/level.h"
#include "game/level/level_play.h"
#include "game/screen/screen.h"
#include "game/session/game_state.h"
#include "game/session/kept_run.h"
#include "game/session/music.h"
#include "pc/pc.h"

namespace qp6 {

namespace {

void write_at(int column, int colour, const std::string& text) {
    pc::color(colour);
    pc::locate(24, column);
    pc::print(text);
}

Direction direction_of_scan_code(unsigned char scan) {
    switch (scan) {
        case 72:
            return Direction::up;
        case 75:
            return Direction::left;
        case 77:
            return Direction::right;
        case 80:
            return Direction::down;
        case 79:
            return Direction::end;
        case 83:
            return Direction::del;
        default:
            return Direction::none;
    }
}

bool outcome_set() {
    const LevelOutcome& o = game.outcome;
    return o.gave_up || o.quit_level || o.level_complete || o.died;
}

}  // namespace

void draw_status_bar(const LevelState& state) {
    write_at(2, 10, std::string(1, '\x03') + ":" + number_text(game.lives));
    write_at(10, 11, std::string(1, static_cast<char>(156)) + number_text(game.score));
    write_at(
        23, 12,
        "Disks:" + number_text(state.disks_collected) + "/" + number_text(state.disks_in_level));
}

void play_level() {
    LevelPlay& play = level_play();
    LevelState& state = play.state;
    ScreenEffects fx;
    for (;;) {
        // A closed window or a signal while the run is kept ends the level as
        // Q does, at once; the map keeps the run before the program ends.
        if (kept_run_close_asked()) {
            game.outcome.quit_level = 1;
            break;
        }
        // 1, 2. Music.
        if (game.music == 1)
            music_enable();
        else
            music_suspend();
        if (play.tune_pending == 1 && game.music == 1) {
            play.tune_pending = 0;
            refill();
        }
        // 3. Status bar.
        draw_status_bar(state);
        // 4, 5. One key and its direction.
        std::string key = pc::inkey();
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const bool extended = key.size() == 2 && key[0] == '\0';
        set_step_input(
            state,
            extended ? direction_of_scan_code(static_cast<unsigned char>(key[1])) : Direction::none,
            key.size() == 1 ? static_cast<std::uint8_t>(key[0]) : 0);
        // 6. Quit.
        if (key == "Q" || key == "\x1b") game.outcome.quit_level = 1;
        // 7. Give up: the life goes at the key.
        if (key == "R" || state.direction == Direction::del) {
            game.outcome.gave_up = 1;
            add_checked(game.lives, -1, fx);
        }
        // 8, 9. Sound and music.
        if (key == "S") toggle_sound_key(Screen::level);
        if (key == "M") toggle_music_key(Screen::level);
        // 10. The step.
        load_shared_state(state);
        player_step(state, fx);
        store_shared_state(state);
        // 11. Outcome.
        if (outcome_set()) break;
    }
    // Leaving the level; the map reads level_complete itself.
    if (game.outcome.gave_up) game.outcome.gave_up = 0;
    // A level named on the command line ends the program with a cleared
    // screen: the player's last sight of the level is what the window holds.
    if (game.command_line_user_level == 1 && game.outcome.quit_level == 0)
        pc::keep_screen_for_end();
    pc::cls();
}

}  // namespace qp6
