// The graphical editing screen: tile images and marks, drawing cells and the
// screen, the editing loop and the tile chooser.
#include <optional>
#include <string>

#include "leveleditor/editor.h"
#include "leveleditor/editor_title.h"

namespace tileplan {

namespace {

constexpr int blank_sprite = 40;
constexpr int grid_colour = 40;
// Undo and redo: the codes Ctrl+Z and Ctrl+Y give.
const std::string ctrl_z = "\x1a";
const std::string ctrl_y = "\x19";
// Play-testing: F5, an extended key (scan code 63).
const std::string f5_key = std::string("\0", 1) + '\x3f';

enum MouseFunction { mouse_reset = 0, mouse_show = 1, mouse_hide = 2, mouse_read = 3 };

// A glyph of the graphics font, printed at the top-left text cell and cut to
// its top-left 7x7 pixels.
pc::Image glyph_mark(char glyph, int colour) {
    // The screen serves as scratch space here, so the previous glyph has to be cleared before the
    // next one is printed and cut out.
    pc::cls();
    pc::color(colour);
    pc::locate(1, 1);
    pc::print(std::string(1, glyph));
    return pc::get_image(0, 0, 6, 6);
}

void tone(double hz, const EditorState& state) {
    if (state.sound_on) pc::sound(hz, 1);
}
void placing_tone(const EditorState& state) {
    tone(2500, state);
}
void clearing_tone(const EditorState& state) {
    tone(3000, state);
}

void draw_grid_lines() {
    for (int x = 0; x <= 320; x += 16) pc::line(x, 0, x, 180, grid_colour);
    // The loop's last vertical line, at x = 320, falls just outside a 320 pixel wide screen whose
    // last column is 319; this line closes the right edge.
    pc::line(319, 0, 319, 180, grid_colour);
    for (int y = 0; y <= 200; y += 20) pc::line(0, y, 320, y, grid_colour);
}

void draw_cell(const EditorState& state, int column, int row, TileCode code) {
    int x = 16 * (column - 1);
    int y = 20 * (row - 1);
    CellLook look = cell_look(code);
    // Sprite 0 stands for no picture. Exclusive or shows the sprite's true colours only on an
    // empty background, and drawing the same cell twice would cancel it out.
    if (look.base_sprite != 0)
        pc::put_image(x, y, state.sprites[static_cast<size_t>(look.base_sprite)],
                      pc::PutMode::exclusive_or);
    if (look.mark == CellLook::Mark::digit)
        pc::put_image(x + 1, y + 1, state.marks.digits[static_cast<size_t>(look.mark_digit)]);
    else if (look.mark == CellLook::Mark::warning)
        pc::put_image(x + 1, y + 1, state.marks.warning);
    // The state mark sits under the digit: the 7 pixel digit covers y + 1 to y + 7, and this one
    // starts at y + 9, so neither overwrites the other.
    if (look.state == CellLook::State::off)
        pc::put_image(x + 1, y + 9, state.marks.off);
    else if (look.state == CellLook::State::on)
        pc::put_image(x + 1, y + 9, state.marks.on);
    if (look.user_art_digit >= 0)
        pc::put_image(x + 1, y + 1, state.marks.digits[static_cast<size_t>(look.user_art_digit)],
                      pc::PutMode::exclusive_or);
}

// Draws the image opaquely at the cell, sounds its tone and renews the grid.
void show_changed_cell(const EditorState& state, PointerCell cell, const pc::Image& image,
                       bool placed) {
    // The pointer is hidden first so that it is neither painted over nor left as a stale patch
    // when it next moves.
    pc::mouse(mouse_hide);
    pc::put_image(16 * (cell.column - 1), 20 * (cell.row - 1), image);
    if (placed)
        placing_tone(state);
    else
        clearing_tone(state);
    // The opaque image has covered the grid lines along the cell's left and top edges, so they are
    // drawn again.
    draw_grid_lines();
    pc::mouse(mouse_show);
}

void redraw_level(const EditorState& state) {
    pc::mouse(mouse_hide);
    pc::cls();
    draw_screen(state, ScreenMode::level);
    pc::mouse(mouse_show);
}

void tile_chooser(EditorState& state) {
    pc::mouse(mouse_hide);
    pc::cls();
    draw_screen(state, ScreenMode::palette);
    pc::mouse(mouse_show);
    show_title(state);  // no level cell is under the pointer here
    pc::MouseRegisters pointer;
    std::string key;
    bool closing = false;  // a close leaves as Esc does
    for (;;) {
        pointer = pc::mouse(mouse_read);
        key = pc::inkey();
        if ((closing = pc::close_requested())) break;
        if (pointer.buttons == 1 && pointer.y / 20 <= palette_rows - 1) break;
        if (key == "\r" || key == "\x1b") break;
    }
    pc::mouse(mouse_hide);
    if (!closing && key != "\r" && key != "\x1b") {
        PointerCell cell = pointer_cell(pointer.x, pointer.y);
        state.current_tile =
            state.palette[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)];
        int x = 16 * (cell.column - 1);
        int y = 20 * (cell.row - 1);
        state.current_tile_image = pc::get_image(x, y, x + 15, y + 19);
    }
    pc::cls();
    draw_screen(state, ScreenMode::level);
    while (pc::mouse(mouse_read).buttons != 0) {
    }
    pc::mouse(mouse_show);
}

// A left click (or a drag onto a new cell) over the grid. A whole drag is
// one step of the history: it stays open while the button is held.
void click_cell(EditorState& state, PointerCell cell) {
    state.history.begin_open_step(state.grid);
    TileCode& code = state.grid.at(cell.column, cell.row);
    if (code != state.current_tile) {
        code = state.current_tile;
        show_changed_cell(state, cell, state.current_tile_image, true);
    } else {
        code = ' ';
        show_changed_cell(state, cell, state.sprites[blank_sprite], false);
    }
    state.history.update_open_step(state.grid);
    // Hold until the button is released or the pointer leaves the cell, so
    // that dragging changes each cell once.
    for (;;) {
        pc::MouseRegisters again = pc::mouse(mouse_read);
        if (again.buttons == 0) state.history.close_open_step();
        if (again.buttons == 0 || pointer_cell(again.x, again.y) != cell) break;
    }
}

// Ctrl+Z and Ctrl+Y: the level as it was before (or after) one step, shown
// as the step showed it: the cells it changed, or the whole screen.
void take_step(EditorState& state, bool again) {
    auto step = again ? state.history.redo() : state.history.undo();
    if (!step) return;
    const Grid& shown = state.grid;
    const Grid& restored = again ? step->after : step->before;
    state.level_saved = false;
    if (step->redraw == common::StepRedraw::whole_screen) {
        state.grid = restored;
        redraw_level(state);
        return;
    }
    pc::mouse(mouse_hide);
    for (int r = 1; r <= grid_rows; ++r)
        for (int c = 1; c <= grid_columns; ++c) {
            if (shown.at(c, r) == restored.at(c, r)) continue;
            pc::put_image(16 * (c - 1), 20 * (r - 1), state.sprites[blank_sprite]);
            draw_cell(state, c, r, restored.at(c, r));
        }
    state.grid = restored;
    draw_grid_lines();
    pc::mouse(mouse_show);
}

// The host's title names the cell under the pointer and what it holds. The
// loop polls thousands of times a second: the words are made only when
// something they say has changed.
class PointerTitle {
  public:
    void update(const EditorState& state, PointerCell cell) {
        const bool over = cell.over_grid();
        const TileCode code = over ? state.grid.at(cell.column, cell.row) : common::no_tile;
        const Said now{over, cell, code, state.level_saved, state.file_name};
        if (said_ && *said_ == now) return;
        said_ = now;
        if (over)
            pc::set_title(editor_title_at(state.file_name, state.level_saved, cell, code,
                                          state.user_art_names));
        else
            show_title(state);
    }
    // Something the words do not cover changed (a user-art name, the
    // chooser's title): make them again at the next update.
    void forget() { said_.reset(); }

