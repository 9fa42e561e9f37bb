// What level play keeps between the set-up and the loop, and the effects of
// the rules on the emulated PC's screen and speaker.
#pragma once

#include <cstdint>

#include "game/mechanics/mechanics.h"

namespace qp6 {

struct LevelPlay {
    // The level being played; its animation counters live for the whole run.
    LevelState state;
    std::int16_t tune_pending = 0;
};
LevelPlay& level_play();

// The rules' effects in the game: sprites of the bank on the screen, tones on
// the speaker, the calibrated step delay, the run-time generator, error 6.
class ScreenEffects final : public Effects {
  public:
    void draw(int sprite, int x, int y) override;
    void draw_xor(int sprite, int x, int y) override;
    void draw_user_art(int slot, int x, int y) override;
    void tone(int hz, double ticks) override;
    void step_delay(int count) override;
    double random() override;
    void overflow() override;
};

// The game state the rules share with the shell, copied into the level
// state before a step and back after it.
void load_shared_state(LevelState& state);
void store_shared_state(const LevelState& state);

// The three status texts on text row 24.
void draw_status_bar(const LevelState& state);

}  // namespace qp6
