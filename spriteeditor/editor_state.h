// The sprite editor's program-wide state: the picture being edited and the
// settings of the drawing screen. One instance lives for the whole run.
#pragma once

#include <array>
#include <string>

namespace pixshop {

constexpr int picture_width = 16;
constexpr int picture_height = 20;
constexpr int highest_offered_colour = 250;

// Pixel values are kept exactly as typed (a colour prompt may give 7.5) and
// rounded only where they are drawn or saved.
struct Picture {
    std::array<double, picture_width * picture_height> values{};
    double& at(int x, int y) {
        return values[static_cast<size_t>((y - 1) * picture_width + x - 1)];
    }
    double at(int x, int y) const {
        return values[static_cast<size_t>((y - 1) * picture_width + x - 1)];
    }
};

struct EditorState {
    Picture picture;
    double current_colour = 7;
    int cursor_x = 1;
    int cursor_y = 1;
    bool cursor_shown = true;
    bool follow_mode = false;             // kept across loads
    std::string current_file_name = "?";  // "?" until loaded or saved
};

}  // namespace pixshop
