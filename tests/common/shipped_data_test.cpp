// The data files the build ships, read from the staged game directory, and
// the qp6 executable's exit status and messages.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/picture.h"
#include "common/scramble.h"
#include "tests/support/scratch_dir.h"
#include "tools/qp6/tool_files.h"

namespace {

const std::string game_dir = QP6_TEST_GAME_DIR;

// Each line is one picture of 320 characters. Decoding and encoding again must give back the very
// same bytes, so a line that decodes to a picture but isn't in the form the encoder writes also
// fails.
TEST(ShippedData, SpriteFileHoldsThirtySixPictures) {
    auto lines = qp6tool::read_lines(game_dir + "/sprites.qp6");
    // ASSERT rather than EXPECT, because the pairs below index fixed positions up to lines[31] and
    // would read past the end of a shorter list.
    ASSERT_EQ(lines.size(), 36u);
    for (size_t n = 0; n < lines.size(); ++n) {
        ASSERT_EQ(lines[n].size(), 320u) << "line " << n + 1;
        EXPECT_EQ(lines[n].find('\0'), std::string::npos);
        pc::Image p = common::decode_picture_line(lines[n], false);
        EXPECT_EQ(common::encode_picture_line(p), lines[n]);
    }
    // Pictures that take turns on screen must differ.
    for (auto [a, b] : {std::pair{1, 2},
                        {5, 6},
                        {13, 14},
                        {17, 18},
                        {21, 22},
                        {23, 24},
                        {31, 32},
                        {25, 26},
                        {19, 20}}) {
        // The pairs are picture numbers counted from 1 while lines counts from 0, so the pair
        // 31/32 compares lines[30] with lines[31].
        EXPECT_NE(lines[static_cast<size_t>(a - 1)], lines[static_cast<size_t>(b - 1)])
            << a << "/" << b;
    }
}

TEST(ShippedData, DecorationsAreSceneryOnTheWallsColour) {
    // A decoration only blocks the way; one that looked like a lever, a
    // block, a disk, the exit or a level entrance of the map would send the
    // player after it. Half of the pixels at least must differ from each
    // picture of a tile that does something and from the map's entrances.
    // And it is set into the wall: its outer ring of pixels is the brick's
    // colour, never the black of a walkway.
    auto lines = qp6tool::read_lines(game_dir + "/sprites.qp6");
    ASSERT_EQ(lines.size(), 36u);
    const auto picture = [&](int n) {
        return common::decode_picture_line(lines[static_cast<size_t>(n - 1)], false);
    };
    const auto solid = [](int colour) {
        pc::Image image = common::decode_picture_line(std::string(320, '\x01'), false);
        image.pixels.assign(image.pixels.size(), static_cast<std::uint8_t>(colour));
        return image;
    };
    std::vector<std::pair<std::string, pc::Image>> used = {
        {"brick", solid(29)}, {"block", solid(10)}};
    for (int n : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 19, 20, 23, 30})
        used.emplace_back("picture " + std::to_string(n), picture(n));
    constexpr int brick_colour = 29;
    for (int decoration : {1, 2, 21, 22, 31, 32, 33, 34, 35}) {
        const pc::Image d = picture(decoration);
        int off_the_wall = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 16; ++x)
                if ((x == 0 || x == 15 || y == 0 || y == 19) && d.at(x, y) != brick_colour)
                    ++off_the_wall;
        EXPECT_EQ(off_the_wall, 0) << "pixels of decoration " << decoration
                                   << "'s outer ring that are not the brick's colour";
        for (const auto& [name, u] : used) {
            size_t differing = 0;
            for (size_t i = 0; i < d.pixels.size(); ++i) differing += d.pixels[i] != u.pixels[i];
            EXPECT_GE(differing * 2, d.pixels.size()) << "decoration " << decoration << " vs " << name;
        }
    }
}

