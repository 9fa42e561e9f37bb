// The way back to the restart entry, with or without leaving the screen.
#include "game/session/restart.h"

#include "game/session/game_state.h"
#include "game/session/music.h"
#include "pc/pc.h"

namespace qp6 {

void restart_game() {
    pc::screen(pc::Mode::text80x25);
    pc::cls();
    music_suspend();
    game.restart_flag = 1;
    throw RestartEntry{};
}

void go_to_restart_entry() {
    game.restart_flag = 1;
    throw RestartEntry{};
}

}  // namespace qp6
