// The sprite editor's program-wide state: the picture being edited and the
// settings of the drawing screen. One instance lives for the whole run.
#pragma once

#include <array>
#include <string>

#include "common/undo_history.h"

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
    bool operator==(const Picture&) const = default;
};

struct EditorState {
    Picture picture;
    double current_colour = 7;
    int cursor_x = 1;
    int cursor_y = 1;
    bool cursor_shown = true;
    bool follow_mode = false;             // kept across loads
    std::string current_file_name = "?";  // "?" until loaded or saved
    // Set by every change to the picture (an undo and a redo too), cleared
    // when a picture is begun, loaded or saved.
    bool picture_changed = false;
    // On the drawing screen, where closing the window with the picture
    // changed asks first (the start screen has no picture to lose).
    bool drawing = false;
    // The drawing screen's undo and redo (Ctrl+Z, Ctrl+Y); cleared when a
    // new or loaded picture replaces the one drawn.
    common::UndoHistory<Picture> history;
};

}  // namespace pixshop
