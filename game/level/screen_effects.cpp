// The rules' effects on the emulated PC: opaque and XOR sprites at a cell's
// pixel position, speaker tones, step delays, random numbers and error 6.
#include "game/level/level_play.h"
#include "game/screen/screen.h"
#include "game/session/game_state.h"
#include "pc/pc.h"

namespace qp6 {

namespace {

void put_at_cell(const pc::Image& image, int x, int y, pc::PutMode mode) {
    // A slot that was never filled has no picture: the cell stays as it is.
    if (image.width == 0 || image.height == 0) return;
    pc::put_image(16 * (x - 1), 20 * (y - 1), image, mode);
}

const pc::Image& bank_sprite(int sprite) {
    static const pc::Image none;
    if (sprite < 1 || sprite >= static_cast<int>(game.sprites.size())) return none;
    return game.sprites[static_cast<size_t>(sprite)];
}

}  // namespace

LevelPlay& level_play() {
    static LevelPlay play;
    return play;
}

void ScreenEffects::draw(int sprite, int x, int y) {
    put_at_cell(bank_sprite(sprite), x, y, pc::PutMode::pset);
}

void ScreenEffects::draw_xor(int sprite, int x, int y) {
    put_at_cell(bank_sprite(sprite), x, y, pc::PutMode::exclusive_or);
}

void ScreenEffects::draw_user_art(int slot, int x, int y) {
    if (slot < 0 || slot >= static_cast<int>(game.user_art.size())) return;
    put_at_cell(game.user_art[static_cast<size_t>(slot)], x, y, pc::PutMode::pset);
}

void ScreenEffects::tone(int hz, double ticks) {
    pc::sound(hz, ticks);
}

void ScreenEffects::step_delay(int count) {
    for (int i = 0; i < count; ++i) qp6::step_delay();
}

double ScreenEffects::random() {
    return pc::rnd();
}

void ScreenEffects::overflow() {
    pc::raise_error(pc::err_overflow);
}

void load_shared_state(LevelState& s) {
    s.lives = game.lives;
    s.score = game.score;
    s.sound_effects = game.sound_effects;
    s.cheat_mode = game.cheat_mode;
    s.died = game.outcome.died;
    s.level_complete = game.outcome.level_complete;
    s.gave_up = game.outcome.gave_up;
    s.quit_level = game.outcome.quit_level;
}

void store_shared_state(const LevelState& s) {
    game.lives = s.lives;
    game.score = s.score;
    game.outcome.died = s.died;
    game.outcome.level_complete = s.level_complete;
    game.outcome.gave_up = s.gave_up;
    game.outcome.quit_level = s.quit_level;
}

}  // namespace qp6
