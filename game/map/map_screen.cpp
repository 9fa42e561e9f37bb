// The map screen: starting a game, the map passes with the figure's moves,
// entering and completing levels, and the way out: back to the menu, or the
// game's end handed to the caller for its ending.
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/level/level.h"
#include "game/map/map.h"
#include "game/map/map_state.h"
#include "game/screen/screen.h"
#include "game/session/game_state.h"
#include "game/session/host_titles.h"
#include "game/session/kept_run.h"
#include "game/session/music.h"
#include "game/session/restart.h"
#include "pc/pc.h"

namespace qp6 {

namespace {

// Runs a game on the map: start_game resets the completion table and reads the map, then
// alternates one map_redraw with a run of one_map_pass calls. The passes stop when a level has
// been visited or a won or lost flag is set. returned_from_level links the two halves:
// enter_the_level sets it to end the passes, and map_redraw reads it to restart the tune and move
// the figure off the entrance.
constexpr int key_escape = 27;
constexpr double step_tone_hz = 500;
constexpr double step_tone_ticks = 1;

// The ends of a game, kept in the game state so the restart entry clears them.
std::int16_t& all_levels_done() {
    return game.game_won;
}
// Returns a reference, so assigning to the call writes the flag in the game state.
std::int16_t& game_over() {
    return game.game_lost;
}

void draw_status_bar_frame() {
    pc::box(0, 181, 319, 195, 10);
}

void write_status_texts() {
    pc::locate(24, 2);
    pc::color(10);
    pc::print(std::string(1, '\x03') + ":" + number_text(game.lives));
    pc::locate(24, 10);
    pc::color(11);
    pc::print(std::string(1, static_cast<char>(156)) + number_text(game.score));
    pc::locate(24, 23);
    pc::color(10);
    pc::print("Quill Papers 6");
}

[[noreturn]] void quit_to_menu() {
    guard_kept_run_on_close(false);
    // restart_game switches to text mode, clears it, stops the music and goes
    // on at the restart entry.
    restart_game();
}

// The run as it stands on the map.
KeptRun run_now() {
    const MapState& m = world_map;
    KeptRun run;
    run.completion = game.completion;
    run.lives = game.lives;
    run.score = game.score;
    run.map_x = m.map_x;
    run.map_y = m.map_y;
    run.facing = m.facing;
    return run;
}

// Q, Escape or a close in a level keeps the run as giving the level up
// would leave it, so that leaving is never a free retry: a life fewer, and
// with none left no run at all.
void keep_run_given_up() {
    KeptRun run = run_now();
    if (run.lives <= 1) {
        discard_kept_run();
        return;
    }
    --run.lives;
    write_kept_run(run);
}

// A kept run on the freshly read map: the figure on a cell it can stand on,
// and an entrance for every completed level, which becomes its completed
// mark. False (and nothing changed) for a run that does not fit this map.
bool continue_kept_run(const KeptRun& run) {
    MapState& m = world_map;
    Grid grid = m.grid;
    const TileCode here = map_cell(grid, run.map_x, run.map_y);
    if (here != map_path && here != map_start && here != map_completed && !is_entrance_letter(here))
        return false;
    for (int n = 1; n <= game.built_in_levels; ++n) {
        if (run.completion[static_cast<size_t>(n)] != 1) continue;
        bool found = false;
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 20; ++x)
                if (grid.at(x, y) == static_cast<TileCode>('A' + n - 1)) {
                    grid.at(x, y) = map_completed;
                    found = true;
                }
        if (!found) return false;
    }
    m.grid = grid;
    for (int n = 1; n <= 12; ++n)
        game.completion[static_cast<size_t>(n)] = run.completion[static_cast<size_t>(n)];
    game.lives = run.lives;
    game.score = run.score;
    m.map_x = run.map_x;
    m.map_y = run.map_y;
    m.facing = run.facing;
    return true;
}

// An arrow key arrives as two characters, a zero and a scan code. Every other key gives an empty
// string, which one_map_pass turns into direction 0, no move.
std::string direction_of(const std::string& key) {
    if (key.size() != 2 || key[0] != '\0') return "";
    switch (static_cast<unsigned char>(key[1])) {
        case 72:
            return "u";
        case 80:
            return "d";
        case 75:
            return "l";
        case 77:
            return "r";
        default:
            return "";
    }
}

void letter_keys(const std::string& key) {
    if (key.size() != 1) return;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    if (letter == 'S') {
        toggle_sound_key(Screen::world_map);
    } else if (letter == 'M') {
        toggle_music_key(Screen::world_map);
    } else if (letter == 'L' && game.cheat_mode != 0) {
        add_checked(game.lives, 1);
    }
}

// The host's title: the levels done, and the levels whose entrances the
// figure stands at, one step from entering them. (The figure never stands
// on an entrance: it steps off after the level, and its start is a path.)
void show_map_title() {
    const MapState& m = world_map;
    int done = 0;
    for (int n = 1; n <= game.built_in_levels; ++n)
        if (game.completion[static_cast<size_t>(n)] == 1) ++done;
    std::vector<int> entrances;
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        const TileCode beside = map_cell(m.grid, m.map_x + dx, m.map_y + dy);
        if (is_open_entrance(beside, game.built_in_levels)) entrances.push_back(beside - 64);
    }
    pc::set_title(map_title(done, game.built_in_levels, entrances));
}

