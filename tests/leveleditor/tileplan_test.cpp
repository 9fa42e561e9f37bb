// TILEPLAN end to end: the editor run headless with scripted keys and mouse,
// judged by the files it saves, its snapshots and its trace of sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/harness_run.h"

namespace {

using qp6test::HarnessResult;
using qp6test::HarnessRun;

// Sprite file of the fixture: picture n is solid colour 100 + n, so every
// cell shows by its colour which picture was drawn there.
std::string fixture_sprites() {
    std::string text;
    // The byte written is one more than the colour the tests expect: picture 7 is stored as bytes
    // of 108 and shows as colour 107. One picture takes 320 bytes, a 16 by 20 cell, plus CR LF, so
    // 322 bytes in the file; OtherErrorsShowTheirNumberAndEnd cuts the text at a multiple of that
    // length.
    for (int n = 1; n <= 35; ++n) text += std::string(320, static_cast<char>(101 + n)) + "\r\n";
    return text;
}
// Sprites 36 and 39 lie past the 35 pictures of the fixture file, so their colours are fixed
// values and not 100 + n.
constexpr int brick_colour = 29;    // sprite 36
constexpr int block_colour = 10;    // sprite 39
constexpr int mark_colour = 15;     // digits, on and off marks
constexpr int warning_colour = 40;  // the warning mark; also the grid lines

std::string crlf_lines(const std::vector<std::string>& lines) {
    // The last line gets its CR LF too, and an empty string becomes an empty line, which is how a
    // level file with no user art names ends.
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// A level file: the given rows over a new level's borders.
std::string level_file(const std::vector<std::string>& rows,
                       const std::vector<std::string>& names = {""}) {
    std::vector<std::string> lines;
    // Nine rows are written whatever the size of rows: missing ones are filled in and any past the
    // ninth are dropped. A given row goes in as it stands, without padding or trimming, so a
    // caller that wants a full row must pass 20 characters.
    for (int r = 1; r <= 9; ++r) {
        if (static_cast<size_t>(r) <= rows.size()) {
            lines.push_back(rows[static_cast<size_t>(r - 1)]);
        } else {
            // Only the bottom row is solid; rows 1 to 8 have a brick at each end and 18 spaces
            // between, and there is no border along the top.
            lines.push_back(r == 9 ? std::string(20, '#') : "#" + std::string(18, ' ') + "#");
        }
    }
    // The names follow the rows directly, one per line. The default of one empty name makes ten
    // lines in all, the same as the editor writes for a level without user art.
    lines.insert(lines.end(), names.begin(), names.end());
    return crlf_lines(lines);
}

const std::string new_level_file = level_file({});

// Script pieces.
std::string key(const std::string& name) {
    return "key " + name + "\nwait 10\n";
}
std::string typed(const std::string& text) {
    // Empty text sends Enter alone, with no type command, so typed("") answers a prompt with an
    // empty line.
    return (text.empty() ? "" : "type " + text + "\nwait 10\n") + key("Enter");
}
std::string at_cell(int c, int r) {
    // Script mouse positions count 640 across while the screen has 320 pixels, so a cell is 32
    // units wide here and 16 in Picture; vertically both use 20. Cell (2, 1) gives mouse 48 10,
    // which is pixel (24, 10), the middle of that cell.
    return "mouse " + std::to_string(32 * (c - 1) + 16) + " " + std::to_string(20 * (r - 1) + 10) +
           "\nwait 20\n";
}
std::string at(int x, int y) {
    // Raw mouse units, for places outside the nine rows of the level. The rows end at y 179, so
    // 186 and 188 are on the status line.
    return "mouse " + std::to_string(x) + " " + std::to_string(y) + "\nwait 20\n";
}
// The waits let the editor see the button down and then up as separate states; without them two
// clicks in a row could run together.
const std::string click = "down left\nwait 30\nup left\nwait 30\n";
const std::string right_click = "down right\nwait 30\nup right\nwait 30\n";
// Long enough for a bell (a quarter second) to end before the snapshot.
std::string snap(const std::string& name) {
    return "wait 300\nsnap " + name + "\n";
}
// Pressed over the cell under the pointer, with time for the redraw.
std::string press(const std::string& k) {
    return key(k) + "wait 30\n";
}
std::string save_as(const std::string& name) {
    // Works from the menu and from the editing screen, since both take S; the editor then goes
    // back to the screen it was called from.
    return key("S") + typed(name) + "wait 30\n";
}

HarnessResult run_tileplan(const std::string& script, std::map<std::string, std::string> files = {},
                           std::map<std::string, unsigned> modes = {}) {
    HarnessRun run;
    run.program = qp6test::program_path("tileplan");
    run.script = script;
    // emplace leaves an entry that is already there, so a test can pass its own sprites.qp6, as
    // the one with too few pictures does. Plain assignment would overwrite it.
    files.emplace("sprites.qp6", fixture_sprites());
    run.files = files;
    // File permissions by name, for files that must refuse a write; a file without an entry is
    // left at the harness's default.
    run.modes = modes;
    run.idle_limit_s = 2;
    return qp6test::run_headless(run);
}

// A graphics snapshot: palette indices of the 320x200 screen.
struct Picture {
    std::vector<unsigned char> idx;
    // The vector's at() throws when the index is past the end, but an x of 320 or more on an upper
    // line would quietly read from the next line, so callers must keep x within 0 to 319.
    int at(int x, int y) const { return idx.at(static_cast<size_t>(y * 320 + x)); }
    // The colour in the part of cell (c, r) that no mark covers.
    int base(int c, int r) const { return at(16 * (c - 1) + 10, 20 * (r - 1) + 17); }
    // Both corners are included, so a rectangle from 1 to 7 each way covers 49 pixels.
    int count(int x1, int y1, int x2, int y2, int colour) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += at(x, y) == colour;
        return n;
    }
    // Pixels of the colour where the number mark (top) or state mark goes.
    int number_mark(int c, int r, int colour = mark_colour) const {
        // Starts one pixel in from the cell's corner to leave out the grid lines, which run along
        // the left and top edges. For cell (2, 1) this is x 17 to 23, y 1 to 7. Row 10 is allowed
        // too and falls on the status line.
        return count(16 * (c - 1) + 1, 20 * (r - 1) + 1, 16 * (c - 1) + 7, 20 * (r - 1) + 7,
                     colour);
    }
    int state_mark(int c, int r) const {
        // The same columns as the number mark but eight pixels lower, so the two areas do not
        // overlap and each mark is counted by itself.
        return count(16 * (c - 1) + 1, 20 * (r - 1) + 9, 16 * (c - 1) + 7, 20 * (r - 1) + 15,
                     mark_colour);
    }
    // Cell inside its grid lines is colour 0 throughout.
    bool empty(int c, int r) const {
        int x = 16 * (c - 1), y = 20 * (r - 1);
        // 15 by 19 is the whole cell without its left and top grid lines. One pixel of another
        // colour makes the cell not empty, so this is stricter than base() being 0, which looks at
        // a single pixel.
        return count(x + 1, y + 1, x + 15, y + 19, 0) == 15 * 19;
    }
};

Picture picture(const HarnessResult& result, const std::string& name) {
    Picture p{result.snap_idx(name)};
    EXPECT_EQ(p.idx.size(), 320u * 200u) << name << " is not a graphics snapshot";
    // A missing or text snapshot has already failed the test above. Filling the picture keeps the
    // later reads in range, so the test goes on to its other checks instead of throwing; 255 is
    // none of the colours they look for.
    if (p.idx.size() != 320u * 200u) p.idx.assign(320 * 200, 255);
    return p;
}

bool shows(const std::vector<std::string>& lines, const std::string& text) {
    // The text must lie within one line of the screen; a message that wraps onto the next line is
    // not found.
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

std::vector<std::string> file_lines(const HarnessResult& result, const std::string& name) {
    std::vector<std::string> lines;
    std::string text = result.file(name), current;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only the pair CR LF ends a line. A lone CR or LF stays in the text, so a wrong line
        // ending shows up as a difference in the caller's comparison.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            lines.push_back(current);
            current.clear();
            ++i;
        } else {
            current += text[i];
        }
    }
    // Text after the last CR LF is reported here and left out of the result.
    EXPECT_TRUE(current.empty()) << name << " does not end with CR LF";
    return lines;
}

