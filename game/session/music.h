// The two background tunes and the S and M keys (the game's side of the
// speaker's note queue and its queue-low event).
#pragma once

namespace qp6 {

enum class Screen { world_map, level };

void prepare_tunes();
void select_tune(int tune);  // 1 the world map's, 2 the levels'
void refill();               // queues the next token of the current tune when music is 1

// The music event: enabled, suspended or disabled (see pc::play_event).
void music_enable();
void music_suspend();
void music_disable();

void toggle_sound_key(Screen screen);
void toggle_music_key(Screen screen);

}  // namespace qp6
