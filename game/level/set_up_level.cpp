// Level set-up: clears the screen, turns the level's stored rows into the
// grids, draws every cell, gathers the per-level values and starts tune 2.
#include <array>
#include <string>

#include "common/level_file.h"
#include "common/picture.h"
#include "common/scramble.h"
#include "game/level/level.h"
#include "game/level/level_play.h"
#include "game/session/game_state.h"
#include "game/session/music.h"
#include "pc/pc.h"

namespace qp6 {

namespace {

// The user-level rows and names, kept between set-ups: a row that cannot be
// read keeps the text it had.
common::UserLevel& user_level_rows() {
    static common::UserLevel rows;
    return rows;
}

// Plain rows into cells; a row shorter than 20 characters leaves its missing
// cells as no tile, characters after the 20th are ignored.
void plain_rows_to_grid(const std::array<std::string, 10>& rows, Grid& source) {
    source.clear();
    for (int y = 1; y <= 9; ++y) source.set_row(y, rows[static_cast<size_t>(y)]);
}

// Reads a user level (or an episode's level) and its pictures, which lie in
// `folder` (empty: the current directory); false when the file is missing.
bool read_user_level_and_art(const std::string& file, const std::string& folder) {
    common::UserLevel& level = user_level_rows();
    const bool opened = common::read_user_level(file, level);
    if (!opened || game.user_level_missing) {
        pc::cls();
        return false;
    }
    game.error_context = 0;
    for (int k = 0; k < 10; ++k) {
        const std::string& name = level.names[static_cast<size_t>(k)];
        if (!name.empty()) common::load_user_art(k, name, game.user_art, folder);
    }
    pc::cls();
    return true;
}

}  // namespace

bool set_up_level(const LevelSource& source) {
    LevelPlay& play = level_play();
    LevelState& state = play.state;
    ScreenEffects fx;
    // A built-in level number without a level is an argument out of range;
    // nothing is set up.
    if (!source.user_level() && (source.level_number < 1 || source.level_number > 12)) {
        pc::raise_error(pc::err_illegal_function_call);
        return false;
    }
    // 1. A cleared screen and the status bar frame.
    pc::cls();
    pc::box(0, 181, 319, 195, 10);
    // 2. Tune 2, not yet started (the disk count and teleport table are
    // reset as the grids are built).
    state.disks_in_level = 0;
    select_tune(2);
    // 3. A user level comes from its file, with its pictures; so does each
    // level of an episode, from the episode's folder.
    const bool from_file = source.user_level() || game.playing_episode();
    if (source.user_level() && !read_user_level_and_art(game.user_level_file, "")) return false;
    if (!source.user_level() && game.playing_episode() &&
        !read_user_level_and_art(game.episode.level_files[static_cast<size_t>(source.level_number)],
                                 game.episode.folder))
        return false;
    // 4, 5. The source grid, unscrambled for a built-in level.
    play.tune_pending = 1;
    Grid cells;
    if (from_file) {
        plain_rows_to_grid(user_level_rows().rows, cells);
    } else {
        common::unscramble(game.level_table[static_cast<size_t>(source.level_number)], cells);
    }
    // 6, 7. Drawing, the grids and the per-level values.
    load_shared_state(state);
    build_level(state, cells, game.reveal_disappearing != 0, fx);
    store_shared_state(state);
    // 8. The first note of tune 2 when music is on.
    refill();
    return true;
}

}  // namespace qp6