// The sounds of the trace, in order: "tone 2500", "tone 3000", "bell".
std::vector<std::string> sounds(const HarnessResult& result) {
    std::vector<std::string> out;
    for (const auto& line : result.trace) {
        if (line.find(" bell") != std::string::npos) out.push_back("bell");
        // Six is the length of " tone ", so rest begins at the frequency and is cut at the next
        // space. Whatever the trace adds after it, such as a duration, is ignored, and the result
        // is for example "tone 2500".
        size_t at_tone = line.find(" tone ");
        if (at_tone != std::string::npos) {
            std::string rest = line.substr(at_tone + 6);
            out.push_back("tone " + rest.substr(0, rest.find(' ')));
        }
    }
    return out;
}

std::string blank_row(const std::string& inside) {
    // inside may have at most 18 characters. A longer one would wrap the unsigned subtraction
    // round to a huge count and the string constructor would throw.
    return "#" + inside + std::string(18 - inside.size(), ' ') + "#";
}

TEST(Tileplan, NewLevelShowsItsBordersAndSavesAsNineRowsAndOneEmptyLine) {
    HarnessResult r =
        run_tileplan(key("D") + snap("edit") + key("Esc") + save_as("NEW") + key("E"));
    ASSERT_EQ(r.exit_status, 0) << r.stdout_text << r.stderr_text;
    Picture p = picture(r, "edit");
    for (int c = 1; c <= 20; ++c) {
        for (int row = 1; row <= 9; ++row) {
            bool border = row == 9 || c == 1 || c == 20;
            EXPECT_EQ(p.base(c, row), border ? brick_colour : 0) << c << "," << row;
        }
    }
    // Column 1 starts at x 0 and column 2 at x 16, so these two pixels lie on a horizontal and a
    // vertical grid line, outside the area base() samples.
    EXPECT_EQ(p.at(5, 0), warning_colour);  // grid line along the top
    EXPECT_EQ(p.at(16, 5), warning_colour);
    EXPECT_EQ(r.file("NEW.LEV"), new_level_file);
    EXPECT_FALSE(shows(r.snap_text("final"), "not saved")) << "a saved level asks nothing at Exit";
}

