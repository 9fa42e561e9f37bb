// Recording a window session as a harness script.
#include "pc/harness/record.h"

#include <cmath>

namespace pc::record {

// Two-byte keys are a zero byte and then a scan code; one-byte keys are character codes. The words
// must stay ones that key_of_name in script.cpp accepts, which ignores the case of named keys, or
// a recorded script would not load.
std::string script_key_name(const std::string& key) {
    if (key.size() == 2 && key[0] == '\0') {
        switch (static_cast<unsigned char>(key[1])) {
            case 72:
                return "Up";
            case 80:
                return "Down";
            case 75:
                return "Left";
            case 77:
                return "Right";
            case 71:
                return "Home";
            case 79:
                return "End";
            case 73:
                return "PgUp";
            case 81:
                return "PgDn";
            case 82:
                return "Insert";
            case 83:
                return "Delete";
            default:
                break;
        }
        int scan = static_cast<unsigned char>(key[1]);
        // Scan codes 59 to 68 run in step with F1 to F10: 59 - 58 gives F1, 68 - 58 gives F10.
        if (scan >= 59 && scan <= 68) return "F" + std::to_string(scan - 58);
        return "";
    }
    if (key.size() != 1) return "";
    unsigned char c = static_cast<unsigned char>(key[0]);
    switch (c) {
        case 13:
            return "Enter";
        case 27:
            return "Esc";
        case 8:
            return "Backspace";
        case 9:
            return "Tab";
        case ' ':
            return "Space";
        default:
            break;
    }
    if (c > 0x20 && c < 0x7F) return key;
    // The other control codes are Ctrl with a letter (Ctrl+H, Ctrl+I and
    // Ctrl+M came out above as the keys that give the same code).
    if (c >= 1 && c <= 26) return std::string("Ctrl+") + static_cast<char>('A' + c - 1);
    // Codes 0, 28 to 31 and 127 upwards end here; key() and key_down() write nothing for an empty
    // name.
    return "";
}

Recorder::~Recorder() {
    if (file_) std::fclose(file_);
}

bool Recorder::open(const std::string& path, double now_ms) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    // The first wait line is counted from this moment.
    written_ms_ = now_ms;
    if (!file_) return false;
    std::fputs("# recorded session\n", file_);
    std::fflush(file_);
    return true;
}

// While a key is held the text is queued without its time, because the held key's own line has to
// come first in the script and is known only at its release.
void Recorder::line(const std::string& text, double now_ms) {
    if (held_.active) {
        deferred_.push_back(text);
        return;
    }
    write(text, now_ms);
}

void Recorder::write(const std::string& text, double now_ms) {
    if (!file_) return;
    // The gap is measured from the time the waits add up to, not from the last event. From 0,
    // events at 10.4 and 20.8 give waits of 10 and 11, since 20.8 - 10 rounds to 11. A gap that
    // rounds to 0 writes no wait and is carried into the next one.
    long ms = std::lround(now_ms - written_ms_);
    if (ms >= 1) {
        std::fprintf(file_, "wait %ld\n", ms);
        written_ms_ += static_cast<double>(ms);  // whole ms, so rounding never drifts
    }
    std::fprintf(file_, "%s\n", text.c_str());
    // flushed line by line: a session that ends abruptly still leaves its script
    std::fflush(file_);
}

void Recorder::key(const std::string& key, double now_ms) {
    std::string name = script_key_name(key);
    if (!name.empty()) line("key " + name, now_ms);
}

void Recorder::key_down(const std::string& key, double now_ms, double repeat_delay_ms) {
    // The earlier hold must be written before held_ is overwritten below, or that press would be
    // lost. This happens even when the new key has no script word.
    if (held_.active) end_hold(now_ms);
    std::string name = script_key_name(key);
    if (name.empty()) return;
    held_ = Held{name, now_ms, repeat_delay_ms, true};
}

void Recorder::key_up(const std::string& key, double now_ms) {
    // The release of a key that is no longer the held one is ignored, as its line was written when
    // the later key went down.
    if (held_.active && held_.name == script_key_name(key)) end_hold(now_ms);
}

// Lines go straight to write(), stamped with the time the key went down. With a repeat delay of
// 500, a key down at 1000 and up at 1200 becomes a `key` line at 1000; up at 1800 it becomes
// `hold` with 800, and the script's time moves on to 1800.
void Recorder::end_hold(double now_ms) {
    held_.active = false;
    const double held_ms = now_ms - held_.down_ms;
    if (held_ms < held_.repeat_delay_ms) {
        write("key " + held_.name, held_.down_ms);
    } else {
        const long ms = std::lround(held_ms);
        write("hold " + held_.name + " " + std::to_string(ms), held_.down_ms);
        written_ms_ += static_cast<double>(ms);  // the script waits through the hold
    }
    std::vector<std::string> later;
    later.swap(deferred_);
    // Queued lines all take the release time, so after a short press the first of them gets the
    // wait for the press's length and the rest follow at once.
    for (const std::string& text : later) write(text, now_ms);
}

void Recorder::mouse(int x, int y, double now_ms) {
    if (x == mouse_x_ && y == mouse_y_) return;
    mouse_x_ = x;
    mouse_y_ = y;
    line("mouse " + std::to_string(x) + " " + std::to_string(y), now_ms);
}

void Recorder::buttons(int bits, double now_ms) {
    static constexpr struct {
        int bit;
        const char* name;
    } buttons[] = {{1, "left"}, {2, "right"}};
    for (const auto& b : buttons) {
        // Each button is compared with its old state, so going from 1 to 2 writes "up left" and
        // then "down right". Other bits write nothing.
        bool was = (buttons_ & b.bit) != 0, is = (bits & b.bit) != 0;
        if (was != is) line(std::string(is ? "down " : "up ") + b.name, now_ms);
    }
    buttons_ = bits;
}

void Recorder::quit(double now_ms) {
    // Ending the hold first matters: otherwise the line below would only be queued, with no later
    // event to write it out.
    if (held_.active) end_hold(now_ms);
    line("quit", now_ms);
}

void Recorder::close(double now_ms) {
    if (held_.active) end_hold(now_ms);
    line("close", now_ms);
}

}  // namespace pc::record