void enter_the_level() {
    MapState& m = world_map;
    pc::set_title(level_title(m.level_number));
    game.outcome.level_complete = 0;
    game.outcome.died = 0;
    if (set_up_level(LevelSource{m.level_number})) play_level();
    m.returned_from_level = true;
    if (game.outcome.level_complete == 1) {
        m.grid.at(m.map_x, m.map_y) = map_completed;
        game.completion[static_cast<size_t>(m.level_number)] = 1;
    }
    all_levels_done() = all_levels_completed(game.completion, game.built_in_levels) ? 1 : 0;
}

bool passes_go_on() {
    return all_levels_done() == 0 && game_over() == 0 && !world_map.returned_from_level;
}

void one_map_pass() {
    MapState& m = world_map;
    if (game.music == 1) {
        music_enable();
    } else {
        music_suspend();
    }
    write_status_texts();
    const int old_x = m.map_x;
    const int old_y = m.map_y;

    const std::string key = pc::inkey();
    m.map_direction.clear();
    letter_keys(key);
    m.map_direction = direction_of(key);
    if (key == "Q" || key == "q" || key == std::string(1, static_cast<char>(key_escape))) {
        if (keeping_runs()) write_kept_run(run_now());
        quit_to_menu();
    }
    // A closed window or a signal while the run is kept: kept, then the end.
    if (kept_run_close_asked()) {
        write_kept_run(run_now());
        pc::end_program(0);
    }

    const char direction = m.map_direction.empty() ? 0 : m.map_direction[0];
    const MapMove move = map_move(m.grid, m.map_x, m.map_y, direction, game.built_in_levels);
    m.enter_level = move.enter_level;
    m.map_moved = move.moved;
    if (move.moved) {
        m.map_x = move.x;
        m.map_y = move.y;
        m.facing = move.facing;
    }
    if (move.enter_level) m.level_number = move.level_number;

    if (game.sound_effects == 1 && m.map_moved) pc::sound(step_tone_hz, step_tone_ticks);
    m.returned_from_level = false;
    if (m.enter_level) enter_the_level();
    if (game.lives == 0) game_over() = 1;

    if (passes_go_on() && m.map_moved) {
        draw_map_cell(old_x, old_y);
        draw_figure();
        show_map_title();
    }
}

void map_redraw() {
    MapState& m = world_map;
    draw_status_bar_frame();
    if (m.returned_from_level) {
        // Back on the map after a level: its tune again, started with one
        // refill as at every entry of the map.
        select_tune(1);
        refill();
        const MapMove off = step_off(m.grid, m.map_x, m.map_y);
        if (off.moved) {
            m.map_x = off.x;
            m.map_y = off.y;
            m.facing = off.facing;
        }
    }
    music_enable();
    if (game.music == 0) music_suspend();
    if (game.outcome.quit_level == 1) {
        if (keeping_runs()) keep_run_given_up();
        if (kept_run_close_asked()) pc::end_program(0);
        quit_to_menu();
    }
    // Each entry of the map keeps the run as it now stands.
    if (keeping_runs()) write_kept_run(run_now());
    draw_map();
    show_map_title();
}

}  // namespace

GameEnd start_game(const std::optional<KeptRun>& continued) {
    MapState& m = world_map;
    pc::screen(pc::Mode::graphics320x200);
    for (int n = 1; n <= 12; ++n) game.completion[static_cast<size_t>(n)] = 0;
    m.returned_from_level = false;
    read_map();
    select_tune(1);
    refill();
    m.facing = facing_right;
    if (continued && !continue_kept_run(*continued)) report_foreign_kept_run();
    const bool keep = keeping_runs();
    guard_kept_run_on_close(keep);

    for (;;) {
        map_redraw();
        do {
            one_map_pass();
        } while (passes_go_on());

        pc::cls();
        if (game_over() == 1 || all_levels_done() == 1) {
            // The endings close the run.
            guard_kept_run_on_close(false);
            if (keep) discard_kept_run();
        }
        if (game_over() == 1) return GameEnd::lost;
        if (all_levels_done() == 1) return GameEnd::won;
    }
}

}  // namespace qp6
