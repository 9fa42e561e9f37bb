// Pieces of harness scripts for driving the level editor as a person would:
// keys, typed lines ended by Enter, and the pointer on a cell of the editing
// screen (whose cells are 32 x 20 in the mouse driver's 640 x 200 space).
#pragma once

#include <string>

namespace qp6test::editor_script {

inline std::string key(const std::string& name) {
    return "key " + name + "\nwait 10\n";
}

inline std::string typed(const std::string& text) {
    return "type " + text + "\nwait 10\n" + key("Enter");
}

// The pointer on the middle of field cell (c, r).
inline std::string at_cell(int c, int r) {
    return "mouse " + std::to_string(32 * (c - 1) + 16) + " " + std::to_string(20 * (r - 1) + 10) +
           "\nwait 20\n";
}

// A left click, then settle_ms for the editor to draw what it did.
inline std::string click(int settle_ms = 30) {
    return "down left\nwait 30\nup left\nwait " + std::to_string(settle_ms) + "\n";
}

// A right click: the tile chooser opens.
inline std::string right_click() {
    return "down right\nwait 30\nup right\nwait 30\n";
}

}  // namespace qp6test::editor_script
