// The qp6 tool: the art source format, the plain level and map rows, and the
// PNG conversions, with the messages that name file and line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/picture.h"
#include "common/scramble.h"
#include "tests/support/scratch_dir.h"
#include "tools/qp6/art_source.h"
#include "tools/qp6/commands.h"
#include "tools/qp6/png_io.h"
#include "tools/qp6/tool_files.h"

namespace qp6tool {
namespace {

// Builds small text, picture and PNG inputs, runs the qp6 commands on them and compares the files
// written or the error text. Most tests call the command functions directly in the test process;
// those that need a redirected output or a memory limit start the built tool through the shell.
// The helpers make inputs whose line numbers and byte offsets can be worked out, and the expected
// messages rely on that: a sprite block is 21 lines, one heading and 20 rows of 16 symbols. Tests
// that touch files work in a scratch directory, so plain relative names are enough.
std::string sprite_block(int n, char symbol = '.') {
    std::string s = "sprite " + std::to_string(n) + " pic" + std::to_string(n) + "\n";
    for (int y = 0; y < 20; ++y) s += std::string(16, symbol) + "\n";
    return s;
}

std::string art_with(const std::string& head, int sprites = 36) {
    std::string s = head;
    for (int n = 1; n <= sprites; ++n) s += sprite_block(n);
    return s;
}

// The message of the ToolError that parsing throws, or "" when none is.
std::string art_error(const std::string& text) {
    // Another kind of exception is not caught and fails the test by itself.
    try {
        parse_art_source(text, "art.txt");
    } catch (const ToolError& e) {
        return e.what();
    }
    return "";
}

// Symbols take the colour in force where a row stands, so X is 250 in sprites 2 to 36, after the
// second palette line.
TEST(ArtSource, ParsesPaletteSymbolsAndRedefinitions) {
    std::string text = "; comment\n\npalette . 0\npalette X 40\n" + sprite_block(1);
    text += "palette X 250\r\n";  // CR LF lines are fine
    std::string two = "sprite 2 second\n";
    // The last row alone ends in X, which puts the one coloured pixel at column 15, row 19,
    // counted from 0.
    for (int y = 0; y < 20; ++y)
        two += (y == 19 ? std::string(15, '.') + "X" : std::string(16, '.')) + "\n";
    text += two;
    for (int n = 3; n <= 36; ++n) text += sprite_block(n, 'X');
    ArtSet art = parse_art_source(text, "art.txt");
    EXPECT_EQ(art[1].name, "pic1");
    EXPECT_EQ(art[1].picture.at(0, 0), 0);
    EXPECT_EQ(art[2].name, "second");
    EXPECT_EQ(art[2].picture.at(15, 19), 250);
    EXPECT_EQ(art[2].picture.at(14, 19), 0);
    EXPECT_EQ(art[36].picture.at(3, 3), 250);
}

TEST(ArtSource, FaultsNameTheLine) {
    struct Case {
        std::string text;
        std::string message;  // expected start of the message
    };
    const std::string ok_palette = "palette . 0\n";
    std::string short_row = ok_palette + "sprite 1 a\n" + std::string(15, '.') + "\n";
    std::string few_rows = ok_palette + "sprite 1 a\n" + std::string(16, '.') + "\nsprite 2 b\n";
    const Case cases[] = {
        {art_with("palette . 9\n"), "art.txt:1: colour 9 is stored as a line end"},
        {art_with("palette . 12\n"), "art.txt:1: colour 12 is stored as a line end"},
        {art_with("palette . 251\n"), "art.txt:1: colour 251 is outside 0..250"},
        {art_with("palette .. 3\n"), "art.txt:1: expected \"palette SYMBOL COLOUR\""},
        {art_with("palette . x\n"), "art.txt:1: expected \"palette SYMBOL COLOUR\""},
        {art_with("palette ; 3\n"), "art.txt:1: a symbol is one printable character"},
        {art_with("palette . 0\nbrush . 1\n"), "art.txt:2: expected a \"palette\" or \"sprite\""},
        {art_with("palette . 0\n\v\n"), "art.txt:2: expected a \"palette\" or \"sprite\""},
        {art_with("palette . 0\n \f\n"), "art.txt:2: expected a \"palette\" or \"sprite\""},
        {art_with("palette X 0\n"), "art.txt:3: symbol \".\" in column 1 has no palette line"},
        {ok_palette + sprite_block(2), "art.txt:2: expected sprite 1"},
        {art_with(ok_palette, 35), "art.txt: ends after 35 sprites; 36 are needed"},
        {art_with(ok_palette, 36) + sprite_block(37), "art.txt:758: there are only 36 sprites"},
        {short_row, "art.txt:3: a row has 16 symbols, this one has 15"},
        {few_rows, "art.txt:4: sprite 1 needs 20 rows, found 1"},
    };
    // substr from 0 accepts a message shorter than the expected one, even an empty one, so a
    // missing error shows up as a mismatch and not as an exception.
    for (const auto& c : cases) {
        std::string got = art_error(c.text);
        EXPECT_EQ(got.substr(0, c.message.size()), c.message) << "got: " << got;
    }
}

// A set of pictures for picture files: any number of sprites from one.
TEST(ArtSource, PictureSetsHoldAnyNumberFromOne) {
    const std::string head = "palette . 0\npalette R 40\n";
    // The last argument, false, lifts the need for exactly 36 sprites; at least one is still
    // required.
    const ArtSet two =
        parse_art_source(head + sprite_block(1) + sprite_block(2, 'R'), "set.txt", false);
    EXPECT_EQ(two[2].name, "pic2");
    EXPECT_EQ(two[2].picture.at(5, 5), 40);
    // Places past the last sprite given keep an empty name.
    EXPECT_TRUE(two[3].name.empty());
    try {
        parse_art_source(head, "set.txt", false);
        // Reached when nothing was thrown; without it the test would pass on a parser that accepts
        // an empty set.
        ADD_FAILURE() << "an empty set was taken";
    } catch (const ToolError& e) {
        EXPECT_EQ(std::string(e.what()), "set.txt: ends after 0 sprites; 1 is needed");
    }
}

class Qp6Tool : public qp6test::InScratchDir {};

// Twelve levels of nine rows, with "m" in the first cell of each level. A row takes 21 bytes with
// its LF, so cell c of row r, both from 0, is at 21 x r + c; the tests that spoil a cell use this.
std::string plain_levels(char fill = ' ') {
    std::string s;
    for (int i = 0; i < 108; ++i)
        s += (i % 9 == 0 ? std::string("m") : std::string(" ")) + std::string(19, fill) + "\n";
    return s;
}

// Runs a command in this process and gives the text of its ToolError, or an empty string when it
// ends normally. The command's return value is dropped.
std::string tool_error(int (*command)(const Arguments&), const Arguments& args) {
    try {
        command(args);
    } catch (const ToolError& e) {
        return e.what();
    }
    return "";
}

TEST_F(Qp6Tool, LevelsPackAndUnpackBackToTheSameRows) {
    // Every tile code a level may hold, the raw high bytes included.
    std::string codes;
    // The counter is an int because a byte-sized one would wrap from 255 to 0 and the loop would
    // not end.
    for (int c = 0; c <= 255; ++c) {
        if (common::level_file_code(static_cast<common::TileCode>(c)))
            codes += static_cast<char>(c);
    }
    std::string plain;
    for (int i = 0; i < 108; ++i) {
        std::string row;
        // The codes are dealt out in turn over 108 x 20 = 2160 cells. There are at most 256, so
        // each one appears at least eight times.
        for (int x = 0; x < 20; ++x) row += codes[static_cast<size_t>(i * 20 + x) % codes.size()];
        plain += row + (i % 2 ? "\r\n" : "\n");  // either line end
    }
    write("plain.txt", plain);
    EXPECT_EQ(pack_levels({"plain.txt", "levels.qp6"}), 0);
    auto stored = read_lines("levels.qp6");
    ASSERT_EQ(stored.size(), 108u);
    // A stored row keeps its 20 characters, so the first line end is at offset 20; it is CR LF
    // though the first input row ended in LF.
    EXPECT_EQ(read("levels.qp6").substr(20, 2), "\r\n");
    // Level 12 is lines 100..108, unscrambled with the shared code.
    std::array<std::string, 10> rows;
    // Rows 1 to 9 are filled and element 0 stays empty. Eleven levels of nine lines come first, so
    // level 12 starts at index 99.
    for (size_t y = 1; y <= 9; ++y) rows[y] = stored[99 + y - 1];
    common::Grid grid;
    common::unscramble(rows, grid);
    auto plain_lines = read_lines("plain.txt");
    for (int x = 1; x <= 20; ++x) {
        // Grid columns count from 1 and string positions from 0. The cast keeps codes from 128 up
        // positive, as a plain char may be signed.
        EXPECT_EQ(grid.at(x, 1),
                  static_cast<unsigned char>(plain_lines[99][static_cast<size_t>(x - 1)]));
    }
    EXPECT_EQ(unpack_levels({"levels.qp6", "back.txt"}), 0);
    // Compared as lines and not as raw bytes, since the input mixes both line ends.
    EXPECT_EQ(read_lines("back.txt"), plain_lines);
}

TEST_F(Qp6Tool, BadPlainInputIsRefusedWithFileAndLine) {
    struct Case {
        std::string name;
        std::string text;
        int (*command)(const Arguments&);
        std::string message;
    };
    std::string bad_code = plain_levels();
    bad_code[21 * 5 + 3] = 'q';  // line 6, column 4
    std::string short_row = plain_levels();
    // Takes one cell out of the third row and leaves its LF, so the row has 19 cells and the rows
    // after it are still whole.
    short_row.erase(21 * 2 + 1, 1);
    // A valid map to spoil: its only start is in the first row. Its rows are 21 bytes too, so 21 x
    // 3 below is the first cell of row 4 and 21 x 4 that of row 5.
    std::string good_map = "!" + std::string(19, '-') + "\n";
    for (int i = 0; i < 8; ++i) good_map += "A" + std::string(19, '0') + "\n";
    std::string two_starts = good_map;
    two_starts[21 * 3] = '!';
    std::string letter_m = good_map;
    letter_m[21 * 4] = 'M';
    const Case cases[] = {
        {"l1.txt", bad_code, pack_levels,
         "l1.txt:6: column 4: byte 113 (\"q\") is not a tile code"},
        {"l2.txt", short_row, pack_levels, "l2.txt:3: a row has 20 cells, this one has 19"},
        {"l3.txt", plain_levels().substr(0, 21 * 100), pack_levels,
         "l3.txt: holds 100 rows; 108 are needed"},
        {"m1.txt", two_starts, pack_map,
         "m1.txt: a map has exactly one start \"!\", this one has 2"},
        {"m2.txt", letter_m, pack_map,
         "m2.txt:5: column 1: byte 77 (\"M\") is not a map character"},
        {"m3.txt", good_map + good_map, pack_map, "m3.txt: holds 18 rows; 9 are needed"},
    };
    // The commands share one output name, so the single check after the loop shows that no refused
    // input left a file there.
    for (const auto& c : cases) {
        write(c.name, c.text);
        std::string got = tool_error(c.command, {c.name, "out"});
        EXPECT_EQ(got.substr(0, c.message.size()), c.message) << "got: " << got;
    }
    EXPECT_EQ(tool_error(pack_levels, {"missing.txt", "out"}),
              "missing.txt: cannot open the file for reading");
    EXPECT_FALSE(std::filesystem::exists("out"));
}

TEST_F(Qp6Tool, MapPacksToListItemsAndBack) {
    std::string map;
    const char* rows[] = {"00000000000000000000", "0A-B-C-D-E-F-G-H-I-0", "0-=--------------J-0",
                          "0!       0      -K-0", "0-----------------L0", "0                  0",
                          "0 0 0 0 0 0 0 0 0 00", "0                  0", "00000000000000000000"};
    for (auto r : rows) map += std::string(r) + "\n";
    write("map.txt", map);
    EXPECT_EQ(pack_map({"map.txt", "MAP.QP6"}), 0);
    // The stored file is read as BASIC list items, where a comma ends an item, quotes delimit one
    // and leading blanks are skipped. A line must hold none of these in a harmful place, and
    // reading it as an item must give back all of it.
    for (const auto& line : read_lines("MAP.QP6")) {
        EXPECT_EQ(line.find_first_of(",\""), std::string::npos);
        EXPECT_NE(line[0], ' ');
        EXPECT_EQ(first_list_item(line), line);
    }
    EXPECT_EQ(unpack_map({"MAP.QP6", "back.txt"}), 0);
    // Rows with long runs of blanks inside them come back whole, compared byte for byte.
    EXPECT_EQ(read("back.txt"), map);
}

TEST_F(Qp6Tool, OutputsAreReplacedWholeOrWrittenThroughNeverClobbered) {
    namespace fs = std::filesystem;
    std::string map;
    for (int i = 0; i < 9; ++i) map += (i == 3 ? "!" : "0") + std::string(19, '0') + "\n";
    write("map.txt", map);
    ASSERT_EQ(pack_map({"map.txt", "MAP.QP6"}), 0);
    // Follows links, as stat does, and keeps the permission bits with setuid, setgid and sticky,
    // leaving out the file type.
    auto mode_of = [](const std::string& name) {
        struct stat st {};
        ::stat(name.c_str(), &st);
        return st.st_mode & 07777;
    };
    // A user's file with the name a fixed temporary would have is no one's
    // scratch space; the old file's mode is kept.
    write("back.txt.tmp", "mine");
    write("back.txt", "old");
    ::chmod("back.txt", 0600);
    EXPECT_EQ(unpack_map({"MAP.QP6", "back.txt"}), 0);
    EXPECT_EQ(read("back.txt"), map);
    // A file created anew would get its mode from the umask, so the old mode has to be carried
    // over on purpose.
    EXPECT_EQ(mode_of("back.txt"), 0600u);
    EXPECT_EQ(read("back.txt.tmp"), "mine");
    // Read-only (no owner write bit) is refused, for root too.
    write("ro.txt", "old");
    ::chmod("ro.txt", 0444);
    // rfind with position 0 can match at the start alone, so a result of 0 means the message
    // begins with this text.
    EXPECT_EQ(
        tool_error(unpack_map, {"MAP.QP6", "ro.txt"}).rfind("ro.txt: cannot write the file", 0),
        0u);
    EXPECT_EQ(read("ro.txt"), "old");
    // A link is written through to its target; a link to a device writes to
    // the device.
    fs::create_directory("real");
    write("real/t.txt", "old");
    // A relative target is resolved from the directory holding the link, here the scratch
    // directory itself.
    fs::create_symlink("real/t.txt", "link.txt");
    fs::create_symlink("/dev/null", "null");
    EXPECT_EQ(unpack_map({"MAP.QP6", "link.txt"}), 0);
    EXPECT_EQ(unpack_map({"MAP.QP6", "null"}), 0);
    // Renaming a new file over the name would turn the link into a plain file, so both the link
    // and the target's new content are checked.
    EXPECT_TRUE(fs::is_symlink("link.txt"));
    EXPECT_EQ(read("real/t.txt"), map);
    EXPECT_TRUE(fs::is_symlink("null"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // A pipe stays a pipe and gets the bytes.
    ASSERT_EQ(::mkfifo("pipe", 0644), 0);
    // The reading end has to be open before the command runs, or opening the pipe for writing
    // would block. O_NONBLOCK lets this open return though there is no writer yet. The map is 9 x
    // 21 = 189 bytes, which fits in the pipe's buffer, so the command can finish before anything
    // is read.
    const int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(unpack_map({"MAP.QP6", "pipe"}), 0);
    std::string piped(4096, '\0');
    const ssize_t got = ::read(reader, piped.data(), piped.size());
    ::close(reader);
    // A failed read gives -1, which must not be turned into a huge size; the text is then empty
    // and the comparison fails.
    piped.resize(got > 0 ? static_cast<size_t>(got) : 0);
    EXPECT_EQ(piped, map);
    EXPECT_TRUE(fs::is_fifo("pipe"));
    // The tool's standard output named as a file (as /dev/stdout is: a link
    // into /proc) is written through.
    fs::create_symlink("/proc/self/fd/1", "stdout");
    // A process of its own is needed: /proc/self means whichever process opens it, and the shell
    // has made descriptor 1 of the tool captured.txt.
    const std::string command =
        std::string(QP6_TEST_TOOL) + " unpack-map MAP.QP6 stdout > captured.txt";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read("captured.txt"), map);
    EXPECT_TRUE(fs::is_symlink("stdout"));
    // directory_iterator leaves out "." and "..", so any name found with a leading dot is a stray
    // file, such as a temporary one that was not removed.
    for (const auto& e : fs::directory_iterator("."))
        EXPECT_NE(e.path().filename().string()[0], '.') << "left behind: " << e.path();
}

TEST_F(Qp6Tool, StoredInputThatIsTooShortIsRefused) {
    // The second line is too short as well, but the number of lines is what must be reported.
    write("short.qp6", std::string(20, 'a') + "\r\n" + std::string(12, 'a') + "\r\n");
    EXPECT_EQ(tool_error(unpack_map, {"short.qp6", "x"}), "short.qp6: holds 2 lines; 9 are needed");
    std::string nine;
    // The short row is the fifth, index 4, in a file with the right number of lines, so the check
    // on row length is the one reached.
    for (int i = 0; i < 9; ++i) nine += std::string(i == 4 ? 19 : 20, 'a') + "\r\n";
    write("nine.qp6", nine);
    EXPECT_EQ(tool_error(unpack_map, {"nine.qp6", "x"}),
              "nine.qp6:5: a stored row has 20 characters, this one has 19");
    std::string low;
    for (int i = 0; i < 108; ++i)
        low += std::string(i == 13 ? "a\x02" : "aa") + std::string(18, 'a') + "\r\n";
    write("low.qp6", low);
    EXPECT_EQ(tool_error(unpack_levels, {"low.qp6", "x"}),
              "low.qp6:14: column 2: byte 2 is not a stored character");
}

TEST_F(Qp6Tool, PicturesThroughPngKeepEveryColour) {
    // Two pictures cover colours 0..250, 9 and 12 (line ends in the file)
    // included.
    for (int first : {0, 160}) {
        pc::Image p;
        p.width = 16;
        p.height = 20;
        // Starting at 0, the pixels run 0..250 and then 0..68; starting at 160, they run 160..250
        // and then 0..228. The same colours so fall on different places in the two pictures.
        for (int k = 0; k < 320; ++k)
            p.pixels.push_back(static_cast<std::uint8_t>((first + k) % 251));
        write("in.PIC", "\"" + common::encode_picture_line(p) + "\"\r\n");
        EXPECT_EQ(pic2png({"in.PIC", "p.png"}), 0);
        IndexedImage png = read_indexed_png("p.png");
        EXPECT_EQ(png.width, 16);
        // Pixels are compared as palette indices, so two colours that look alike still count as
        // different.
        EXPECT_EQ(png.pixels, p.pixels);
        EXPECT_EQ(png2pic({"p.png", "out.PIC"}), 0);
        // Compares whole files, so the quotes, the line end and the encoding must all match and
        // not just the pixels.
        EXPECT_EQ(read("out.PIC"), read("in.PIC"));
    }
}

// pack-pic: the named picture of a set, in the file the sprite editor saves
// (the quoted picture line and CR LF).
TEST_F(Qp6Tool, PackPicWritesTheNamedPicture) {
    write("set.txt", "palette . 0\npalette R 40\n" + sprite_block(1) + sprite_block(2, 'R'));
    EXPECT_EQ(pack_pic({"set.txt", "pic2", "TWO.PIC"}), 0);
    pc::Image red;
    red.width = 16;
    red.height = 20;
    red.pixels.assign(320, 40);
    // The expected file is built with the shared encoder, so this checks which picture is chosen
    // and how it is framed, not the encoding itself.
    EXPECT_EQ(read("TWO.PIC"), "\"" + common::encode_picture_line(red) + "\"\r\n");
    EXPECT_EQ(tool_error(pack_pic, {"set.txt", "pic3", "X.PIC"}),
              "set.txt: holds no sprite named pic3");
    // The name is looked up before the output is made, so an unknown one leaves no file.
    EXPECT_FALSE(std::filesystem::exists("X.PIC"));
}

TEST_F(Qp6Tool, PngFaults) {
    // One column too many: 17 x 20 = 340 pixels.
    IndexedImage wide{17, 20, std::vector<std::uint8_t>(340, 0)};
    write_indexed_png("wide.png", wide);
    EXPECT_EQ(tool_error(png2pic, {"wide.png", "o.PIC"}),
              "wide.png: the picture is 17 x 20; a sprite is 16 x 20");
    IndexedImage high{16, 20, std::vector<std::uint8_t>(320, 0)};
    // Column 4 of row 2 counted from 0, which the message gives as (5, 3) because it counts from
    // 1.
    high.pixels[16 * 2 + 4] = 252;
    write_indexed_png("high.png", high);
    EXPECT_EQ(tool_error(png2pic, {"high.png", "o.PIC"}),
              "high.png: pixel (5, 3) has colour 252; pictures use colours 0..250");
    write("text.png", "not a png at all");
    EXPECT_EQ(tool_error(png2pic, {"text.png", "o.PIC"}), "text.png: not a PNG file");
    // The quotes are not part of the picture, so three characters are counted.
    write("short.PIC", "\"abc\"\r\n");
    EXPECT_EQ(tool_error(pic2png, {"short.PIC", "o.png"}),
              "short.PIC:1: the picture has 320 characters, this one has 3");
}

TEST_F(Qp6Tool, SpritesPackToLinesAndSheetNumbersThem) {
    std::string text = "palette . 0\npalette R 40\n";
    // Odd sprites are all colour 0 and even ones all 40, so a picture put in a neighbouring cell
    // shows the wrong colour.
    for (int n = 1; n <= 36; ++n) text += sprite_block(n, n % 2 ? '.' : 'R');
    write("art.txt", text);
    EXPECT_EQ(pack_sprites({"art.txt", "sprites.qp6"}), 0);
    auto lines = read_lines("sprites.qp6");
    ASSERT_EQ(lines.size(), 36u);
    // A stored byte is the colour plus one here: 0 becomes 1 and 40 becomes hex 29, which is 41.
    EXPECT_EQ(lines[0], std::string(320, '\x01'));
    EXPECT_EQ(lines[1], std::string(320, '\x29'));
    EXPECT_EQ(sheet({"sprites.qp6", "sheet.png"}), 0);
    IndexedImage png = read_indexed_png("sheet.png");
    // Nine pictures of 16 x 4 = 64 pixels across and four of 20 x 4 = 80 down; the sheet must be
    // larger than that to have room for the numbers.
    EXPECT_GT(png.width, 9 * 64);
    EXPECT_GT(png.height, 4 * 80);
    // Nine to a row at four times their size, in order: the middles of
    // pictures 1, 2 and 10 (the first of the second row) by colour, and
    // every picture has a white number above it.
    auto at = [&](int x, int y) { return png.pixels[static_cast<size_t>(y * png.width + x)]; };
    // The sheet is taken as nine equal columns and four equal rows of cells, so its measured size
    // gives the cell without a fixed margin in the test.
    const int cell_w = png.width / 9, cell_h = png.height / 4;
    auto middle = [&](int n) {
        // Six pixels below the cell's centre, as the number above the picture pushes it down.
        // Number 11 gives column 10 % 9 = 1 and row 10 / 9 = 1.
        return at((n - 1) % 9 * cell_w + cell_w / 2, (n - 1) / 9 * cell_h + cell_h / 2 + 6);
    };
    EXPECT_EQ(middle(1), 0);
    EXPECT_EQ(middle(2), 40);
    EXPECT_EQ(middle(10), 40);
    EXPECT_EQ(middle(11), 0);
    for (int n = 1; n <= 36; ++n) {
        int white = 0;
        // Looks at the top 18 pixel rows of the cell. The pictures use colours 0 and 40, so colour
        // 15 found there can come from the number alone.
        for (int y = (n - 1) / 9 * cell_h; y < (n - 1) / 9 * cell_h + 18; ++y)
            for (int x = (n - 1) % 9 * cell_w; x < ((n - 1) % 9 + 1) * cell_w; ++x)
                white += at(x, y) == 15;
        EXPECT_GT(white, 10) << "number of picture " << n;
    }
}

TEST_F(Qp6Tool, IconDrawsTheFigureAtEachSizeWithAMargin) {
    std::string text = "palette . 0\npalette R 40\n";
    // Sprite 25 alone has colour 40, so any pixel of that colour in the icon shows that this
    // sprite was the one drawn.
    for (int n = 1; n <= 36; ++n) text += sprite_block(n, n == 25 ? 'R' : '.');
    write("art.txt", text);
    ASSERT_EQ(pack_sprites({"art.txt", "sprites.qp6"}), 0);
    struct Case {
        Arguments extra;
        // The heights are 20 rows enlarged 3, 9 and 24 times. Each is 15/16 of the icon's size, as
        // 60 of 64, which leaves the margin.
        int size, figure_height;
    };
    for (const Case& c :
         {Case{{}, 64, 60}, Case{{"--size", "192"}, 192, 180}, Case{{"--size", "512"}, 512, 480}}) {
        Arguments args{"sprites.qp6", "icon.png"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ASSERT_EQ(icon(args), 0) << c.size;
        IndexedImage png = read_indexed_png("icon.png");
        ASSERT_EQ(png.width, c.size);
        ASSERT_EQ(png.height, c.size);
        int rows = 0;
        // Counts the figure's colour down the middle column; the sprite is solid, so the count is
        // its height.
        for (int y = 0; y < c.size; ++y)
            rows += png.pixels[static_cast<size_t>(y * c.size + c.size / 2)] == 40;
        EXPECT_EQ(rows, c.figure_height) << c.size;
        EXPECT_EQ(png.pixels[0], 0) << c.size;
    }
    // A size that is not a number gets the same message as one out of range, with the text as
    // typed.
    EXPECT_EQ(tool_error(icon, {"sprites.qp6", "icon.png", "--size", "big"}),
              "qp6: icon: --size takes 20 to 1024 pixels, not big");
}

// Every input of every command is read with a bound: a link to /dev/zero
// gives one line naming it, never a run that eats the machine's memory.
TEST_F(Qp6Tool, EveryInputIsBounded) {
    namespace fs = std::filesystem;
    for (const char* name : {"zero", "zero.LEV", "levels.qp6", "MAP.QP6"})
        fs::create_symlink("/dev/zero", name);
    // Inputs read after a good one: the shipped files beside a link to
    // /dev/zero.
    fs::create_directory("real");
    // A good first file is needed to get as far as the second input; with a bad one the command
    // would stop before opening it.
    for (const char* name : {"levels.qp6", "sprites.qp6"})
        fs::copy_file(fs::path(QP6_TEST_GAME_DIR) / name, fs::path("real") / name);
    fs::create_symlink("/dev/zero", "real/zero");
    struct Case {
        const char* command;
        const char* file;   // the input the message names
        const char* limit;  // its bound
        int status = 1;     // qp6 check has its own for a file it cannot read
    };
    // Some commands name no path for the input at fault: "solve all" and "solve-game" find
    // levels.qp6 and MAP.QP6 in the current directory, which is why links of those names were
    // made. Standard input has the smaller bound, 1 MiB, and is called by that name in the
    // message.
    const Case cases[] = {
        {"pack-levels zero out", "zero", "64 MiB"},
        {"unpack-levels zero out", "zero", "64 MiB"},
        {"pack-map zero out", "zero", "64 MiB"},
        {"unpack-map zero out", "zero", "64 MiB"},
        {"pack-sprites zero out", "zero", "64 MiB"},
        {"sheet zero out.png", "zero", "64 MiB"},
        {"icon zero out.png", "zero", "64 MiB"},
        {"icon zero out.png --size 192", "zero", "64 MiB"},
        {"pic2png zero out.png", "zero", "64 MiB"},
        {"png2pic zero out.PIC", "zero", "64 MiB"},
        {"pack-pic zero pic1 o.PIC", "zero", "64 MiB"},
        {"solve zero.LEV", "zero.LEV", "64 MiB"},
        {"solve zero.LEV --script out", "zero.LEV", "64 MiB"},
        {"solve all", "levels.qp6", "64 MiB"},
        {"level-sheet zero out.png", "zero", "64 MiB"},
        {"level-sheet real/sprites.qp6 out.png zero.LEV", "zero.LEV", "64 MiB"},
        {"solve-game --script out", "MAP.QP6", "64 MiB"},
        {"check zero.LEV", "zero.LEV", "64 MiB", 2},
        {"link zero.LEV", "zero.LEV", "64 MiB"},
        {"unlink - out < zero", "standard input", "1 MiB"},
    };
    // Where a fault would read on without end, the run is stopped before it
    // could take the machine's memory (not under the sanitizers, which need
    // the address space).
#if defined(__SANITIZE_ADDRESS__)
    const std::string limit = "";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    const std::string limit = "";
#else
    // The shell counts in KiB, so this allows about 2 GB, far above the 64 MiB bound. It is set in
    // the shell that starts the tool and does not touch the test process.
    const std::string limit = "ulimit -v 2000000; ";
#endif
#else
    const std::string limit = "ulimit -v 2000000; ";
#endif
    // The directory that unlink is told to write to; it exists so that the input is what stops the
    // command.
    fs::create_directory("out");
    auto check = [&](const std::string& dir, const Case& c) {
        // The tool is started after the change of directory, so its path must not be a relative
        // one. err.txt lands in that directory as well and is read from there.
        const std::string run =
            limit + "cd " + dir + " && " + QP6_TEST_TOOL + " " + c.command + " 2>err.txt";
        const int status = std::system(run.c_str());
        // The run must end by itself; one stopped by a signal fails here even if it had printed
        // the right line.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << c.command;
        const std::string err = read(dir + "/err.txt");
        const std::string command = c.command;
        const std::string subcommand = command.substr(0, command.find(' '));
        // Equality and not a search: a second message or a warning before this one would fail the
        // case.
        EXPECT_EQ(err,
                  "qp6 " + subcommand + ": " + c.file + ": larger than " + c.limit + "; not read\n")
            << c.command;
    };
    for (const Case& c : cases) check(".", c);
    // The real directory has a good levels.qp6, so the command gets past it to the names file,
    // which is the endless one.
    check("real", {"solve all --names zero", "zero", "64 MiB"});
}

}  // namespace
}  // namespace qp6tool
