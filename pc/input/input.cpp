// The keyboard buffer and the BASIC reads built on it (INKEY$, a wait for a
// key, LINE INPUT, INPUT of a number), the mouse driver (INT 33h functions 0
// to 3) and the random number generator.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "pc/core.h"

namespace pc {

namespace core {

// Built once, out of line: the accessor stays a test and a load.
[[gnu::noinline]] static Input* build_input() {
    static Input in;
    return &in;
}
Input& input() {
    static Input* const in = build_input();
    return *in;
}

}  // namespace core

using namespace core;

namespace {

// Takes the oldest key, or leaves `out` empty. Counts one keyboard read.
void take_key(std::string& out) {
    Input& in = input();
    Machine& m = machine();
    ++m.keyboard_reads;
    // A read that counts towards a `polls` line (the script's last one too)
    // moves the script on, so the idle limit does not end a program that is
    // still reading.
    if (m.script.waiting_polls && m.keyboard_reads <= m.script.resume_at_poll)
        m.script.last_progress_ms = detail::now_ms();
    if (in.keys.empty()) {
        out.clear();
        return;
    }
    out = std::move(in.keys.front().key);
    in.keys.pop_front();
}

bool mouse_enabled() {
    return !input().settings.no_mouse;
}

// Moves the cursor one cell back (over a pending wrap, or to the end of the
// row above) and blanks that cell: the echo of a Backspace.
void erase_back() {
    Video& v = video();
    const int cols = text_columns();
    if (v.col > cols) {
        v.col = cols;
    } else if (v.col > 1) {
        --v.col;
    } else if (v.row > 1) {
        --v.row;
        v.col = cols;
    } else {
        return;
    }
    const int row = v.row, col = v.col;
    print(" ");
    v.row = row;
    v.col = col;
}

// BASIC's reading of a typed number: blanks around it, an optional sign,
// digits with one point, an optional exponent (E or D). Empty reads as 0.
bool parse_typed_number(const std::string& text, double& out) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) {
        out = 0;
        return true;
    }
    size_t e = text.find_last_not_of(' ');
    std::string t = text.substr(b, e - b + 1);
    size_t i = 0;
    if (t[i] == '+' || t[i] == '-') ++i;
    size_t digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i])))
            ++digits;
        else if (t[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        t[i] = 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t exp_digits = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++exp_digits;
        if (exp_digits == 0) return false;
    }
    if (i != t.size()) return false;
    const double v = std::strtod(t.c_str(), nullptr);
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

struct RandomState {
    std::uint32_t seed = 0x50000;  // BASIC's state before any RANDOMIZE
};
RandomState& random_state() {
    static RandomState r;
    return r;
}

}  // namespace

namespace core {

void reset_input(const InputSettings& settings) {
    input() = Input{};  // the typematic too: no key is held
    input().settings = settings;
    random_state() = RandomState{};
}

}  // namespace core

// -------------------------------------------------------------- keyboard --

std::string inkey() {
    detail::service();
    script_point();
    std::string key;
    take_key(key);
    read_made(key.empty() ? detail::Read::nothing : detail::Read::found);
    return key;
}

// A program guarding unsaved work (set_close_guard) gets "" once from a
// wait for a key when a close was asked, so it can ask its own question.
static bool wait_given_up_for_close() {
    Machine& m = machine();
    if (!m.close_pending || m.close_reported) return false;
    m.close_reported = true;
    return true;
}

std::string wait_key() {
    detail::service();
    script_point();
    std::string key;
    take_key(key);  // a read that waits counts once, when it starts
    while (key.empty()) {
        script_point();  // a `polls` line may answer at once
        if (!input().keys.empty()) {
            key = std::move(input().keys.front().key);
            input().keys.pop_front();
            break;
        }
        if (wait_given_up_for_close()) break;
        read_made(detail::Read::waiting);
        detail::service();
    }
    return key;
}