TEST(ShippedData, TwelveLevelsEachWithAStartAnExitAndDisks) {
    auto lines = qp6tool::read_lines(game_dir + "/levels.qp6");
    // Twelve levels of nine rows make 108 lines; further lines are allowed and not looked at.
    ASSERT_GE(lines.size(), 108u);
    for (size_t n = 0; n < 12; ++n) {
        std::array<std::string, 10> rows;
        // The array has ten entries so that the index is the row number; rows[0] stays empty.
        // Level n, from 0, starts at line n * 9: the second level's first row is lines[9], the
        // last level's ninth is lines[107].
        for (size_t y = 1; y <= 9; ++y) rows[y] = lines[n * 9 + y - 1];
        common::Grid grid;
        common::unscramble(rows, grid);
        std::map<common::TileCode, int> count;
        for (int y = 1; y <= 9; ++y) {
            for (int x = 1; x <= 20; ++x) {
                EXPECT_TRUE(common::level_file_code(grid.at(x, y))) << "level " << n + 1;
                ++count[grid.at(x, y)];
            }
        }
        // operator[] gives 0 for a code that was never counted, so a missing start fails the
        // comparison instead of throwing.
        EXPECT_EQ(count['m'], 1) << "level " << n + 1;
        EXPECT_EQ(count['e'], 1) << "level " << n + 1;
        EXPECT_GE(count['%'], 1) << "level " << n + 1;
    }
}

TEST(ShippedData, MapHasOneStartAndEveryEntranceOnce) {
    auto lines = qp6tool::read_lines(game_dir + "/MAP.QP6");
    ASSERT_GE(lines.size(), 9u);
    std::array<std::string, 10> rows;
    // Only the first list item of each line goes into the grid, unlike the level file, whose lines
    // are used whole.
    for (size_t y = 1; y <= 9; ++y) rows[y] = qp6tool::first_list_item(lines[y - 1]);
    common::Grid grid;
    common::unscramble(rows, grid);
    std::map<common::TileCode, int> count;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x) ++count[grid.at(x, y)];
    EXPECT_EQ(count['!'], 1);
    for (char c = 'A'; c <= 'L'; ++c) EXPECT_EQ(count[c], 1) << c;
    // The letters after the twelve entrances must be absent, so an entrance without a level in the
    // shipped set fails here.
    for (char c = 'M'; c <= 'O'; ++c) EXPECT_EQ(count[c], 0) << c;
}

// The game directory is what a player gets, and PIXSHOP's and TILEPLAN's
// choosers list it: the programs and the shipped files, and beside them at
// most the files a player makes there (levels, pictures, screenshots, a kept
// game), never a folder or a file of the build.
TEST(ShippedData, GameDirectoryHoldsOnlyTheGamesFiles) {
    std::set<std::string> expected;
    std::stringstream list(QP6_TEST_GAME_FILES);
    for (std::string name; std::getline(list, name, ',');) expected.insert(name);
    ASSERT_TRUE(expected.count("quilpap6") && expected.count("sprites.qp6"));
    auto players = [](std::string name) {
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const char* ending : {".LEV", ".PIC", ".PNG", ".SAV"})
            if (name.size() > 4 && name.ends_with(ending)) return true;
        return false;
    };
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(game_dir)) {
        const std::string name = entry.path().filename().string();
        found.insert(name);
        if (expected.count(name)) continue;
        EXPECT_TRUE(entry.is_regular_file() && players(name)) << "not a file of the game: " << name;
    }
    for (const std::string& name : expected) EXPECT_TRUE(found.count(name)) << "missing: " << name;
}

class Qp6Executable : public qp6test::InScratchDir {};

TEST_F(Qp6Executable, ExitStatusAndMessages) {
    write("bad.txt", "too short\n");
    struct Case {
        std::string args;
        int status;
        std::string message;  // part of what it prints on stderr
    };
    // The order matters at the end: the last case writes the plain.txt that is read after the
    // loop.
    const Case cases[] = {
        {"", 2, "usage:"},
        {"frobnicate", 2, "qp6: unknown command \"frobnicate\""},
        {"pack-levels bad.txt out.qp6", 1,
         "qp6 pack-levels: bad.txt: holds 1 rows; 108 are needed"},
        {"pack-map bad.txt", 1, "usage: qp6 pack-map PLAIN OUT"},
        {"sheet nothing.qp6 s.png", 1, "nothing.qp6: cannot open the file for reading"},
        {"unpack-levels " + game_dir + "/levels.qp6 plain.txt", 0, ""},
    };
    for (const auto& c : cases) {
        // The redirection empties err.txt on each run, so a message left by an earlier case can't
        // satisfy a later one.
        std::string command = std::string(QP6_TEST_TOOL) + " " + c.args + " 2>err.txt";
        int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code. WEXITSTATUS means something only
        // after a normal exit, so a tool killed by a signal stops the test here.
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.args;
        EXPECT_NE(read("err.txt").find(c.message), std::string::npos) << read("err.txt");
    }
    EXPECT_EQ(qp6tool::read_lines("plain.txt").size(), 108u);
}

}  // namespace
