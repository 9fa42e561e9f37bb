// The readers of the shared files on the emulated PC's file layer: picture
// files, the sprite banks, the built-in level file, user levels and the map,
// with their short, long and missing cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/level_file.h"
#include "common/map_file.h"
#include "common/picture.h"
#include "common/scramble.h"
#include "tests/common/error_recorder.h"
#include "tests/support/scratch_dir.h"

namespace common {
namespace {

// googletest makes a new fixture object for each test, so every test starts with an empty error
// list and gives the handler back when the object is destroyed.
class FileReaders : public qp6test::InScratchDir {
  protected:
    // The banks and user art are rendered on the graphics screen.
    void SetUp() override {
        // This override replaces the base's SetUp, so the base has to be called by hand, and
        // first, before the screen is switched.
        qp6test::InScratchDir::SetUp();
        pc::screen(pc::Mode::graphics320x200);
    }
    // As a member it is constructed before SetUp runs, so errors raised while switching the screen
    // are recorded as well. A test that expects none checks that the list is empty.
    ErrorRecorder errors;
};

// The stored form of a one-colour picture: 16 * 20 = 320 encoded characters, without the quotes
// that a picture file puts round them.
std::string solid_line(int colour) {
    return std::string(320, static_cast<char>(encode_colour(colour)));
}

// The decoded counterpart of solid_line, used as the expected value for a line that has been read.
pc::Image solid(int colour) {
    pc::Image p;
    p.width = 16;
    p.height = 20;
    p.pixels.assign(320, static_cast<std::uint8_t>(colour));
    return p;
}

// Every line, the last included, ends in CR LF, so a file built here never ends in the middle of a
// line.
std::string dos_lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

TEST_F(FileReaders, EveryColourSurvivesAPictureFile) {
    // Colours 9 and 12 are written as LF and CR inside the quotes.
    for (int first : {0, 160}) {
        // 320 pixels hold all 251 colours in one picture. Starting at 0 and then at 160 puts each
        // colour at different places in the line: colour 0 is at pixels 0 and 251 in the first
        // round and at 91 in the second.
        pc::Image p = solid(0);
        for (int k = 0; k < 320; ++k)
            p.pixels[static_cast<size_t>(k)] = static_cast<std::uint8_t>((first + k) % 251);
        ASSERT_TRUE(write_picture_file("ALL.PIC", p));
        // The raw bytes are checked too, because a writer and a reader that shared a mistake would
        // still agree with each other.
        EXPECT_EQ(read("ALL.PIC"), "\"" + encode_picture_line(p) + "\"\r\n");
        std::string line;
        ASSERT_TRUE(read_picture_file("all.pic", line));  // any letter case
        EXPECT_EQ(line.size(), 320u);
        EXPECT_EQ(decode_picture_line(line, false).pixels, p.pixels);
    }
    EXPECT_TRUE(errors.numbers.empty());
}

TEST_F(FileReaders, PictureFileQuotesAreNotPixels) {
    std::string body = solid_line(5);
    body[0] = static_cast<char>(encode_colour(60));
    // The blanks and the opening quote before the body must be skipped; if they counted as pixels,
    // the whole picture would shift by three.
    write("Q.PIC", "  \"" + body + "\"\r\n");
    std::string line;
    ASSERT_TRUE(read_picture_file("Q.PIC", line));
    EXPECT_EQ(line, body);
    EXPECT_FALSE(read_picture_file("NONE.PIC", line));
    EXPECT_EQ(line, body);  // a failed read leaves it
    // The open is reported, and the read that follows meets no open file.
    EXPECT_EQ(errors.numbers, (std::vector<int>{53, 52}));
}

// A sprite file whose line n is solid colour 40 + n, except line 25: colour
// 0 with a stripe of 20, to see the recolouring.
std::vector<std::string> sprite_lines(int count) {
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n) lines.push_back(solid_line(40 + n));
    lines[24] = solid_line(0);
    for (int x = 0; x < 16; ++x)
        lines[24][static_cast<size_t>(x)] = static_cast<char>(encode_colour(20));
    return lines;
}

TEST_F(FileReaders, GameSpriteBank) {
    write("sprites.qp6", dos_lines(sprite_lines(40)));
    GameSpriteBank bank;
    build_game_sprite_bank(bank);
    EXPECT_TRUE(errors.numbers.empty());
    for (int n = 1; n <= 36; ++n) {
        if (n != 25) {
            EXPECT_EQ(bank[static_cast<size_t>(n)].pixels, solid(40 + n).pixels) << n;
        }
    }
    // Entries 37 to 41 do not come from the file but are plain colours, in this order.
    const int solids[] = {29, 20, 9, 10, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bank[static_cast<size_t>(37 + i)].pixels, solid(solids[i]).pixels);
    EXPECT_EQ(bank[25].at(0, 0), 20);
    EXPECT_EQ(bank[25].at(0, 1), 0);
    EXPECT_EQ(bank[42].at(0, 0), 20);
    EXPECT_EQ(bank[42].at(5, 7), 20);              // colour 0 turned to 20
    EXPECT_EQ(bank[43].pixels, solid(66).pixels);  // no colour 0 to change
    // The last picture stays on screen in the scratch viewport, one pixel in
    // from its cleared corner.
    EXPECT_EQ(pc::point(1, 1), 0);
    // The 16 by 20 picture starts at (2, 2), so its last pixel is (17, 21) and (18, 22) is outside
    // it. The 66 shows that entry 43 was drawn last.
    EXPECT_EQ(pc::point(2, 2), 66);
    EXPECT_EQ(pc::point(17, 21), 66);
    EXPECT_EQ(pc::point(18, 22), 0);

    // A file of only the first 36 lines gives the same bank.
    write("sprites.qp6", dos_lines(sprite_lines(36)));
    GameSpriteBank again;
    build_game_sprite_bank(again);
    for (size_t n = 1; n <= 43; ++n) EXPECT_EQ(again[n].pixels, bank[n].pixels) << n;
}

TEST_F(FileReaders, EditorSpriteBank) {
    write("sprites.qp6", dos_lines(sprite_lines(36)));
    EditorSpriteBank bank;
    build_editor_sprite_bank(bank);
    EXPECT_TRUE(errors.numbers.empty());
    // The editor's bank has one picture fewer from the file, so everything after it sits one entry
    // lower than in the game's bank: plain colours at 36 to 40, recoloured copies at 41 and 42.
    for (int n = 1; n <= 35; ++n) {
        if (n != 25) {
            EXPECT_EQ(bank[static_cast<size_t>(n)].pixels, solid(40 + n).pixels) << n;
        }
    }
    // The third colour is 4 here, where the game's bank has 9; the other four are the same.
    const int solids[] = {29, 20, 4, 10, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bank[static_cast<size_t>(36 + i)].pixels, solid(solids[i]).pixels);
    EXPECT_EQ(bank[41].at(5, 7), 20);
    EXPECT_EQ(bank[42].pixels, solid(66).pixels);
}

TEST_F(FileReaders, ShortSpriteFileReusesThePreviousLine) {
    write("sprites.qp6", dos_lines(sprite_lines(30)));
    GameSpriteBank bank;
    build_game_sprite_bank(bank);
    EXPECT_EQ(errors.numbers, std::vector<int>(6, 62));
    for (int n = 31; n <= 36; ++n)
        EXPECT_EQ(bank[static_cast<size_t>(n)].pixels, solid(70).pixels) << n;
}

TEST_F(FileReaders, BuiltInLevels) {
    std::vector<std::string> lines;
    // Twelve levels of nine rows need 108 lines; the last two must be ignored without an error.
    // The lines are 20 to 22 characters long, so the comparisons also show that a row is kept
    // whole and not cut to 20.
    for (int k = 1; k <= 110; ++k)
        lines.push_back("line " + std::to_string(k) + std::string(14, '#'));
    write("levels.qp6", dos_lines(lines));
    LevelTable table;
    read_built_in_levels(table);
    EXPECT_TRUE(errors.numbers.empty());
    EXPECT_EQ(table[1][1], lines[0]);
    for (size_t y = 1; y <= 9; ++y) EXPECT_EQ(table[12][y], lines[99 + y - 1]);  // lines 100..108
    // Levels and rows count from 1; entry 0 of the table is not filled.
    EXPECT_TRUE(table[0][1].empty());
}

TEST_F(FileReaders, ShortBuiltInLevelFileLeavesRowsEmpty) {
    std::vector<std::string> lines(100, std::string(20, '#'));
    write("levels.qp6", dos_lines(lines));
    LevelTable table;
    read_built_in_levels(table);
    // One hundred lines fill eleven levels and row 1 of the twelfth. Rows 2 to 9 raise error 62
    // once each and stay empty; unlike the sprite banks, they do not repeat the previous line.
    EXPECT_EQ(errors.numbers, std::vector<int>(8, 62));
    EXPECT_EQ(table[12][1], lines[99]);
    for (size_t y = 2; y <= 9; ++y) EXPECT_TRUE(table[12][y].empty());
}

// Nine different rows of 20 characters, so that a row read into the wrong place is noticed.
std::vector<std::string> nine_rows() {
    std::vector<std::string> rows;
    for (int y = 1; y <= 9; ++y) rows.push_back("row" + std::to_string(y) + std::string(16, '#'));
    return rows;
}

TEST_F(FileReaders, UserLevelNames) {
    struct Case {
        std::string after_rows;          // the text after the nine rows
        std::vector<std::string> names;  // slots 0..
    };
    // A comma or a line end closes a name, a blank line is an empty slot, leading blanks are
    // dropped and quotes protect a comma. Of twelve names the first ten are kept, and running out
    // of names is no error.
    const Case cases[] = {
        {"", {}},
        {"\r\n", {}},
        {"\r\nART.PIC\r\n", {"", "ART.PIC"}},
        {"A.PIC,B.PIC\r\nC.PIC\r\n", {"A.PIC", "B.PIC", "C.PIC"}},
        {"   LEAD.PIC\r\n", {"LEAD.PIC"}},
        {"\"Q,1.PIC\"\r\n", {"Q,1.PIC"}},
        {"N0\r\nN1\r\nN2\r\nN3\r\nN4\r\nN5\r\nN6\r\nN7\r\nN8\r\nN9\r\nN10\r\nN11\r\n",
         {"N0", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9"}},
        {"LF.PIC\n", {"LF.PIC"}},
    };
    for (const auto& c : cases) {
        write("USER.LEV", dos_lines(nine_rows()) + c.after_rows);
        UserLevel level;
        // A name left over from an earlier level must be cleared, even when the file gives none
        // for that slot.
        level.names[3] = "stale";
        ASSERT_TRUE(read_user_level("user.lev", level));
        for (size_t y = 1; y <= 9; ++y) EXPECT_EQ(level.rows[y], nine_rows()[y - 1]);
        std::array<std::string, 10> want;
        for (size_t k = 0; k < c.names.size(); ++k) want[k] = c.names[k];
        EXPECT_EQ(level.names, want) << "after rows: " << c.after_rows;
    }
    EXPECT_TRUE(errors.numbers.empty());
}

TEST_F(FileReaders, UserLevelShortOrMissing) {
    UserLevel level;
    level.rows[8] = "kept 8";
    level.rows[9] = "kept 9";
    auto rows = nine_rows();
    rows.resize(7);
    write("SHORT.LEV", dos_lines(rows));
    ASSERT_TRUE(read_user_level("SHORT.LEV", level));
    // Rows 8 and 9 are missing: each raises error 62 and keeps its earlier content. The call still
    // returns true, because the file itself was found.
    EXPECT_EQ(errors.numbers, (std::vector<int>{62, 62}));
    EXPECT_EQ(level.rows[7], rows[6]);
    EXPECT_EQ(level.rows[8], "kept 8");
    EXPECT_EQ(level.rows[9], "kept 9");

    // The list is emptied so that the missing file's error stands alone below. Here only 53 is
    // expected, with no 52 after it as read_picture_file gives.
    errors.numbers.clear();
    EXPECT_FALSE(read_user_level("NOWHERE.LEV", level));
    EXPECT_EQ(errors.numbers, std::vector<int>{53});
    EXPECT_EQ(level.rows[7], rows[6]);
}

TEST_F(FileReaders, UserLevelWriterLayoutReadsBack) {
    std::array<std::string, 10> rows;
    for (size_t y = 1; y <= 9; ++y) rows[y] = nine_rows()[y - 1];
    struct Case {
        std::array<std::string, 10> names;
        std::vector<std::string> tail;  // lines after the rows
    };
    // Names are written one to a line up to the last one in use, with empty slots before it as
    // blank lines. With no names at all a single blank line follows the rows.
    const Case cases[] = {
        {{}, {""}},
        {{"", "B.PIC"}, {"", "B.PIC"}},
        {{"A.PIC", "", "", "D.PIC"}, {"A.PIC", "", "", "D.PIC"}},
        {{"", "", "", "", "", "", "", "", "", "J.PIC"},
         {"", "", "", "", "", "", "", "", "", "J.PIC"}},
    };
    for (const auto& c : cases) {
        auto lines = user_level_lines(rows, c.names);
        // Rows count from 1, so the unused entry 0 is left out of the expected lines.
        std::vector<std::string> want(rows.begin() + 1, rows.end());
        want.insert(want.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(lines, want);
        write("W.LEV", dos_lines(lines));
        UserLevel level;
        ASSERT_TRUE(read_user_level("W.LEV", level));
        EXPECT_EQ(level.names, c.names);
        EXPECT_EQ(level.rows, rows);
    }
    EXPECT_TRUE(errors.numbers.empty());
}

TEST_F(FileReaders, LoadUserArtFillsOnlyItsSlot) {
    pc::Image p = solid(77);
    // Pixels 15 and 16 are the last of the top row and the first of the second, which is why they
    // are looked for on the screen at (16, 1) and (1, 2). Their colours are the two stored as
    // line-end characters, so the line must not be cut there.
    p.pixels[15] = 9;
    p.pixels[16] = 12;
    ASSERT_TRUE(write_picture_file("ART.PIC", p));
    UserArtBank art;
    // Another slot is filled beforehand to show that loading slot 2 does not disturb it.
    art[4] = solid(3);
    load_user_art(2, "ART.PIC", art);
    EXPECT_EQ(art[2].pixels, p.pixels);
    EXPECT_EQ(pc::point(1, 1), 77);  // drawn in the top-left corner
    EXPECT_EQ(pc::point(16, 1), 9);
    EXPECT_EQ(pc::point(1, 2), 12);
    EXPECT_EQ(art[4].pixels, solid(3).pixels);
    EXPECT_TRUE(errors.numbers.empty());
}

// Moves rows 0 to 8 of a list to entries 1 to 9, the numbering that scramble works with; the list
// must hold at least nine rows.
std::array<std::string, 10> plain_map(const std::vector<std::string>& rows) {
    std::array<std::string, 10> plain;
    for (size_t y = 1; y <= 9; ++y) plain[y] = rows[y - 1];
    return plain;
}

TEST_F(FileReaders, MapStartIsTheLastExclamationMark) {
    std::vector<std::string> rows(9, std::string(20, '0'));
    // This mark is at (2, 2) and the one below at (7, 7). The later one gives the start, and both
    // cells must read '-' afterwards, so no mark is left in the grid.
    rows[1] = "0!--A---------0000-0";
    rows[6] = "0-----!-----B-----00";
    auto stored = scramble(plain_map(rows));
    write("MAP.QP6", dos_lines(std::vector<std::string>(stored.begin() + 1, stored.end())));
    MapFile map;
    read_map(map);
    EXPECT_TRUE(errors.numbers.empty());
    EXPECT_EQ(map.start_x, 7);
    EXPECT_EQ(map.start_y, 7);
    EXPECT_EQ(map.grid.at(2, 2), '-');
    EXPECT_EQ(map.grid.at(7, 7), '-');
    EXPECT_EQ(map.grid.at(5, 2), 'A');
    EXPECT_EQ(map.grid.at(13, 7), 'B');
    // Column 0 lies outside the map's 20 columns and reads as no_tile.
    EXPECT_EQ(map.grid.at(0, 3), no_tile);
}

TEST_F(FileReaders, ShortMapLineIsError5PerMissingCharacter) {
    std::vector<std::string> rows(9, std::string(20, '-'));
    rows[0][0] = '!';
    auto stored = scramble(plain_map(rows));
    // Three of the 20 characters of stored row 4 are cut off, which gives three errors 5 and three
    // cells without a tile.
    stored[4].resize(17);
    write("MAP.QP6", dos_lines(std::vector<std::string>(stored.begin() + 1, stored.end())));
    MapFile map;
    read_map(map);
    EXPECT_EQ(errors.numbers, std::vector<int>(3, 5));
    // The missing cells are counted over the whole grid because scrambling moves characters: a gap
    // in stored row 4 need not be in row 4 of the plain map.
    int missing = 0;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x) missing += map.grid.at(x, y) == no_tile;
    EXPECT_EQ(missing, 3);
    EXPECT_EQ(map.start_x, 1);
}

TEST_F(FileReaders, LongAndShortStoredRows) {
    std::vector<std::string> rows(9, std::string(20, '#'));
    // One row with many different characters, so that the shifting is tried on more than a single
    // value.
    rows[2] = "lm%e+<>-ivxo#ba*$ABC";
    auto stored = scramble(plain_map(rows));
    Grid plain;
    auto longer = stored;
    longer[3] += "12345";  // characters 21..25 are ignored
    unscramble(longer, plain);
    EXPECT_TRUE(errors.numbers.empty());
    for (int x = 1; x <= 20; ++x) EXPECT_EQ(plain.at(x, 3), rows[2][static_cast<size_t>(x - 1)]);

    // A byte below its row's shift cannot be shifted back.
    auto damaged = stored;
    // Only one character is damaged, so exactly one error 5 is expected.
    damaged[3][0] = '\x01';
    unscramble(damaged, plain);
    EXPECT_EQ(errors.numbers, std::vector<int>{5});
    errors.numbers.clear();

    auto shorter = stored;
    shorter[3].resize(15);  // cells 16..20 of stored row 3 are missing
    unscramble(shorter, plain);
    EXPECT_EQ(errors.numbers, std::vector<int>(5, 5));
    // t numbers the plain cells row by row, so t = 45 is x 6, y 3, and cell_order tells which
    // stored cell holds its character. Exactly the cells whose stored place was cut off must be
    // no_tile. The grid still holds values from the calls before, so this also shows that missing
    // cells are overwritten.
    for (int t = 0; t < 180; ++t) {
        auto [sx, sy] = cell_order(t);
        int x = t % 20 + 1, y = t / 20 + 1;
        if (sy == 3 && sx >= 16) {
            EXPECT_EQ(plain.at(x, y), no_tile) << x << "," << y;
        } else {
            EXPECT_EQ(plain.at(x, y),
                      static_cast<unsigned char>(
                          rows[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)]));
        }
    }
}

}  // namespace
}  // namespace common
