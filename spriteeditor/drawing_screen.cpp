// The drawing screen: an 8-times magnified view of the picture on the 40x25
// text grid of the 320x200 screen, a real-size preview, the panel of
// controls, the colour chooser, and the loop that reads one key or mouse
// reading per pass and applies the edit it stands for.
#include "spriteeditor/drawing_screen.h"

#include <optional>
#include <string>

#include "pc/pc.h"
#include "spriteeditor/editor_title.h"
#include "spriteeditor/file_screens.h"
#include "spriteeditor/picture_rules.h"

namespace pixshop {
namespace {

const std::string full_block(1, static_cast<char>(219));
const std::string light_shade(1, static_cast<char>(176));
const std::string row_blanks(39, ' ');
// Undo and redo: the codes Ctrl+Z and Ctrl+Y give.
const std::string ctrl_z = "\x1a";
const std::string ctrl_y = "\x19";

std::string repeated(int code, int times) {
    return std::string(static_cast<size_t>(times), static_cast<char>(code));
}

// The colour and the text position stay as left here, so a later pc::print without its own
// pc::color continues with them.
void print_at(int row, int column, int colour, const std::string& text) {
    pc::locate(row, column);
    pc::color(colour);
    pc::print(text);
}

// Spaces overwrite the cells with colour 0 whatever the current colour. The cursor then returns to
// column 1 for the next prompt.
void clear_prompt_row() {
    pc::locate(23, 1);
    pc::print(row_blanks);
    pc::locate(23, 1);
}

// Picture coordinates count from 1 and serve directly as column and row: pixel (5, 3) fills the
// cell covering screen x 32-39 and y 16-23.
void draw_magnified_pixel(const EditorState& state, int x, int y) {
    print_at(y, x, round_colour(state.picture.at(x, y)), full_block);
}

// The preview uses real screen pixels, so x = 1 lands at screen x 151, to the right of the bar in
// column 17.
void draw_preview_pixel(const EditorState& state, int x, int y) {
    pc::pset(150 + x, y, round_colour(state.picture.at(x, y)));
}

void draw_pixel(const EditorState& state, int x, int y) {
    draw_preview_pixel(state, x, y);
    draw_magnified_pixel(state, x, y);
}

void draw_every_pixel(const EditorState& state) {
    for (int y = 1; y <= picture_height; ++y)
        for (int x = 1; x <= picture_width; ++x) {
            draw_magnified_pixel(state, x, y);
            draw_preview_pixel(state, x, y);
        }
}

// With the cursor hidden the plain pixel is drawn instead, which is how the shade disappears on
// the pass after R is pressed.
void draw_cursor(const EditorState& state) {
    int x = state.cursor_x;
    int y = state.cursor_y;
    if (state.cursor_shown)
        print_at(y, x, cursor_colour(state.picture.at(x, y)), light_shade);
    else
        draw_magnified_pixel(state, x, y);
}

void show_position(const EditorState& state) {
    double under_cursor = state.picture.at(state.cursor_x, state.cursor_y);
    print_at(17, 22, 15, "X:" + shown_number(state.cursor_x));
    print_at(18, 22, 15, "Y:" + shown_number(state.cursor_y));
    print_at(1, 25, 15, "Colour at cursor");
    // The trailing blanks wipe digits left behind by a longer number.
    print_at(2, 25, 15,
             "position is" + shown_number(under_cursor) + (under_cursor < 10 ? "  " : ""));
    print_at(17, 29, 10, "Screen is");
    print_at(18, 29, 10, "16 x 20");
}

void draw_current_colour(const EditorState& state) {
    print_at(21, 19, 15, "Colour" + shown_number(state.current_colour) + "  ");
    // The colour is held as a double: the panel text shows the value itself, while the swatch
    // needs a whole colour number.
    int swatch = round_colour(state.current_colour);
    print_at(20, 30, swatch, full_block + full_block);
    print_at(21, 30, swatch, full_block + full_block);
}

void draw_follow_indicator(const EditorState& state) {
    if (state.follow_mode) {
        print_at(22, 1, 12, "Follow Mode On");
    } else {
        pc::locate(22, 1);
        // 14 blanks cover exactly the length of "Follow Mode On".
        pc::print(std::string(14, ' '));
    }
}

// The order matters: the long vertical bar in column 17 comes first, and the junction characters
// in rows 4 and 14 then replace parts of it. Nothing is cleared here, so callers that come from
// another screen clear it first.
void draw_panel(const EditorState& state) {
    pc::color(15);
    for (int row = 1; row <= 3; ++row) print_at(row, 23, 15, repeated(179, 1));
    for (int row = 1; row <= 20; ++row) print_at(row, 17, 15, repeated(179, 1));
    print_at(21, 1, 15, repeated(196, 16) + repeated(180, 1));
    print_at(22, 17, 15, repeated(192, 1) + repeated(196, 23));
    show_status_line(state);
    print_at(4, 17, 15, repeated(195, 1) + repeated(196, 1) + "Controls:" + repeated(196, 13));
    print_at(5, 19, 9, "Arrows move cursor");
    print_at(6, 19, 9, "around screen");
    print_at(7, 19, 10, "Space draws pixel");
    print_at(8, 19, 11, "+/-, C, r-click cols");
    print_at(9, 19, 15, "R to toggle cursor");
    print_at(10, 19, 12, "ESC quits, F = follow");
    print_at(11, 19, 14, "S + L save + load");
    print_at(12, 19, 15, "H flip hrzntl, V vrtcl");
    print_at(13, 19, 13, "N swap cols, E erase");
    print_at(14, 17, 15, repeated(195, 1) + repeated(196, 23));
    print_at(15, 19, 12, "Co-ordinates:");
    draw_current_colour(state);
    print_at(3, 25, 10, "Owl SE v2.2");
}

// Repaints the picture and the panel without clearing the screen, for changes that touch the whole
// picture, such as a flip or a colour swap.
void full_redraw(const EditorState& state) {
    pc::locate(19, 1);
    pc::print("Please wait...");
    draw_every_pixel(state);
    // Mouse function 0 resets the driver, 1 shows the pointer and 2 hides it.
    pc::mouse(0);
    pc::mouse(1);
    pc::mouse(2);  // the pointer stays off the panel while it is drawn
    draw_panel(state);
    pc::mouse(1);
    pc::mouse(2);
}

// Key C.
void colour_prompt(EditorState& state) {
    clear_prompt_row();
    pc::print("Colour number (0-250) :");
    // An answer that yields no colour leaves the current one in force.
    if (auto colour = colour_from_answer(trimmed(pc::read_line()))) state.current_colour = *colour;
    draw_current_colour(state);
    clear_prompt_row();
    pc::color(15);
    show_status_line(state);
}

// Key N. Returns whether the picture was recoloured.
bool colour_swap(EditorState& state) {
    // Stays false when either answer is empty, so the caller can skip the slow full redraw.
    bool done = false;
    clear_prompt_row();
    pc::color(15);
    pc::print("Original colour :");
    std::string original = trimmed(pc::read_line());
    if (!original.empty()) {
        clear_prompt_row();
        pc::print("Change to colour :");
        std::string replacement = trimmed(pc::read_line());
        if (!replacement.empty()) {
            double from = number_value(original);
            double to = number_value(replacement);
            clear_prompt_row();
            pc::print("Changing" + shown_number(from) + "to" + shown_number(to) + "...");
            swap_colour(state.picture, from, to);
            done = true;
        }
    }
    clear_prompt_row();
    pc::color(15);
    show_status_line(state);
    return done;
}

// The host's title names the pixel under the pointer and its colour. The
// wait polls thousands of times a second: the words are made only when
// something they say has changed.
class PointerTitle {
  public:
    void update(const EditorState& state, const pc::MouseRegisters& pointer) {
        const std::optional<PixelPlace> place = magnified_pixel_at(pointer.x, pointer.y);
        const int colour = place ? round_colour(state.picture.at(place->x, place->y)) : 0;
        Said now{place.has_value(),     place ? place->x : 0,   place ? place->y : 0, colour,
                 state.picture_changed, state.current_file_name};
        if (said_ && *said_ == now) return;
        said_ = now;
        if (place)
            pc::set_title(picture_title_at(state.current_file_name, state.picture_changed, place->x,
                                           place->y, colour));
        else
            pc::set_title(picture_title(state.current_file_name, state.picture_changed));
    }
    void forget() { said_.reset(); }