  private:
    struct Said {
        bool over;
        PointerCell cell;
        TileCode code;
        bool saved;
        std::string file_name;
        bool operator==(const Said&) const = default;
    };
    std::optional<Said> said_;
};

// Records the change of one key's action; the screen was drawn by the key.
void record_key_step(EditorState& state, const Grid& before, common::StepRedraw redraw) {
    state.history.record(before, state.grid, redraw);
}

}  // namespace

void prepare_tile_images(EditorState& state) {
    // On VGA hardware, port 0x3C8 selects the first palette entry and 0x3C9 takes red, green and
    // blue in turn. The 765 zeros turn colours 1 to 255 black, and entry 0 is left alone.
    pc::out_port(0x3C8, 1);
    for (int i = 1; i <= 255 * 3; ++i) pc::out_port(0x3C9, 0);
    common::build_editor_sprite_bank(state.sprites);
    pc::view_reset();
    for (int d = 0; d <= 9; ++d)
        state.marks.digits[static_cast<size_t>(d)] = glyph_mark(static_cast<char>('0' + d), 15);
    state.marks.on = glyph_mark('O', 15);
    state.marks.off = glyph_mark('X', 15);
    state.marks.warning = glyph_mark('!', 40);
    pc::cls();
    // Sprite 36 is the one base_sprite gives for '#', the initial current_tile, so the preview and
    // the tile agree from the start.
    state.current_tile_image = state.sprites[36];
}