TEST(Tileplan, ClickingPlacesClearsWhatHoldsTheTileAndDraggingPaints) {
    // The brick is the tile a fresh editor starts with. The second click finds the cell already
    // holding it and clears it. The drag then stays on each of three cells for several polls, and
    // a held button must paint a cell once, not switch it back and forth.
    HarnessResult r = run_tileplan(key("D") + at_cell(2, 1) + click + snap("placed") + click +
                                   snap("cleared") + at_cell(3, 1) + "down left\nwait 100\n" +
                                   at_cell(4, 1) + "wait 100\n" + at_cell(5, 1) + "wait 100\n" +
                                   "up left\nwait 30\n" + key("Esc") + save_as("OUT") + key("E"));
    ASSERT_EQ(r.exit_status, 0) << r.stdout_text;
    EXPECT_EQ(picture(r, "placed").base(2, 1), brick_colour);
    EXPECT_TRUE(picture(r, "cleared").empty(2, 1));
    auto lines = file_lines(r, "OUT.LEV");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "# ###              #");
    // Three cells of the drag, then the bell of the save.
    const std::vector<std::string> expected = {"tone 2500", "tone 3000", "tone 2500",
                                               "tone 2500", "tone 2500", "bell"};
    EXPECT_EQ(sounds(r), expected);
}

TEST(Tileplan, EditingKeysChangeTheCellUnderThePointerOnly) {
    // column:           2    3     4      5    6    7    8    9    10    11    12   13  14   15
    const std::string row =
        "#"
        "#"
        "#"
        "#"
        "U"
        "0"
        "e"
        "#"
        "l"
        "#"
        "l"
        "h"
        "h"
        "x"
        "S"
        "+"
        "   "
        "#";
    struct Edit {
        int column;
        std::string keys;  // one key each; "click" for a left click
        char after;
    };
    // Digit and state share one code: 3 over a brick gives H, C turns it into G and C again brings
    // H back. H is 'B' + 2 * 3, and 5 over S gives L, 'B' + 2 * 5. A teleport counts up from U, so
    // 7 gives 'U' + 7, the backslash. A lever is its own digit, and the exit takes none. V
    // switches the warning mark on and off for a brick or a ladder.
    const Edit edits[] = {{2, "3", 'H'},   {3, "3C", 'G'},  {4, "3CC", 'H'}, {5, "7", '\\'},
                          {6, "7", '7'},   {7, "7", 'e'},   {8, "V", 'b'},   {9, "V", 'f'},
                          {10, "VV", '#'}, {11, "VV", 'l'}, {12, "*", '#'},  {13, "", 'h'},
                          {14, "D", ' '},  {15, "5", 'L'}};
    std::string script = key("L") + typed("KEYS") + snap("loaded");
    for (const Edit& e : edits) {
        script += at_cell(e.column, 1);
        // In keys a '*' stands for the left click and each other character is pressed as a key. An
        // empty string only moves the pointer over the cell, which must change nothing.
        for (char k : e.keys) script += k == '*' ? click : press(std::string(1, k));
    }
    script += snap("edited");
    // Over the status line no key changes a cell.
    script += at(400, 188) + press("D") + press("V") + press("3") + press("C");
    script += key("Esc") + save_as("OUT") + key("E");
    // The file's extension is lower case although the editor saves as .LEV, so this also checks
    // that loading finds it regardless of case.
    HarnessResult r = run_tileplan(script, {{"KEYS.lev", level_file({row})}});
    ASSERT_EQ(r.exit_status, 0) << r.stdout_text;
    ASSERT_EQ(row.size(), 20u);
    std::string expected = row;
    // Columns that no edit names keep their loaded code, so the comparison also catches a key that
    // changed a neighbouring cell.
    for (const Edit& e : edits) expected[static_cast<size_t>(e.column - 1)] = e.after;
    auto lines = file_lines(r, "OUT.LEV");
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], expected);
    EXPECT_EQ(lines[1], blank_row("")) << "the status line is not row 1";

    Picture loaded = picture(r, "loaded");
    // The h in column 13 shows empty but is still h in the saved file: an undrawn code is kept,
    // not dropped.
    EXPECT_TRUE(loaded.empty(13, 1)) << "a code the editor does not draw shows empty";
    EXPECT_EQ(loaded.base(16, 1), block_colour);
    Picture edited = picture(r, "edited");
    EXPECT_EQ(edited.base(2, 1), brick_colour);  // "H": brick, digit, on mark
    EXPECT_GT(edited.number_mark(2, 1), 0);
    EXPECT_GT(edited.state_mark(2, 1), 0);
    EXPECT_EQ(edited.base(3, 1), 0);  // "G": digit and off mark, no brick
    EXPECT_GT(edited.number_mark(3, 1), 0);
    EXPECT_GT(edited.state_mark(3, 1), 0);
    // The marks are compared by their number of pixels, so the two shapes must differ in size and
    // not only in form.
    EXPECT_NE(edited.state_mark(2, 1), edited.state_mark(3, 1)) << "on and off marks look alike";
    EXPECT_EQ(edited.base(5, 1), 100 + 30);  // teleport picture with its digit
    EXPECT_GT(edited.number_mark(5, 1), 0);
    EXPECT_EQ(edited.base(8, 1), brick_colour);  // "b": brick with the warning mark
    EXPECT_GT(edited.number_mark(8, 1, warning_colour), 0);
    EXPECT_EQ(edited.base(9, 1), 100 + 10);  // "f": ladder with the warning mark
    EXPECT_GT(edited.number_mark(9, 1, warning_colour), 0);
    EXPECT_EQ(edited.base(11, 1), 100 + 10);
    // The second V took the mark away again, while the ladder under it stayed.
    EXPECT_EQ(edited.number_mark(11, 1, warning_colour), 0);
}

