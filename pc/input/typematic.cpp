// The keyboard's own repeat of a held key, as the PC keyboard's typematic
// did it: the key held last repeats after a first delay, then at a steady
// rate, until it is released or another key goes down. Host repeat events
// never reach the buffer; the repeats are made here, on the PC's clock.
//
// Two rules keep a held key from running on after it is let go: a repeat is
// not put into the buffer while the previous repeat of the same key still
// waits there (so holding never fills the buffer ahead of a key pressed
// meanwhile), and releasing a key drops its repeats still waiting. Keys
// pressed one by one (tapping ahead) are never dropped.
#include <algorithm>
#include <cmath>

#include "pc/core.h"
#include "pc/machine/due.h"

namespace pc {

namespace core {

void Typematic::press(const std::string& key, double now_ms) {
    key_ = key;
    held_ = true;
    pressed_ms_ = now_ms;
    repeats_ = 0;
}

bool Typematic::release(const std::string& key) {
    if (!held_ || key != key_) return false;
    held_ = false;
    return true;
}

void Typematic::release_all() {
    held_ = false;
}

double Typematic::next_repeat_ms(double delay_ms, double rate) const {
    if (!held_ || rate <= 0) return HUGE_VAL;
    // Counted from the press, so late calls never make the rate drift.
    return pressed_ms_ + delay_ms + repeats_ * (1000.0 / rate);
}

bool Typematic::repeat_due(double now_ms, double delay_ms, double rate) {
    if (now_ms < next_repeat_ms(delay_ms, rate)) return false;
    ++repeats_;
    return true;
}

namespace {

bool repeat_waiting(const std::string& key) {
    const auto& keys = input().keys;
    return std::any_of(keys.begin(), keys.end(),
                       [&](const BufferedKey& k) { return k.repeat && k.key == key; });
}

void drop_waiting_repeats(const std::string& key) {
    auto& keys = input().keys;
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&](const BufferedKey& k) { return k.repeat && k.key == key; }),
               keys.end());
}

// A program waiting for a key wakes for each repeat of a held one.
const DueMoment next_repeat{[] {
    const Input& in = input();
    return in.typematic.next_repeat_ms(in.settings.repeat_delay_ms, in.settings.repeat_rate);
}};

}  // namespace

void update_typematic() {
    Input& in = input();
    const InputSettings& s = in.settings;
    const double now = detail::now_ms();
    while (in.typematic.repeat_due(now, s.repeat_delay_ms, s.repeat_rate)) {
        const std::string& key = in.typematic.key();
        // A full buffer loses the repeat, as the BIOS did (without its beep).
        if (!repeat_waiting(key) && in.keys.size() < key_buffer_size)
            in.keys.push_back(BufferedKey{key, true});
    }
}

}  // namespace core

namespace detail {

void host_key_down(const std::string& key) {
    if (key.empty()) return;
    push_key(key);
    core::input().typematic.press(key, now_ms());
}

void host_key_up(const std::string& key) {
    core::input().typematic.release(key);
    // Also a key whose repeat another key had taken over: its last repeat
    // may still wait.
    core::drop_waiting_repeats(key);
}

void host_keys_released() {
    core::Input& in = core::input();
    if (in.typematic.held()) host_key_up(in.typematic.key());
}

double key_repeat_delay_ms() {
    return core::input().settings.repeat_delay_ms;
}

}  // namespace detail
}  // namespace pc
