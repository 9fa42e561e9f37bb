// QP6_RECORD: writes the window session's keys and mouse events as a harness
// script, with wait lines for their timing, so a session can be played back
// headless or in a window.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace pc::record {

// The script word for one buffer key (as inkey() returns it): the character
// itself, or Enter, Esc, Space, Backspace, Tab, Up, ..., F1..F10, Ctrl+A..
// Ctrl+Z for the control codes. Empty for a key the script language cannot
// name.
std::string script_key_name(const std::string& key);

class Recorder {
  public:
    Recorder() = default;
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Starts a recording; false when the file cannot be created.
    bool open(const std::string& path, double now_ms);
    bool active() const { return file_ != nullptr; }

    // One press that never repeats.
    void key(const std::string& key, double now_ms);
    // A key held down and let go. Written at the release: as `key` when it
    // was let go before its first repeat (repeat_delay_ms), else as `hold`
    // with its length. Another key going down ends the hold there (the
    // keyboard repeats only the key pressed last); mouse events during a
    // hold are written after it.
    void key_down(const std::string& key, double now_ms, double repeat_delay_ms);
    void key_up(const std::string& key, double now_ms);
    // Driver coordinates; written only when they change.
    void mouse(int x, int y, double now_ms);
    // Button bits as the driver gives them (1 left, 2 right); presses and
    // releases are written as they change.
    void buttons(int bits, double now_ms);
    // The script ends the program there too, at once.
    void quit(double now_ms);
    // The window was closed: as the script's `close`.
    void close(double now_ms);

  private:
    void line(const std::string& text, double now_ms);
    void write(const std::string& text, double now_ms);
    void end_hold(double now_ms);

    struct Held {
        std::string name;  // the key's script word
        double down_ms = 0;
        double repeat_delay_ms = 0;
        bool active = false;
    } held_;
    std::vector<std::string> deferred_;  // lines that came during a hold

    std::FILE* file_ = nullptr;
    double written_ms_ = 0;  // the time the script has reached with its waits
    int mouse_x_ = -1, mouse_y_ = -1;
    int buttons_ = 0;
};

}  // namespace pc::record