TEST(Tileplan, ClickOnTheBoxedNameLeavesWithTheLevelUnsaved) {
    // A click on the status line beside the box and an arrow key stay on
    // the editing screen; the click on the box leaves for the menu.
    HarnessResult r =
        run_tileplan(key("D") + at(400, 186) + click + at_cell(2, 1) + press("Up") + snap("still") +
                     at(80, 186) + click + snap("menu") + key("E") + snap("ask") + key("Y"));
    EXPECT_EQ(r.exit_status, 0);
    Picture still = picture(r, "still");
    EXPECT_TRUE(still.empty(2, 1));
    EXPECT_EQ(still.base(1, 1), brick_colour);
    EXPECT_TRUE(shows(r.snap_text("menu"), "Choose an option:"));
    // No cell changes in this run and yet E asks. A new level left with Esc and no edits exits
    // without a question, as BothButtonsTogetherDoNothing shows.
    EXPECT_TRUE(shows(r.snap_text("ask"), "Current level is not saved!! Exit anyway? [Y/N]:"));
}

TEST(Tileplan, ExitAsksFirstWithABellAndIgnoresOtherKeys) {
    // "7" over the exit changes no cell but the level is no longer saved.
    HarnessResult r =
        run_tileplan(key("L") + typed("EXIT") + at_cell(2, 1) + press("7") + key("Esc") + key("E") +
                         snap("ask") + key("X") + key("Enter") + snap("still") + key("N") +
                         snap("menu") + key("Esc") + key("Y"),
                     {{"EXIT.lev", level_file({"#e                  #"})}});
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_TRUE(shows(r.snap_text("ask"), "Current level is not saved!! Exit anyway? [Y/N]:"));
    EXPECT_TRUE(shows(r.snap_text("still"), "Current level is not saved!! Exit anyway? [Y/N]:"));
    EXPECT_TRUE(shows(r.snap_text("menu"), "Choose an option:"));
    EXPECT_FALSE(shows(r.snap_text("menu"), "not saved")) << "declining shows the menu again";
    // One bell for each time the question is put: first by E, then by Esc at the menu, which acts
    // as Exit. X and Enter at the question add none, and neither does the 7 over the exit.
    const std::vector<std::string> expected = {"bell", "bell"};
    EXPECT_EQ(sounds(r), expected);
}

TEST(Tileplan, SoundOffMakesPlacingClearingAndSavingSilent) {
    HarnessResult r =
        run_tileplan(key("D") + press("B") + at_cell(2, 1) + click + click + key("S") +
                     typed("QUIET") + snap("back") + key("Esc") + key("E"));
    EXPECT_EQ(r.exit_status, 0) << "the save from the editing screen left the level saved";
    // B switched the sound off before the first click, so the list must lack the placing tone, the
    // clearing tone and the bell of the save.
    EXPECT_TRUE(sounds(r).empty());
    EXPECT_EQ(picture(r, "back").base(1, 1), brick_colour) << "S returns to the editing screen";
    // The two clicks cancel each other, which leaves the borders of a new level.
    EXPECT_EQ(r.file("QUIET.LEV"), new_level_file);
}

