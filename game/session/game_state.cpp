// The one record of program-wide game state, and its checked 16-bit sums.
#include "game/session/game_state.h"

#include <limits>

namespace qp6 {

GameState game;

void add_checked(std::int16_t& value, int amount) {
    const long sum = static_cast<long>(value) + amount;
    if (sum < std::numeric_limits<std::int16_t>::min() ||
        sum > std::numeric_limits<std::int16_t>::max()) {
        pc::raise_error(pc::err_overflow);
        return;
    }
    value = static_cast<std::int16_t>(sum);
}

}  // namespace qp6
