// Stand-ins for game subsystems that are not built yet, so the rest of the
// game links and runs. A subsystem's real definition replaces its stand-in.
#include "game/level/level.h"
#include "game/map/map.h"
#include "game/shell/shell.h"
#include "pc/pc.h"

namespace qp6 {

namespace {
[[noreturn]] void not_built(const char* what) {
    pc::screen(pc::Mode::text80x25);
    pc::color(15, 0);
    pc::cls();
    pc::print_line(std::string(what) + " is not built yet. Press a key...");
    pc::wait_key();
    go_to_restart_entry();
}
}  // namespace

[[gnu::weak]] bool set_up_level(const LevelSource&) { return false; }
[[gnu::weak]] void play_level() {}
[[gnu::weak]] void start_game() { not_built("The world map"); }
[[gnu::weak]] void play_user_level() { not_built("Playing user levels"); }

}  // namespace qp6