TEST(Tileplan, ChooserPicksUserArtWhichShowsOnlyItsDigit) {
    HarnessResult r = run_tileplan(
        key("D") + right_click + snap("palette") + at_cell(11, 5) + click + at_cell(2, 1) + click +
        snap("placed") + right_click + key("Enter") + at_cell(3, 1) + click + right_click +
        at_cell(10, 1) + click + at_cell(20, 4) + click + key("Esc") + save_as("ART") + key("E"));
    ASSERT_EQ(r.exit_status, 0) << r.stdout_text;
    Picture palette = picture(r, "palette");
    EXPECT_EQ(palette.base(1, 1), brick_colour);
    EXPECT_EQ(palette.base(2, 1), 100 + 7);
    EXPECT_EQ(palette.base(18, 1), 100 + 10);
    EXPECT_EQ(palette.base(3, 3), block_colour);
    EXPECT_EQ(palette.base(1, 5), 100 + 31);
    EXPECT_GT(palette.number_mark(11, 5), 0);
    // x 160 is the left edge of column 11 and y 25 lies in row 2, where the editing screen would
    // have a vertical grid line.
    EXPECT_EQ(palette.at(160, 25), 0) << "no grid lines in the chooser";
    Picture placed = picture(r, "placed");
    EXPECT_EQ(placed.base(2, 1), 0);
    EXPECT_GT(placed.number_mark(2, 1), 0);
    // Row 10 is the status line, and its last column shows the tile that the next click will
    // place.
    EXPECT_GT(placed.number_mark(20, 10), 0) << "the current tile beside \"Current:\"";
    auto lines = file_lines(r, "ART.LEV");
    ASSERT_GE(lines.size(), 10u);
    // Enter kept user art 0 as the current tile; then the blank palette cell
    // became the tile, and it clears.
    EXPECT_EQ(lines[0], "#" + std::string(1, static_cast<char>(200)) +
                            std::string(1, static_cast<char>(200)) + std::string(16, ' ') + "#");
    // Row 4 has lost its right border. The blank tile from palette cell (10, 1) was placed on the
    // brick at (20, 4), and it writes a space.
    EXPECT_EQ(lines[3], blank_row("").substr(0, 19) + " ");
}

TEST(Tileplan, BothButtonsTogetherDoNothing) {
    HarnessResult r = run_tileplan(key("D") + at_cell(2, 1) + "down left\ndown right\nwait 40\n" +
                                   snap("both") + "up left\nup right\nwait 30\n" + at(80, 186) +
                                   "down left\ndown right\nwait 40\n" + snap("on_name") +
                                   "up left\nup right\nwait 30\n" + key("Esc") + key("E"));
    // E ends the editor with no question to answer, so neither a placed tile nor leaving through
    // the box took place.
    EXPECT_EQ(r.exit_status, 0) << "nothing cleared the saved flag";
    Picture p = picture(r, "both");
    EXPECT_TRUE(p.empty(2, 1));
    EXPECT_EQ(p.base(1, 1), brick_colour) << "the chooser did not open";
    EXPECT_EQ(picture(r, "on_name").base(1, 1), brick_colour)
        << "both buttons on the box do not leave";
    // Placing or clearing would each have left a tone in the trace.
    EXPECT_TRUE(sounds(r).empty());
}

TEST(Tileplan, UserArtPageNamesSlotsAndSavesThemUpToTheHighest) {
    HarnessResult r = run_tileplan(key("P") + key("C") + typed("x") + snap("redo") + typed("0") +
                                   typed("A") + key("C") + typed("3") + typed("B.PIC") + key("C") +
                                   typed("12") + key("C") + typed("6.5") + typed("") +
                                   snap("page") + key("E") + save_as("ART") + key("E"));
    ASSERT_EQ(r.exit_status, 0) << r.stdout_text;
    auto page = r.snap_text("page");
    // The x is not a number, so the number is asked for again at once; that is why the script
    // types 0 next without another C.
    EXPECT_TRUE(shows(r.snap_text("redo"), "Redo from start"));
    EXPECT_TRUE(shows(page, "User art no. 0 :A.PIC"));
    // The extension is added to whatever was typed, even when the name has it already.
    EXPECT_TRUE(shows(page, "User art no. 3 :B.PIC.PIC"));
    EXPECT_TRUE(shows(page, "User art no. 6 :.PIC"))
        << "6.5 rounds to the even 6; an empty name is \".PIC\"";
    EXPECT_TRUE(shows(page, "[E]xit QPLEd User Art"));
    auto lines = file_lines(r, "ART.LEV");
    // The first nine lines are the rows of the level and the rest are names, one line per slot
    // from 0.
    std::vector<std::string> names(lines.begin() + 9, lines.end());
    // Slot 6 is the highest one named, so seven lines are written, with empty lines for the
    // unnamed slots between and nothing for 7 to 9.
    const std::vector<std::string> expected = {"A.PIC", "", "", "B.PIC.PIC", "", "", ".PIC"};
    EXPECT_EQ(names, expected) << "12 changed nothing and asked no name";
}