void draw_screen(const EditorState& state, ScreenMode mode) {
    int rows = mode == ScreenMode::level ? grid_rows : palette_rows;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= grid_columns; ++c) {
            TileCode code = mode == ScreenMode::level
                                ? state.grid.at(c, r)
                                : state.palette[static_cast<size_t>(r)][static_cast<size_t>(c)];
            draw_cell(state, c, r, code);
        }
    }
    pc::locate(24, 1);
    pc::color(44);
    pc::print(" Owl QPLEd ");
    // over_boxed_name tests this same rectangle, so the two must be changed together.
    pc::box(6, 182, 80, 192, 10);
    if (mode == ScreenMode::level) {
        pc::color(9);
        pc::print(std::string(1, static_cast<char>(174)) + " Click for menu");
        pc::locate(24, 30);
        pc::color(10);
        pc::print("Current:");
        // The preview occupies the bottom right 16 by 20 pixels, below the nine grid rows that end
        // at y = 180. It too needs an empty background because of the exclusive or.
        pc::put_image(304, 180, state.current_tile_image, pc::PutMode::exclusive_or);
        draw_grid_lines();
    } else {
        pc::locate(24, 28);
        pc::color(40);
        pc::print("Choose tile");
    }
}

void editing_screen(EditorState& state) {
    state.history.close_open_step();  // a drag that left the screen has ended
    pc::screen(pc::Mode::graphics320x200);
    draw_screen(state, ScreenMode::level);
    pc::mouse(mouse_reset);
    pc::mouse(mouse_show);
    PointerTitle title;
    for (;;) {
        pc::MouseRegisters pointer = pc::mouse(mouse_read);
        title.update(state, pointer_cell(pointer.x, pointer.y));
        std::string key = upper_key(pc::inkey());
        // Closing the window leaves as Esc does; the menu then asks.
        if (pc::close_requested()) return;
        // A drag ends when the left button is no longer down.
        if (pointer.buttons != 1) state.history.close_open_step();
        if (pointer.buttons == 0 && key.empty()) continue;
        PointerCell cell = pointer_cell(pointer.x, pointer.y);
        const Grid before = state.grid;
        using common::StepRedraw;

        if (key == "B") state.sound_on = !state.sound_on;
        if (key == "S") save_dialogue(state, true);
        if (key == "D") {
            state.level_saved = false;
            if (cell.over_grid()) {
                state.grid.at(cell.column, cell.row) = ' ';
                show_changed_cell(state, cell, state.sprites[blank_sprite], false);
                record_key_step(state, before, StepRedraw::changed_cells);
            }
        }
        if (key.size() == 1 && key[0] >= '0' && key[0] <= '9' && cell.over_grid()) {
            state.level_saved = false;
            TileCode& code = state.grid.at(cell.column, cell.row);
            code = digit_key_change(code, key[0] - '0');
            redraw_level(state);
            record_key_step(state, before, StepRedraw::whole_screen);
        }
        if (key == "C" && cell.over_grid()) {
            state.level_saved = false;
            TileCode& code = state.grid.at(cell.column, cell.row);
            code = partner_change(code);
            redraw_level(state);
            record_key_step(state, before, StepRedraw::whole_screen);
        }
        if (key == "V") {
            state.level_saved = false;
            if (cell.over_grid()) {
                TileCode& code = state.grid.at(cell.column, cell.row);
                code = v_key_change(code);
            }
            redraw_level(state);
            record_key_step(state, before, StepRedraw::whole_screen);
        }
        if (key == ctrl_z) take_step(state, false);
        if (key == ctrl_y) take_step(state, true);
        if (key == f5_key) play_test(state);
        if (pointer.buttons == 1) {
            state.level_saved = false;
            if (cell.over_grid()) click_cell(state, cell);
        }
        if (pointer.buttons == 2) {
            tile_chooser(state);
            title.forget();
        }
        if (pointer.buttons == 1 && over_boxed_name(pointer.x, pointer.y)) return;
        if (key == "\x1b") return;
    }
}

}  // namespace tileplan
