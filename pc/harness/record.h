// QP6_RECORD: writes the window session's keys and mouse events as a harness
// script, with wait lines for their timing, so a session can be played back
// headless or in a window.
#pragma once

#include <cstdio>
#include <string>

namespace pc::record {

// The script word for one buffer key (as inkey() returns it): the character
// itself, or Enter, Esc, Space, Backspace, Tab, Up, ..., F1..F10. Empty for a
// key the script language cannot name (control codes).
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

    void key(const std::string& key, double now_ms);
    // Driver coordinates; written only when they change.
    void mouse(int x, int y, double now_ms);
    // Button bits as the driver gives them (1 left, 2 right); presses and
    // releases are written as they change.
    void buttons(int bits, double now_ms);
    // The window was closed: the script ends the program there too.
    void quit(double now_ms);

  private:
    void line(const std::string& text, double now_ms);

    std::FILE* file_ = nullptr;
    double written_ms_ = 0;  // the time the script has reached with its waits
    int mouse_x_ = -1, mouse_y_ = -1;
    int buttons_ = 0;
};

}  // namespace pc::record