TEST(Tileplan, LoadingWithoutNameLinesLeavesAllNamesEmpty) {
    std::string nine =
        crlf_lines({"#m   e              ", "#####", "", "", "", "", "", "", std::string(20, '#')});
    HarnessResult r =
        run_tileplan(key("P") + key("C") + typed("5") + typed("Z") + key("E") + key("L") +
                         typed("nine") + snap("loaded") + key("Esc") + key("P") + snap("names") +
                         key("E") + save_as("AGAIN") + key("E"),
                     {{"NINE.LEV", nine}});
    ASSERT_EQ(r.exit_status, 0) << r.stdout_text;
    // Slot 5 was named before the load. A file without name lines must clear it, or the old
    // picture would carry over into the level just loaded.
    EXPECT_FALSE(shows(r.snap_text("names"), ".PIC"));
    Picture p = picture(r, "loaded");
    EXPECT_EQ(p.base(2, 1), 100 + 25);
    EXPECT_EQ(p.base(5, 2), brick_colour);
    EXPECT_TRUE(p.empty(6, 2)) << "cells past a short line hold no tile";
    auto lines = file_lines(r, "AGAIN.LEV");
    ASSERT_EQ(lines.size(), 10u);
    // A short row is saved as short as it was loaded; the cells past its end are not filled with
    // spaces.
    EXPECT_EQ(lines[1], "#####");
    EXPECT_EQ(lines[2], "");
    // With all names empty the editor still writes one empty line, so nine lines in become ten
    // lines out.
    EXPECT_EQ(lines[9], "");
}

TEST(Tileplan, CheckPageReportsTeleportsAndLevers) {
    struct Case {
        std::vector<std::string> rows;
        std::vector<std::string> shown;
        std::vector<std::string> not_shown;
    };
    // In the second case U stands twice, a proper pair of teleport 0, V once, so teleport 1 has no
    // partner, and lever 3 twice where one is allowed. The third has three of teleport 0 and four
    // of lever 0. A fault in one number must also keep the general OK line away.
    const Case cases[] = {
        {{"#m e               #"},
         {"Start points :OK", "Exit points  :OK", "Levers OK", "Teleports OK", "Press a key..."},
         {"Too many", "Only one"}},
        {{"#UUV 33            #"},
         {"Start points :No start point", "Exit points  :No exit", "Only one teleport 1 ",
          "Too many of lever 3 "},
         {"Only one teleport 0", "Levers OK", "Teleports OK"}},
        {{"#mmeeUUU0000       #"},
         {"Too many start points", "Too many exits", "More than two of teleport 0 ",
          "Too many of lever 0 "},
         {"Only one"}},
    };
    for (const Case& c : cases) {
        HarnessResult r = run_tileplan(
            key("L") + typed("CHK") + key("Esc") + key("C") + snap("check") + key("Esc") + key("E"),
            {{"CHK.lev", level_file(c.rows)}});
        EXPECT_EQ(r.exit_status, 0);
        auto page = r.snap_text("check");
        for (const auto& text : c.shown)
            EXPECT_TRUE(shows(page, text)) << c.rows[0] << ": " << text;
        for (const auto& text : c.not_shown)
            EXPECT_FALSE(shows(page, text)) << c.rows[0] << ": " << text;
    }
}

TEST(Tileplan, KeyEndingTheCheckPageIsTheMenuChoice) {
    struct Case {
        std::string key;
        std::string after;  // "edit", "art" or "menu"
    };
    const Case cases[] = {{"Enter", "edit"}, {"N", "edit"},   {"L", "edit"}, {"D", "edit"},
                          {"I", "edit"},     {"P", "art"},    {"n", "menu"}, {"d", "menu"},
                          {"E", "menu"},     {"Esc", "menu"}, {"S", "menu"}};
    for (const Case& c : cases) {
        // The level in memory is unsaved: a choice that created, loaded or
        // imported would ask first, and a new level would lose the "m".
        HarnessResult r = run_tileplan(key("D") + at_cell(2, 1) + click + key("Esc") + key("C") +
                                       key(c.key) + snap("after") + "quit\n");
        auto text = r.snap_text("after");
        bool art = shows(text, "[C]hange filename");
        bool menu = shows(text, "Choose an option:");
        EXPECT_FALSE(shows(text, "not saved")) << c.key;
        // The editing screen is a graphics snapshot and is judged by its pixels; the other two
        // screens are told apart by their text.
        if (c.after == "edit") {
            Picture p = picture(r, "after");
            EXPECT_EQ(p.base(2, 1), brick_colour)
                << c.key << " opened the editing screen on the same level";
        } else {
            EXPECT_EQ(art, c.after == "art") << c.key;
            EXPECT_EQ(menu, c.after == "menu") << c.key;
        }
    }
}

