// qp6 level-sheet: each level is set up by the game's own set-up rules with
// an Effects that paints sprites into a picture of the 320 x 200 screen,
// status bar frame included, and the screens are laid out three a row with
// their numbers above them.
#include "tools/solver/level_sheet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "common/picture.h"
#include "common/scramble.h"
#include "game/mechanics/mechanics.h"
#include "pc/dos/dosname.h"
#include "pc/pc.h"
#include "tools/qp6/png_io.h"
#include "tools/qp6/tool_files.h"

namespace qp6solve {

using qp6tool::IndexedImage;
using qp6tool::ToolError;

namespace {

constexpr int screen_width = 320, screen_height = 200;
// A label strip is 5 * 2 + 4 = 14 rows high, so one level takes 14 + 200 + 8 = 222 rows of the
// sheet and 320 + 8 = 328 columns.
constexpr int columns = 3, margin = 8, digit_scale = 2, label_height = 5 * digit_scale + 4;
constexpr std::uint8_t background = 8, label_colour = 15, status_frame = 10;

using Bank = std::array<pc::Image, 44>;

// The sprites of the game's bank: lines 1..36 of the sprite file, the solid
// tiles 37..41, and the map figures 42 and 43 (not used by a level).
Bank read_bank(const std::string& path) {
    const auto lines = qp6tool::read_lines(path);
    if (lines.size() < 36) throw ToolError(path, 0, "holds fewer than 36 picture lines");
    Bank bank;
    for (int n = 1; n <= 36; ++n) {
        const std::string& line = lines[static_cast<size_t>(n - 1)];
        // find gives npos, the largest size_t, when the line holds no NUL, so such a line passes
        // the second test. A NUL inside the picture part is refused; one after it is let through.
        if (line.size() < static_cast<size_t>(common::picture_line_length) ||
            line.find('\0') < static_cast<size_t>(common::picture_line_length))
            throw ToolError(path, n, "is not a picture line");
        bank[static_cast<size_t>(n)] = common::decode_picture_line(line, false);
    }
    // Palette values in tile order: sprite 37 is filled with 29, sprite 38 with 20, and so on to
    // sprite 41 with 0.
    const int solids[] = {29, 20, 9, 10, 0};
    for (int i = 0; i < 5; ++i) {
        pc::Image& s = bank[static_cast<size_t>(37 + i)];
        s.width = common::sprite_width;
        s.height = common::sprite_height;
        s.pixels.assign(static_cast<size_t>(s.width * s.height),
                        static_cast<std::uint8_t>(solids[i]));
    }
    return bank;
}

// Paints the set-up's drawing into a screen picture.
class Painter final : public qp6::Effects {
  public:
    // Only references to the bank and the user art are kept, so both must outlive the painter.
    Painter(const Bank& bank, const common::UserArtBank& art) : bank_(bank), art_(art) {
        screen.width = screen_width;
        screen.height = screen_height;
        screen.pixels.assign(static_cast<size_t>(screen_width * screen_height), 0);
    }
    void draw(int sprite, int x, int y) override {
        // Sprite 0 and numbers past 43 draw nothing, which also keeps the index inside the 44
        // entries of the bank.
        if (sprite >= 1 && sprite <= 43) put(bank_[static_cast<size_t>(sprite)], x, y, false);
    }
    void draw_xor(int sprite, int x, int y) override {
        if (sprite >= 1 && sprite <= 43) put(bank_[static_cast<size_t>(sprite)], x, y, true);
    }
    void draw_user_art(int slot, int x, int y) override {
        if (slot >= 0 && slot <= 9) put(art_[static_cast<size_t>(slot)], x, y, false);
    }
    void tone(int, double) override {}
    void step_delay(int) override {}
    // A constant in place of chance, so that a random number asked for during set-up does not
    // change the picture from run to run.
    double random() override { return 0.0; }
    void overflow() override {}

    IndexedImage screen;

