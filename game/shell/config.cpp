// QUILPAP6.CFG: the two settings written by the setup program, read at
// every (re)start and after the setup program has run.
#include <cmath>
#include <cstdint>
#include <string>

#include "game/session/game_state.h"
#include "game/shell/shell.h"
#include "pc/pc.h"

namespace qp6 {

namespace {

const std::string config_file = "QUILPAP6.CFG";

// One value of the configuration as an integer of the game state: rounded
// to the nearest whole number (halves to even), and a value that does not fit
// in 16 bits is an overflow (error 6) that leaves the setting as it was.
void read_setting(int file_number, std::int16_t& setting) {
    double value = 0;
    if (!pc::read_file_number(file_number, value)) return;
    const double whole = std::nearbyint(value);
    if (!(whole >= -32768.0 && whole <= 32767.0)) {
        pc::raise_error(pc::err_overflow);
        return;
    }
    setting = static_cast<std::int16_t>(whole);
}

}  // namespace

void read_configuration() {
    // As everywhere a file is read, a failed open is not a reason to skip the
    // reads: continuing after it, they meet the unopened file (error 52).
    pc::open(1, config_file, pc::OpenMode::input);
    read_setting(1, game.sound_effects);
    read_setting(1, game.music);
    pc::close(1);
}

}  // namespace qp6
