// The gamepad mapping (see sdl_gamepad.h).
#include "pc/backends/window/sdl_gamepad.h"

namespace pc::sdl {

namespace {

// Turns controller events into key downs and ups. pad_event hands each event to button or axis,
// which update the pad's state and return just the changes, so repeated events give nothing.
// Arrows can be held by the d-pad and the stick together and go through set_source, while the
// other buttons are looked up in keys_ and tracked in held_. release_all empties both records at
// once.
std::string extended(int scan) {
    // The count constructor keeps the zero byte; a plain "\0" literal would convert to an empty
    // string.
    return std::string(1, '\0') + static_cast<char>(scan);
}

const std::array<std::string, 4>& arrow_keys() {
    // The order must match the Arrow enum, whose values index this array.
    static const std::array<std::string, 4> keys = {extended(72), extended(80), extended(75),
                                                    extended(77)};
    return keys;
}

}  // namespace

PadKeys::PadKeys(const std::vector<detail::PadButton>& buttons) {
    for (const detail::PadButton& b : buttons) {
        const SDL_GameControllerButton button =
            SDL_GameControllerGetButtonFromString(b.button.c_str());
        // If a button is listed twice, the later entry replaces the earlier one.
        if (button != SDL_CONTROLLER_BUTTON_INVALID && !b.key.empty()) keys_[button] = b.key;
    }
}

// Reports a change only when an arrow goes between no source and some source. With the d-pad down
// (1), pushing the stick makes 3 and letting the d-pad go leaves 2, both silent; the key goes up
// when the stick is released too.
void PadKeys::set_source(Arrow a, Source s, bool on, std::vector<KeyChange>& out) {
    int& sources = arrow_sources_[static_cast<size_t>(a)];
    const bool was = sources != 0;
    sources = on ? sources | s : sources & ~s;
    const bool is = sources != 0;
    if (was != is) out.push_back({is, arrow_keys()[static_cast<size_t>(a)]});
}

std::vector<KeyChange> PadKeys::button(SDL_GameControllerButton button, bool down) {
    std::vector<KeyChange> out;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            set_source(up, dpad, down, out);
            return out;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            set_source(Arrow::down, dpad, down, out);
            return out;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            set_source(left, dpad, down, out);
            return out;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            set_source(right, dpad, down, out);
            return out;
        default:
            break;
    }
    // The d-pad has returned by now, so it gives arrows whatever keys_ holds for it.
    const auto it = keys_.find(button);
    if (it == keys_.end()) return out;
    // A press seen twice, or a release of a button never seen down, is no
    // change.
    if (down == (held_.count(button) != 0)) return out;
    if (down)
        held_.insert(button);
    else
        held_.erase(button);
    out.push_back({down, it->second});
    return out;
}

std::vector<KeyChange> PadKeys::axis(SDL_GameControllerAxis axis, Sint16 value) {
    std::vector<KeyChange> out;
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return out;
    const bool x = axis == SDL_CONTROLLER_AXIS_LEFTX;
    const Arrow negative = x ? left : up, positive = x ? right : Arrow::down;
    // As an int, the lowest axis value -32768 negates to 32768.
    const int v = value;
    // The threshold depends on whether the stick already holds this arrow: 14000 keeps a held
    // arrow down but does not start a new press.
    auto pushed = [&](Arrow a, int toward) {
        const bool held = (arrow_sources_[static_cast<size_t>(a)] & stick) != 0;
        return toward >= (held ? stick_release : stick_press);
    };
    // Off first, so a quick flick from one side to the other lets go of the
    // first arrow before the second goes down.
    const bool neg = pushed(negative, -v), pos = pushed(positive, v);
    if (!neg) set_source(negative, stick, false, out);
    if (!pos) set_source(positive, stick, false, out);
    if (neg) set_source(negative, stick, true, out);
    if (pos) set_source(positive, stick, true, out);
    return out;
}

// An arrow held by two sources gets a single release. Clearing the state means a late button-up
// for the same press is no change.
std::vector<KeyChange> PadKeys::release_all() {
    std::vector<KeyChange> out;
    for (size_t a = 0; a < arrow_sources_.size(); ++a)
        if (arrow_sources_[a] != 0) out.push_back({false, arrow_keys()[a]});
    arrow_sources_.fill(0);
    // held_ takes in only buttons found in keys_, so this lookup finds an existing entry.
    for (SDL_GameControllerButton b : held_) out.push_back({false, keys_[b]});
    held_.clear();
    return out;
}

// Which controller sent the event is not examined, so the caller picks the matching pad.
std::vector<KeyChange> pad_event(PadKeys& pad, const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return pad.button(static_cast<SDL_GameControllerButton>(event.cbutton.button),
                              event.type == SDL_CONTROLLERBUTTONDOWN);
        case SDL_CONTROLLERAXISMOTION:
            return pad.axis(static_cast<SDL_GameControllerAxis>(event.caxis.axis),
                            event.caxis.value);
        default:
            return {};
    }
}

}  // namespace pc::sdl
