// Gamepads through SDL's game-controller interface, as keys: the d-pad and
// the left stick are the arrow keys, and buttons give the keys of the
// gamepad_buttons setting. A pure mapping from controller events to key
// downs and ups, so it is tested without a device.
#pragma once

#include <SDL.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pc/internal.h"

namespace pc::sdl {

struct KeyChange {
    bool down = false;
    std::string key;  // as inkey() gives it
    bool operator==(const KeyChange& o) const { return down == o.down && key == o.key; }
};

// The stick counts as pushed past half way, and as let go below 3/8, so a
// stick resting near the edge does not flicker.
constexpr Sint16 stick_press = 16384;
constexpr Sint16 stick_release = 12288;

// The key state of one controller.
class PadKeys {
  public:
    // Buttons named as SDL names them; unknown names are left out.
    explicit PadKeys(const std::vector<detail::PadButton>& buttons);

    std::vector<KeyChange> button(SDL_GameControllerButton button, bool down);
    std::vector<KeyChange> axis(SDL_GameControllerAxis axis, Sint16 value);
    // Every key this pad holds goes up (the pad was unplugged).
    std::vector<KeyChange> release_all();

  private:
    enum Arrow { up, down, left, right };
    enum Source { dpad = 1, stick = 2 };
    void set_source(Arrow a, Source s, bool on, std::vector<KeyChange>& out);

    std::map<SDL_GameControllerButton, std::string> keys_;
    std::set<SDL_GameControllerButton> held_;
    std::array<int, 4> arrow_sources_{};  // Source bits holding each arrow down
};

// One SDL event of a controller through the pad's keys: button and axis
// events give key changes, anything else none.
std::vector<KeyChange> pad_event(PadKeys& pad, const SDL_Event& event);

}  // namespace pc::sdl