TEST(Tileplan, DecliningALoadStillOpensTheEditingScreenOnTheOldLevel) {
    HarnessResult r = run_tileplan(key("D") + at_cell(2, 1) + click + key("Esc") + key("L") +
                                   snap("ask") + key("N") + snap("edit") + key("Esc") + key("N") +
                                   key("Y") + snap("fresh") + key("Esc") + key("E"));
    // The first N declines the load, while the second is the menu's new level, whose question the
    // Y confirms. The new level counts as saved, so the last E asks nothing.
    EXPECT_EQ(r.exit_status, 0) << "the confirmed new level was saved";
    EXPECT_TRUE(
        shows(r.snap_text("ask"), "Current level is not saved!! Load new level anyway? [Y/N]:"));
    EXPECT_EQ(picture(r, "edit").base(2, 1), brick_colour);
    EXPECT_TRUE(picture(r, "fresh").empty(2, 1))
        << "a confirmed new level opens the editing screen cleared";
}

TEST(Tileplan, ImportConvertsOldCodesAndKeepsUserArt) {
    // The first eight cells and twelve spaces fill the 20 columns, so "extra" lies past the right
    // edge and must be cut off.
    const std::string old_row = std::string("T1^0") + "Z9S#" + "            " + "extra";
    HarnessResult r =
        run_tileplan(key("P") + key("C") + typed("0") + typed("KEEP") + key("E") + key("I") +
                         typed("old") + key("Esc") + save_as("IMP") + key("E"),
                     {{"OLD.LEV", level_file({old_row}, {"GONE.PIC"})}});
    ASSERT_EQ(r.exit_status, 0) << r.stdout_text;
    auto lines = file_lines(r, "IMP.LEV");
    ASSERT_EQ(lines.size(), 10u);
    // T and Z move up one letter to U and [, the digits 1 and 9 go down one to 0 and 8, 0 becomes
    // code 219 and ^ becomes x. S and # stay as they are.
    EXPECT_EQ(lines[0],
              std::string("U0x") + static_cast<char>(219) + "[8S#" + std::string(12, ' '));
    // The name in the imported file is ignored and slot 0 keeps the name given before the import.
    EXPECT_EQ(lines[9], "KEEP.PIC");
}

TEST(Tileplan, MenuListsLevelFilesOrSaysThereAreNone) {
    HarnessResult none = run_tileplan(snap("menu") + key("E"));
    EXPECT_TRUE(shows(none.snap_text("menu"), "No level files in this directory."));
    EXPECT_TRUE(shows(none.snap_text("menu"), "Owl QPLEd v1.1"));
    HarnessResult some = run_tileplan(snap("menu") + key("E"), {{"CASTLE.LEV", new_level_file}});
    EXPECT_FALSE(shows(some.snap_text("menu"), "No level files in this directory."));
    EXPECT_TRUE(shows(some.snap_text("menu"), "CASTLE"));
}

TEST(Tileplan, LoadingAMissingFileIsReportedThenEndsAtTheFirstRead) {
    HarnessResult r = run_tileplan(key("L") + typed("NOPE") + snap("after"));
    // Unlike a failed save, a failed load ends the program with status 1, so the checks read the
    // final screen.
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_TRUE(shows(r.snap_text("final"), "No level files in this directory."));
    EXPECT_TRUE(shows(r.snap_text("final"), "ERROR: Error number 52 "));
}

TEST(Tileplan, OtherErrorsShowTheirNumberAndEnd) {
    // Two rows where nine are needed: the read runs into the end of the file and stops with error
    // 62.
    HarnessResult shortfile =
        run_tileplan(key("L") + typed("SHORT"), {{"SHORT.LEV", crlf_lines({"#", "#"})}});
    EXPECT_EQ(shortfile.exit_status, 1);
    EXPECT_TRUE(shows(shortfile.snap_text("final"), "ERROR: Error number 62 "));
    // Fewer than 35 pictures: the error ends the program before the menu.
    std::string ten_pictures = fixture_sprites().substr(0, 10 * 322);
    HarnessResult sprites = run_tileplan(snap("start"), {{"sprites.qp6", ten_pictures}});
    EXPECT_EQ(sprites.exit_status, 1);
    EXPECT_TRUE(shows(sprites.snap_text("final"), "ERROR: Error number 62 "));
    EXPECT_FALSE(shows(sprites.snap_text("final"), "Choose an option:"));
}

TEST(Tileplan, AFailedSaveGoesBackWithTheLevelKeptAndUnsaved) {
    // From the editing screen, into a read-only file: the message, a key,
    // and the editing screen again with the new brick; the level is still
    // unsaved, so leaving asks; then a good name saves it.
    HarnessResult r =
        run_tileplan(key("D") + at_cell(2, 1) + click + save_as("LOCKED") + snap("error") +
                         key("Enter") + snap("back") + key("Esc") + key("E") + snap("ask") +
                         key("N") + save_as("GOOD") + key("E"),
                     {{"LOCKED.LEV", "kept\r\n"}}, {{"LOCKED.LEV", 0444}});
    EXPECT_EQ(r.exit_status, 0) << "a saved level leaves without a question";
    EXPECT_TRUE(shows(r.snap_text("error"), "ERROR: Error number 70 "));
    EXPECT_TRUE(shows(r.snap_text("error"), "The level was not saved. Press a key..."));
    EXPECT_EQ(picture(r, "back").base(2, 1), brick_colour);
    EXPECT_TRUE(shows(r.snap_text("ask"), "Current level is not saved!! Exit anyway? [Y/N]:"));
    // The failed save must leave the old contents alone and not empty the file first.
    EXPECT_EQ(r.file("LOCKED.LEV"), "kept\r\n");
    auto lines = file_lines(r, "GOOD.LEV");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "##                 #");
}