  private:
    struct Said {
        bool over;
        int x, y, colour;
        bool changed;
        std::string file_name;
        bool operator==(const Said&) const = default;
    };
    std::optional<Said> said_;
};

// Reads keyboard and pointer until a key comes, a button is down or the
// window is being closed.
struct Reading {
    std::string key;
    pc::MouseRegisters pointer;
    bool buttons_were_up = false;  // some reading of the wait had no button down
    bool closing = false;          // a close asks first (see ask_before_close)
};
Reading wait_for_key_or_button(const EditorState& state, PointerTitle* title = nullptr) {
    Reading reading;
    for (;;) {
        reading.key = pc::inkey();
        reading.pointer = pc::mouse(3);
        if (title) title->update(state, reading.pointer);
        if (pc::close_requested()) {
            reading.key.clear();
            reading.pointer.buttons = 0;
            reading.closing = true;
            return reading;
        }
        if (!reading.key.empty() || reading.pointer.buttons != 0) return reading;
        reading.buttons_were_up = true;
    }
}

void wait_for_buttons_up() {
    while (pc::mouse(3).buttons != 0) {
    }
}

// Right button.
void colour_chooser(EditorState& state) {
    pc::cls();
    for (int c = 0; c <= highest_offered_colour; ++c)
        print_at(c / 39 + 1, c % 39 + 1, c, full_block);
    // The right button that opened the chooser is usually still down; taking
    // it as the choice would close the chooser at once on whatever cell lies
    // under the pointer, so the choice waits for a fresh press.
    wait_for_buttons_up();
    pc::mouse(1);
    Reading reading = wait_for_key_or_button(state);
    pc::mouse(2);
    // A close leaves the chooser as a key does; the drawing screen asks.
    if (reading.key.empty() && !reading.closing) {
        wait_for_buttons_up();
        if (auto colour = chooser_colour_at(reading.pointer.x, reading.pointer.y))
            state.current_colour = *colour;
    }
    pc::cls();
    draw_panel(state);
    draw_every_pixel(state);
    pc::mouse(1);
}

// Extended keys arrive as a zero byte and a scan code. Turning the arrows (72 up, 80 down, 75
// left, 77 right) into digits lets them share one path with the number keys; other keys pass
// through unchanged.
std::string as_digit_key(const std::string& key) {
    if (key.size() == 2 && key[0] == '\0') {
        switch (key[1]) {
            case 72:
                return "8";
            case 80:
                return "2";
            case 75:
                return "4";
            case 77:
                return "6";
        }
    }
    return key;
}

// One finished action of the pass: a step of the history when it changed
// the picture.
void note_action(EditorState& state, const Picture& before, common::StepRedraw redraw) {
    state.history.record(before, state.picture, redraw);
    if (!(state.picture == before)) state.picture_changed = true;
}

// Ctrl+Z and Ctrl+Y: the picture as it was before (or after) one step, shown
// as the step showed it: the pixels it changed, or a full redraw.
void take_step(EditorState& state, bool again) {
    auto step = again ? state.history.redo() : state.history.undo();
    if (!step) return;
    const Picture& restored = again ? step->after : step->before;
    state.picture_changed = true;
    if (step->redraw == common::StepRedraw::whole_screen) {
        state.picture = restored;
        full_redraw(state);
        return;
    }
    for (int y = 1; y <= picture_height; ++y)
        for (int x = 1; x <= picture_width; ++x) {
            if (state.picture.at(x, y) == restored.at(x, y)) continue;
            state.picture.at(x, y) = restored.at(x, y);
            draw_pixel(state, x, y);
        }
}

// Closing the window (or a signal) with the picture changed since it was
// loaded, saved or begun: the question the level editor asks, on the text
// screen. N goes back to the picture, where S saves it before a close.
void ask_before_close(EditorState& state) {
    if (!state.picture_changed) quit_editor();  // saved while the close waited
    pc::screen(pc::Mode::text80x25);
    pc::bell();
    pc::print_line("Current picture is not saved!! Exit anyway? [Y/N]:");
    for (;;) {
        const std::string key = pc::wait_key();  // "" once for the close itself
        if (key == "Y" || key == "y") quit_editor();
        if (key == "N" || key == "n") break;
    }
    pc::decline_close();  // the user stays; a later close asks again
    pc::screen(pc::Mode::graphics320x200);
    full_redraw(state);
    draw_follow_indicator(state);
}

enum class PassResult { next, leave };

PassResult drawing_pass(EditorState& state, PointerTitle& title) {
    draw_cursor(state);
    show_position(state);
    pc::mouse(1);
    Reading reading = wait_for_key_or_button(state, &title);
    pc::mouse(2);
    if (reading.closing) {
        ask_before_close(state);
        return PassResult::next;
    }
    std::string key = as_digit_key(reading.key);
    int buttons = reading.pointer.buttons;
    // A drag of the left button is one step, from its press to its release.
    if (buttons != 1 || reading.buttons_were_up) state.history.close_open_step();
    const Picture before = state.picture;

    int& x = state.cursor_x;
    int& y = state.cursor_y;
    bool moved = false;
    if (key == "8" && y > 1) {
        draw_magnified_pixel(state, x, y);
        --y;
        moved = true;
    }
    if (key == "2" && y < picture_height) {
        draw_magnified_pixel(state, x, y);
        ++y;
        moved = true;
    }
    if (key == "4" && x > 1) {
        draw_magnified_pixel(state, x, y);
        --x;
        moved = true;
    }
    if (key == "6" && x < picture_width) {
        draw_magnified_pixel(state, x, y);
        ++x;
        moved = true;
    }
    if (moved && state.follow_mode) key = " ";
    if (key == "+") {
        double raised = colour_up(state.current_colour);
        if (raised != state.current_colour) {
            state.current_colour = raised;
            draw_current_colour(state);
        }
    }
    if (key == "-") {
        double lowered = colour_down(state.current_colour);
        if (lowered != state.current_colour) {
            state.current_colour = lowered;
            draw_current_colour(state);
        }
    }
    if (key == "R" || key == "r") state.cursor_shown = !state.cursor_shown;
    if (key == "C" || key == "c") colour_prompt(state);
    if (key == "F" || key == "f") {
        pc::bell();
        state.follow_mode = !state.follow_mode;
        if (state.follow_mode) key = " ";
        draw_follow_indicator(state);
    }
    if (key == " ") {
        state.picture.at(x, y) = state.current_colour;
        draw_pixel(state, x, y);
        note_action(state, before, common::StepRedraw::changed_cells);
    }
    if (buttons == 1) {
        if (auto place = magnified_pixel_at(reading.pointer.x, reading.pointer.y)) {
            const Picture unchanged = state.picture;
            state.history.begin_open_step(state.picture);
            state.picture.at(place->x, place->y) = state.current_colour;
            draw_pixel(state, place->x, place->y);
            state.history.update_open_step(state.picture);
            if (!(state.picture == unchanged)) state.picture_changed = true;
        }
    }
    if (buttons == 2) colour_chooser(state);
    if (key == "E" || key == "e") {
        const Picture unchanged = state.picture;
        state.picture.at(x, y) = 0;
        draw_pixel(state, x, y);
        note_action(state, unchanged, common::StepRedraw::changed_cells);
    }
    if (key == "H" || key == "h") {
        flip_horizontal(state.picture);
        full_redraw(state);
        note_action(state, before, common::StepRedraw::whole_screen);
        return PassResult::next;
    }
    if (key == "V" || key == "v") {
        flip_vertical(state.picture);
        full_redraw(state);
        note_action(state, before, common::StepRedraw::whole_screen);
        return PassResult::next;
    }
    if (key == "N" || key == "n") {
        if (colour_swap(state)) full_redraw(state);
        note_action(state, before, common::StepRedraw::whole_screen);
        return PassResult::next;
    }
    if (key == ctrl_z) take_step(state, false);
    if (key == ctrl_y) take_step(state, true);
    if (key == "S" || key == "s") save_picture(state);
    if (key == "L" || key == "l") return PassResult::leave;
    if (key == "\x1b") quit_editor();
    return PassResult::next;
}

}  // namespace

// Clears first, so it can follow a screen that covered everything. Unlike full_redraw it leaves
// the mouse alone.
void redraw_drawing_screen(const EditorState& state) {
    pc::cls();
    draw_panel(state);
    draw_every_pixel(state);
    draw_follow_indicator(state);
}

void picture_replaced(EditorState& state) {
    state.history.clear();
    state.picture_changed = false;
}

void enter_drawing_screen(EditorState& state) {
    pc::screen(pc::Mode::graphics320x200);
    state.cursor_x = 1;
    state.cursor_y = 1;
    full_redraw(state);
    state.drawing = true;
    PointerTitle title;
    while (drawing_pass(state, title) == PassResult::next) {
    }
    state.drawing = false;
}

}  // namespace pixshop
