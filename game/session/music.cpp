// The two background tunes, fed to the speaker's note queue one token at a
// time by the refill on the queue-low event, and the S and M keys.
#include "game/session/music.h"

#include <array>
#include <cstdlib>
#include <string>

#include "game/session/game_state.h"
#include "pc/pc.h"

namespace qp6 {

namespace {

constexpr int max_tokens = 40;

struct Tune {
    const char* prefix;
    const char* text;
    std::array<std::string, max_tokens + 1> tokens{};  // 1-based
    int token_count = 0;
    int position = 1;  // the next token to queue; never reset after entry
};

struct MusicState {
    std::array<Tune, 3> tunes{{
        {"", ""},
        {"MBO1L2", "C D E D C F G D C G C G B F G L4DC"},
        {"MBO4L16", "G G G G D D D D C C E E F F G G F F A A B B G G B B G G B B L8C"},
    }};
    int current = 1;
};
MusicState music_state;

// A 16-bit result as the game's integer arithmetic gives it: overflow is
// error 6 and the setting keeps its value.
void set_checked(std::int16_t& setting, long value) {
    if (value < -32768 || value > 32767) {
        pc::raise_error(pc::err_overflow);
        return;
    }
    setting = static_cast<std::int16_t>(value);
}

}  // namespace

void prepare_tunes() {
    for (int t = 1; t <= 2; ++t) {
        Tune& tune = music_state.tunes[static_cast<size_t>(t)];
        tune.tokens.fill("");
        int token = 1;
        for (const char* p = tune.text; *p != '\0'; ++p) {
            if (*p == ' ') {
                if (token < max_tokens) ++token;
            } else {
                tune.tokens[static_cast<size_t>(token)] += *p;
            }
        }
        tune.token_count = token;
        tune.position = 1;
    }
}

void select_tune(int tune) {
    if (tune == 1 || tune == 2) music_state.current = tune;
}

void refill() {
    if (game.music != 1) return;
    Tune& tune = music_state.tunes[static_cast<size_t>(music_state.current)];
    if (tune.token_count == 0) return;  // tunes not prepared yet
    pc::play(tune.prefix);
    pc::play(tune.tokens[static_cast<size_t>(tune.position)]);
    ++tune.position;
    if (tune.position > tune.token_count) tune.position = 1;
}

void music_enable() {
    pc::play_event(pc::EventState::enabled);
}
void music_suspend() {
    pc::play_event(pc::EventState::suspended);
}
void music_disable() {
    pc::play_event(pc::EventState::disabled);
}

void toggle_sound_key(Screen screen) {
    game.music = 0;
    music_suspend();
    const long value = game.sound_effects;
    if (screen == Screen::world_map)
        set_checked(game.sound_effects, 3 - value);
    else
        set_checked(game.sound_effects, std::labs(value - 3));
}

void toggle_music_key(Screen screen) {
    game.sound_effects = 2;
    if (screen == Screen::world_map) {
        if (game.music == 0) {
            game.music = 1;
            music_enable();
        } else {
            game.music = 0;
            music_suspend();
        }
    } else {
        if (game.music == 1) {
            game.music = 0;
            music_suspend();
        } else {
            game.music = 1;
            music_enable();
        }
    }
}

}  // namespace qp6