std::string read_line() {
    std::string line;
    struct ShowCursor {
        ShowCursor() { video().input_cursor = true, ++video().generation; }
        ~ShowCursor() { video().input_cursor = false, ++video().generation; }
    } cursor;
    for (;;) {
        const std::string key = wait_key();
        if (key.size() != 1) continue;  // extended keys do nothing here
        const unsigned char c = static_cast<unsigned char>(key[0]);
        if (c == 13) break;
        if (c == 8) {
            if (!line.empty()) {
                line.pop_back();
                erase_back();
            }
        } else if (c == 27) {
            while (!line.empty()) {
                line.pop_back();
                erase_back();
            }
        } else if (c >= 32 && line.size() < 255) {
            line += static_cast<char>(c);
            print(key);
        }
    }
    print_line();
    return line;
}

double read_number(const std::string& prompt) {
    for (;;) {
        print(prompt);
        double value = 0;
        if (parse_typed_number(read_line(), value)) return value;
        print_line("Redo from start");
    }
}

// ----------------------------------------------------------------- mouse --

bool mouse_present() {
    return mouse_enabled();
}

MouseRegisters mouse(int function) {
    detail::service();
    script_point();
    Input& in = input();
    if (function < 0 || function > 3) {
        raise_error(err_illegal_function_call);
        return in.last;
    }
    if (!mouse_enabled()) {
        if (function == 3) read_made(detail::Read::found);
        return MouseRegisters{};
    }
    switch (function) {
        case 0:
            in.visibility = -1;
            in.pointer_x = 320;
            in.pointer_y = 100;
            return MouseRegisters{2, 0, 0};  // BX: the number of buttons
        case 1:
            if (in.visibility < 0) ++in.visibility;
            return in.last;
        case 2:
            --in.visibility;
            return in.last;
        default:
            break;
    }
    MouseRegisters r;
    r.buttons = (in.host_buttons | in.host_pressed | in.script_buttons) & 3;
    in.host_pressed = 0;
    if (video().mode == Mode::text80x25) {
        r.x = std::min(in.pointer_x / 8 * 8, 632);
        r.y = std::min(in.pointer_y / 8 * 8, 192);
    } else {
        r.x = std::min(in.pointer_x & ~1, 638);
        r.y = std::min(in.pointer_y, 199);
    }
    in.last = r;
    // A program that waits for a button to come up polls here too: the rest
    // ends at the next host event, so holding a button costs no core.
    read_made(detail::Read::nothing);
    return r;
}

// ---------------------------------------------------------------- random --

// RANDOMIZE: the seed's bytes stirred into the generator's 24-bit state.
void randomize(double seed) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    const std::uint32_t hi = static_cast<std::uint32_t>(bits >> 32);
    const std::uint32_t mixed = (hi ^ (hi >> 16)) & 0xFFFF;
    // The whole state comes from the seed, so one seed always gives one
    // sequence (BASIC kept the low byte of the old state).
    random_state().seed =
        ((mixed << 8) | (hi & 0xFF) | (static_cast<std::uint32_t>(bits) & 0xFF)) & 0xFFFFFF;
}

// RND: BASIC's linear congruential generator on 24 bits.
double rnd() {
    std::uint32_t& s = random_state().seed;
    s = (s * 16598013u + 12820163u) & 0xFFFFFFu;
    return s / 16777216.0;
}

namespace detail {

void push_key(const std::string& key) {
    Input& in = input();
    if (key.empty() || in.keys.size() >= key_buffer_size)
        return;  // a full BIOS buffer drops the key
    in.keys.push_back(BufferedKey{key, false});
}

void host_mouse(double fx, double fy, int buttons) {
    Input& in = input();
    in.pointer_x = std::clamp(static_cast<int>(fx * 640.0), 0, 639);
    in.pointer_y = std::clamp(static_cast<int>(fy * 200.0), 0, 199);
    in.host_pressed |= buttons & ~in.host_buttons & 3;
    in.host_buttons = buttons & 3;
}

PointerView pointer_view() {
    const Input& in = input();
    PointerView p;
    p.visible = mouse_enabled() && in.visibility == 0;
    p.text_mode = video().mode == Mode::text80x25;
    if (p.text_mode) {
        p.x = std::min(in.pointer_x / 8, 79) * 9;
        p.y = std::min(in.pointer_y / 8, 24) * 16;
    } else {
        p.x = in.pointer_x / 2;
        p.y = in.pointer_y;
    }
    return p;
}

}  // namespace detail
}  // namespace pc
