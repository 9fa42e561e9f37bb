// Script building and snapshot reading for the sprite editor's harness tests.
#include "tests/spriteeditor/pixshop_run.h"

#include <algorithm>
#include <stdexcept>

namespace pixshop_test {

Script& Script::key(const std::string& name) {
    text_ += "key " + name + "\n";
    return *this;
}

Script& Script::type(const std::string& text) {
    // A blank goes out by its word, Space, since a key's name is the rest of its script line.
    // Empty text skips the loop and sends Enter alone.
    for (char c : text) key(c == ' ' ? std::string("Space") : std::string(1, c));
    return key("Enter");
}

// Keys go to the buffer as soon as their line is due, and mouse and snapshot
// lines act at once: a pause before each lets the editor work through what
// came before, as a person's pace would.
Script& Script::mouse(int x, int y) {
    wait(60);
    text_ += "mouse " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return *this;
}

Script& Script::press(const std::string& button) {
    wait(60);
    text_ += "down " + button + "\n";
    return *this;
}

Script& Script::release(const std::string& button) {
    wait(60);
    text_ += "up " + button + "\n";
    return *this;
}

Script& Script::click(int x, int y, const std::string& button) {
    // Each of the three calls adds its own 60 ms wait, so a click takes at least 180 ms of script
    // time.
    return mouse(x, y).press(button).release(button);
}

Script& Script::snap(const std::string& name) {
    wait(300);
    text_ += "snap " + name + "\n";
    return *this;
}

Script& Script::wait(int ms) {
    text_ += "wait " + std::to_string(ms) + "\n";
    return *this;
}

Script& Script::close() {
    wait(60);
    text_ += "close\n";
    return *this;
}

Script new_picture() {
    Script s;
    s.type("");
    return s;
}

qp6test::HarnessResult run_pixshop(const Script& script,
                                   const std::map<std::string, std::string>& files,
                                   const std::map<std::string, unsigned>& modes) {
    qp6test::HarnessRun run;
    run.program = qp6test::program_path("pixshop");
    run.script = script.text();
    run.files = files;
    run.modes = modes;
    run.idle_limit_s = 2;
    return qp6test::run_headless(run);
}

// Row 2, column 3 covers x 16 to 23 and y 8 to 15. Column must stay within 1 to 40: 41 would read
// from the next pixel line, not throw.
std::vector<int> Screen::cell_colours(int row, int column) const {
    std::vector<int> colours;
    for (int dy = 0; dy < 8; ++dy)
        for (int dx = 0; dx < 8; ++dx) {
            int c = at(8 * (column - 1) + dx, 8 * (row - 1) + dy);
            if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
        }
    // Sorted, so the result does not depend on where in the cell a colour was met first.
    std::sort(colours.begin(), colours.end());
    return colours;
}

Screen screen_of(const qp6test::HarnessResult& result, const std::string& snap) {
    Screen s{result.snap_idx(snap)};
    // A snapshot that was never written reads as empty and is caught here too.
    if (s.idx.size() != 320 * 200)
        throw std::runtime_error("snapshot " + snap + " is not a graphics screen");
    return s;
}

std::string picture_file_of(const std::vector<int>& colours) {
    std::string line = "\"";
    for (int c : colours) {
        // Colour 77 is stored as 78. By that rule 25 would become 26, the DOS end-of-file mark,
        // and 33 would become 34, the quote that closes the string, so both get codes above those
        // of colours 0 to 250.
        int code = c == 25 ? 253 : c == 33 ? 254 : c + 1;
        line += static_cast<char>(code);
    }
    return line + "\"\r\n";
}

}  // namespace pixshop_test