  private:
    void put(const pc::Image& sprite, int cx, int cy, bool exclusive) {
        // Cells count from 1 and are 16 x 20 pixels: cell (1, 1) starts at pixel (0, 0) and cell
        // (20, 9) at (304, 160).
        const int left = 16 * (cx - 1), top = 20 * (cy - 1);
        for (int y = 0; y < sprite.height; ++y)
            for (int x = 0; x < sprite.width; ++x) {
                const int px = left + x, py = top + y;
                // Clipping goes pixel by pixel. Without it a px of 320 would land at the start of
                // the next row, and a py of 200 would write past the end of the pixels.
                if (px < 0 || py < 0 || px >= screen_width || py >= screen_height) continue;
                auto& p = screen.pixels[static_cast<size_t>(py * screen_width + px)];
                // The exclusive form works on palette values: painting the same sprite twice
                // restores what was there, and its 0 pixels leave the screen as it is.
                p = exclusive ? static_cast<std::uint8_t>(p ^ sprite.at(x, y)) : sprite.at(x, y);
            }
    }
    const Bank& bank_;
    const common::UserArtBank& art_;
};

// Draws a box with corners (0, 181) and (319, 195). It writes without clipping, so the screen must
// already have its full 320 x 200 pixels.
void frame(IndexedImage& screen) {
    auto set = [&](int x, int y) {
        screen.pixels[static_cast<size_t>(y * screen_width + x)] = status_frame;
    };
    for (int x = 0; x <= 319; ++x) {
        set(x, 181);
        set(x, 195);
    }
    for (int y = 181; y <= 195; ++y) {
        set(0, y);
        set(319, y);
    }
}

bool ends_with_lev(const std::string& s) {
    if (s.size() < 4) return false;
    std::string tail = s.substr(s.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tail == ".LEV";
}

// The directory part of a path, or ".".
std::string directory_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// The picture line of a level's user art `name`, as the game loads it: a
// file of the level's own directory, matched without case. Any other name
// (another directory, a drive, a host path) or a file not there is a
// missing picture, which the game draws from the line it read last, black
// before any; the sheet says so on stderr and goes on.
std::string user_art_line(const std::string& level_path, const std::string& name,
                          std::string& last_line) {
    std::string path;
    // The name is checked before resolve is called, so a name that points elsewhere is never
    // looked up. resolve returns 0 on success and leaves the file to open in path.
    if (pc::in_current_directory(name) &&
        pc::dosname::resolve(name, directory_of(level_path), pc::dosname::Want::existing_file,
                             path) == 0) {
        std::string line;
        bool read = true;
        try {
            line = qp6tool::first_list_item(qp6tool::read_bytes(path));
        } catch (const ToolError& e) {
            std::fprintf(stderr, "qp6 level-sheet: %s\n", e.what());
            read = false;
        }
        if (read) {
            // This test stands outside the try block on purpose: an unreadable file counts as a
            // missing picture and the sheet goes on, but a picture that is too short ends the
            // command.
            if (line.size() < static_cast<size_t>(common::picture_line_length))
                throw ToolError(path, 1, "the picture has 320 characters");
            // last_line changes only here, after a good load. If slot 0 loads and slot 1 is
            // missing, slot 1 shows the picture of slot 0.
            return last_line = line;
        }
    }
    std::fprintf(stderr, "qp6 level-sheet: %s: picture %s is missing; drawn as the game draws it\n",
                 level_path.c_str(), name.c_str());
    return last_line;
}

struct Screen {
    int number;
    IndexedImage picture;
};

// A user level as the game shows it: its rows plain, its pictures loaded
// from beside it, and no status bar frame (the picture loading clears it).
IndexedImage user_level_screen(const std::string& path, const Bank& bank) {
    auto lines = qp6tool::read_lines(path);
    if (lines.size() < 9) throw ToolError(path, 0, "a level file has nine rows");
    common::Grid source;
    for (int y = 1; y <= 9; ++y) source.set_row(y, lines[static_cast<size_t>(y - 1)]);
    common::UserArtBank art;
    std::string last_line;
    // Names follow the nine rows, one a line, for at most ten slots. A file of 12 lines fills
    // slots 0 to 2, and one of nine lines fills none.
    for (size_t slot = 0; slot < 10 && 9 + slot < lines.size(); ++slot) {
        const std::string name = qp6tool::first_list_item(lines[9 + slot]);
        // A blank name leaves its slot unset and does not touch last_line, so it differs from a
        // missing picture.
        if (name.empty()) continue;
        const std::string line = user_art_line(path, name, last_line);
        if (line.empty()) {
            art[slot] = common::decode_picture_line(std::string(320, '\x01'), false);  // black
            continue;
        }
        art[slot] = common::decode_picture_line(line, false);
    }
    Painter painter(bank, art);
    qp6::LevelState state;
    qp6::build_level(state, source, false, painter);
    return painter.screen;
}

IndexedImage built_in_screen(const std::vector<std::string>& level_lines, int n, const Bank& bank) {
    std::array<std::string, 10> stored;
    for (int y = 1; y <= 9; ++y) {
        // Nine lines a level, counted from 0: level 3 has entries 18 to 26. The error below adds 1
        // to give the line number in the file.
        const size_t i = static_cast<size_t>(9 * (n - 1) + y - 1);
        if (i >= level_lines.size() || level_lines[i].size() < 20)
            throw ToolError("levels.qp6", static_cast<int>(i + 1), "a stored row is missing");
        stored[static_cast<size_t>(y)] = level_lines[i];
    }
    common::Grid source;
    common::unscramble(stored, source);
    common::UserArtBank art;
    Painter painter(bank, art);
    // The frame goes in before build_level, so whatever the set-up draws there lies on top of it.
    frame(painter.screen);
    qp6::LevelState state;
    qp6::build_level(state, source, false, painter);
    return painter.screen;
}

}  // namespace

int level_sheet(const qp6tool::Arguments& args) {
    if (args.size() < 2)
        throw ToolError("qp6", 0, "usage: qp6 level-sheet SPRITES OUT.png [LEVEL...]");
    const Bank bank = read_bank(args[0]);
    std::vector<Screen> screens;
    if (args.size() == 2) {
        const auto level_lines = qp6tool::read_lines("levels.qp6");
        for (int n = 1; n <= 12; ++n) screens.push_back({n, built_in_screen(level_lines, n, bank)});
    } else {
        // Filled at the first built-in number and then reused; a sheet made of .LEV files alone
        // never opens levels.qp6.
        std::vector<std::string> level_lines;
        for (size_t i = 2; i < args.size(); ++i) {
            const std::string& which = args[i];
            // A .LEV file is labelled by its place among the levels asked for, a built-in level by
            // its own number: "5 MY.LEV" gives the labels 5 and 2.
            const int number = static_cast<int>(i - 1);
            if (ends_with_lev(which)) {
                screens.push_back({number, user_level_screen(which, bank)});
                continue;
            }
            int n = 0;
            // At most two characters, all digits, so stoi cannot throw. Anything else, such as
            // "-1" or "123", leaves n at 0 and is refused by the range test.
            if (!which.empty() && which.size() <= 2 &&
                std::all_of(which.begin(), which.end(),
                            [](unsigned char c) { return std::isdigit(c); }))
                n = std::stoi(which);
            if (n < 1 || n > 12)
                throw ToolError("qp6", 0, "LEVEL is a number 1 to 12 or a .LEV file");
            if (level_lines.empty()) level_lines = qp6tool::read_lines("levels.qp6");
            screens.push_back({n, built_in_screen(level_lines, n, bank)});
        }
    }
    const int count = static_cast<int>(screens.size());
    const int across = std::min(columns, count);
    // Rounds up: 4 levels give (4 + 2) / 3 = 2 rows. count is at least 1 here, as both branches
    // above add a screen or throw.
    const int rows = (count + columns - 1) / columns;
    IndexedImage sheet;
    sheet.width = margin + across * (screen_width + margin);
    sheet.height = margin + rows * (label_height + screen_height + margin);
    sheet.pixels.assign(static_cast<size_t>(sheet.width * sheet.height), background);
    for (int k = 0; k < count; ++k) {
        // % and * bind alike from left to right, so the column is taken first. The fifth level, k
        // = 4, is in column 1 of row 1, at left 8 + 328 = 336 and top 8 + 222 = 230.
        const int left = margin + k % columns * (screen_width + margin);
        const int top = margin + k / columns * (label_height + screen_height + margin);
        qp6tool::draw_number(sheet, left, top, screens[static_cast<size_t>(k)].number, digit_scale,
                             label_colour);
        const IndexedImage& s = screens[static_cast<size_t>(k)].picture;
        // Copied row by row because a sheet row is wider than a screen row; the picture starts
        // label_height below the number.
        for (int y = 0; y < screen_height; ++y)
            std::copy_n(s.pixels.begin() + y * screen_width, screen_width,
                        sheet.pixels.begin() + (top + label_height + y) * sheet.width + left);
    }
    // Reached only when every level has been drawn, so an error in one of them leaves the output
    // file untouched.
    qp6tool::write_indexed_png(args[1], sheet);
    return 0;
}

}  // namespace qp6solve
