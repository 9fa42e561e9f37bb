// Any 180 cells (every byte a tile code) and then one key per step: the rules
// must keep the figure, every write and every draw inside the field.
#include <cstdint>
#include <cstdlib>

#include "game/mechanics/mechanics.h"

namespace {

// Plays the level rules without a screen: the first 180 bytes fill the grid, build_level turns it
// into a state, and each later byte becomes one player_step until the level ends. The same effects
// object goes to both calls and aborts on a draw outside the field, an art slot outside 0..9 or a
// tone outside 37..32767 Hz.
class BoundsEffects final : public qp6::Effects {
  public:
    void draw(int, int x, int y) override { check(x, y); }
    void draw_xor(int, int x, int y) override { check(x, y); }
    void draw_user_art(int slot, int x, int y) override {
        if (slot < 0 || slot > 9) std::abort();
        check(x, y);
    }
    void tone(int hz, double) override {
        if (hz < 37 || hz > 32767) std::abort();
    }
    void step_delay(int) override {}
    double random() override { return 0.5; }
    void overflow() override {}

  private:
    static void check(int x, int y) {
        if (!qp6::inside_field(x, y)) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 180) return 0;
    qp6::Grid source;
    // Row by row, counting from 1: byte 0 lands on (1, 1), byte 25 on (6, 2), byte 179 on (20, 9).
    for (int i = 0; i < 180; ++i) source.at(1 + i % 20, 1 + i / 20) = data[i];
    qp6::LevelState state;
    BoundsEffects fx;
    qp6::build_level(state, source, data[0] & 1, fx);
    state.cheat_mode = data[1] & 1;
    for (size_t i = 180; i < size && !state.level_ended(); ++i) {
        state.previous_direction = state.direction;
        state.direction = static_cast<qp6::Direction>(data[i] % 7);
        // Only bytes 8..15 press space; byte 9 does so with direction 9 % 7 = 2.
        state.key = static_cast<std::uint8_t>(data[i] >> 3 == 1 ? ' ' : 0);
        qp6::player_step(state, fx);
        if (!qp6::inside_field(state.player.player_x, state.player.player_y)) std::abort();
    }
    return 0;
}