TEST(Tileplan, SaveNamesThatCannotBeSavedAreAnsweredAndTheMenuComesBack) {
    struct Case {
        std::string typed;
        std::string error;
    };
    // Each number has a space on both sides so that it matches as a whole, and the leading one
    // also joins it to the message text. The last three cases reach a drive, a directory or a file
    // that cannot be used, while the first four leave no usable file name.
    const Case cases[] = {
        {"", " 64 "},  // would be the hidden ".LEV"
        {"...", " 64 "},
        {"C:", " 64 "},
        {"LEVELS\\", " 64 "},
        {"A:LEVEL", " 71 "},  // no disk in drive A
        {"NODIR\\LEVEL", " 76 "},
        {"BLOCKED", " 75 "},  // a directory of that name is there
    };
    for (const Case& c : cases) {
        HarnessResult r =
            run_tileplan(key("D") + at_cell(3, 2) + click + key("Esc") + save_as(c.typed) +
                             snap("error") + key("Enter") + snap("menu") + key("E") + key("Y"),
                         {{"BLOCKED.LEV/inside", "kept"}, {"LEVELS/x", ""}});
        // The error is answered with Enter and the editor goes on. The level is still unsaved
        // after it, so leaving needs the Y.
        EXPECT_EQ(r.exit_status, 0) << c.typed;
        EXPECT_TRUE(shows(r.snap_text("error"), "ERROR: Error number" + c.error)) << c.typed;
        EXPECT_TRUE(shows(r.snap_text("menu"), "Choose an option:")) << c.typed;
        // Adding .LEV to an empty name, to three dots or to a bare directory would give these
        // three files; none may appear.
        EXPECT_FALSE(r.has_file(".LEV")) << c.typed;
        EXPECT_FALSE(r.has_file("....LEV")) << c.typed;
        EXPECT_FALSE(r.has_file("LEVELS/.LEV")) << c.typed;
        EXPECT_EQ(r.file("BLOCKED.LEV/inside"), "kept");
    }
}

TEST(Tileplan, TheLongestNameSavesAndLoadsBack) {
    // The four characters of ".LEV" bring 251 up to 255.
    const std::string longest(251, 'n');  // with ".LEV", the 255 a name may have
    HarnessResult r = run_tileplan(key("D") + at_cell(4, 3) + click + save_as(longest) +
                                   key("Esc") + key("N") + key("Esc") + key("L") + typed(longest) +
                                   snap("loaded") + key("Esc") + key("E"));
    EXPECT_EQ(r.exit_status, 0);
    auto lines = file_lines(r, longest + ".LEV");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[2], "#  #               #");
    // The N between saving and loading cleared the level, so this brick can only have come from
    // the file.
    EXPECT_EQ(picture(r, "loaded").base(4, 3), brick_colour);
}

TEST(Tileplan, UserArtNamesThatWouldNotReloadAreRefused) {
    HarnessResult r = run_tileplan(
        key("P") + key("C") + typed("0") + typed("A,B") + snap("comma") + key("Enter") + key("C") +
            typed("1") + typed("\"Q") + snap("quote") + key("Enter") + key("C") + typed("2") +
            typed("Q\"UOTE") + snap("page") + key("E") + save_as("ART") + key("E"),
        {});
    // A refused name shows its message until Enter, and the next C then starts a new entry. The
    // third name is accepted, so it needs no Enter.
    ASSERT_EQ(r.exit_status, 0) << r.stdout_text;
    for (const char* snapshot : {"comma", "quote"}) {
        EXPECT_TRUE(shows(r.snap_text(snapshot),
                          "A user art filename cannot hold a comma or begin with a quote."))
            << snapshot;
    }
    auto page = r.snap_text("page");
    EXPECT_TRUE(shows(page, "User art no. 0 :"));
    EXPECT_FALSE(shows(page, "A,B"));
    auto lines = file_lines(r, "ART.LEV");
    const std::vector<std::string> names(lines.begin() + 9, lines.end());
    // The refused slots 0 and 1 stay empty but are still written, because slot 2 above them has a
    // name.
    EXPECT_EQ(names, (std::vector<std::string>{"", "", "Q\"UOTE.PIC"}))
        << "a quote inside the name reloads as typed";
}

}  // namespace
