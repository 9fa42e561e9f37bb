// DOS files: case-blind names, CR LF lines, whole-line and list-item reading,
// the error numbers of every failure, atomic writes, listings, directories,
// drives and outside commands.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "tests/pc/pc_fixture.h"

namespace {

using pctest::mode_of;
using pctest::names_in;
using pctest::run_program;
namespace fs = std::filesystem;

// Exercises the emulated PC's file, directory, drive and shell calls against real files. A test
// puts files in the current directory, runs a lambda through `run_program`, then compares the
// recorded error numbers and what is left on disk. A failed call in these lambdas is recorded and
// the lambda goes on, so one run can collect several errors. The tests list whole directories and
// expect exact contents, so they need a directory that starts empty. `Shell` builds on the same
// fixture and adds a program beside the test binary.
class Files : public pctest::InScratchDir {};

// Writes the bytes as they are, then reads `count` items in one run. The stream is a temporary, so
// the file is flushed and closed before the program opens it.
std::vector<std::string> items_of(const std::string& bytes, int count) {
    std::vector<std::string> items;
    std::ofstream("ITEMS.TXT", std::ios::binary) << bytes;
    run_program([&] {
        pc::open(1, "ITEMS.TXT", pc::OpenMode::input);
        for (int i = 0; i < count; ++i) {
            // Set afresh for each read, so "(kept)" in the result means that this read failed and
            // left the string alone, not that it repeated the item before.
            std::string item = "(kept)";
            pc::read_file_item(1, item);
            items.push_back(item);
        }
        pc::close(1);
    });
    return items;
}

TEST_F(Files, ListItems) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> items;
    };
    // Each row asks for as many items as it expects, so the two rows with "(kept)" read once past
    // the end. In `"q"zz,r` the closing quote ends the first item, zz is thrown away with the
    // comma, and r comes next. The Ctrl-Z literal is in two pieces because \x1ab would be taken as
    // one longer hex escape.
    const Case cases[] = {
        {"comma and line end", "2,1\r\n", {"2", "1"}},
        {"one per line", "2\r\n1\r\n", {"2", "1"}},
        {"leading blanks skipped", "   a ,  b\r\n", {"a", "b"}},
        {"quoted runs over commas", "\"a, b\",c\r\n", {"a, b", "c"}},
        {"quoted keeps leading blanks", "\"  x\"\r\n", {"  x"}},
        {"quoted runs across line ends",
         std::string("\"a\nb\rc\r\nd\"\r\nnext\r\n"),
         {"a\nb\rc\r\nd", "next"}},
        {"after a quote, up to the comma is dropped", "\"q\"zz,r\r\n", {"q", "r"}},
        {"empty line is an empty item", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"unix line ends", "a\nb\n", {"a", "b"}},
        {"past the end keeps the old value", "a\r\n", {"a", "(kept)"}},
        {"ctrl-z ends the file",
         "a\r\n\x1a"
         "b\r\n",
         {"a", "(kept)"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(items_of(c.bytes, static_cast<int>(c.items.size())), c.items) << c.name;
}

// A line ends at CR LF or at the end of the file. A CR alone is part of the line, so
// "second\rhalf" stays whole, and "last" counts as a line without any line end.
TEST_F(Files, WholeLinesKeepBlanksCommasAndQuotes) {
    write("LINES.TXT", std::string(" a, \"b\"\r\nsecond\rhalf\r\nlast"));
    std::vector<std::string> lines;
    std::vector<bool> at_end;
    auto out = run_program([&] {
        pc::open(3, "lines.txt", pc::OpenMode::input);
        std::string l;
        while (!pc::eof(3)) {
            pc::read_file_line(3, l);
            lines.push_back(l);
        }
        // The loop stopped on `eof`, so this read is one too many: it must return false, raise 62
        // and leave "last" in the string.
        EXPECT_FALSE(pc::read_file_line(3, l));
        EXPECT_EQ(l, "last");
    });
    EXPECT_EQ(lines, (std::vector<std::string>{" a, \"b\"", "second\rhalf", "last"}));
    EXPECT_EQ(out.errors, (std::vector<int>{62}));
}

TEST_F(Files, NumbersSkipBlanksAndLineEndsAndEndAtABlankCommaOrLineEnd) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<double> numbers;  // -1: the read failed (error 62)
    };
    // Numbers treat blank lines unlike list items do: a blank line is skipped here, while for
    // items it is an empty item. Text that does not start a number gives 0 and is dropped up to
    // the comma, so "x7,5" reads 0 and then 5, and "3abc,4" reads 3 and then 4.
    const Case cases[] = {
        {"comma", "2,1\r\n", {2, 1}},
        {"lines", "2\r\n1\r\n", {2, 1}},
        {"blank between", "2 1\r\n", {2, 1}},
        {"blank lines skipped", "\r\n 2\r\n\r\n\r\n  1 \r\n", {2, 1}},
        {"not a number reads 0", "x7,5\r\n", {0, 5}},
        {"number then junk", "3abc,4\r\n", {3, 4}},
        {"fewer than asked", "2\r\n\r\n", {2, -1}},
        {"quoted", "\"6\",-2.5e1\r\n", {6, -25}},
    };
    for (const auto& c : cases) {
        write("QUILPAP6.CFG", c.bytes);
        std::vector<double> got;
        run_program([&] {
            pc::open(1, "quilpap6.cfg", pc::OpenMode::input);
            for (size_t i = 0; i < c.numbers.size(); ++i) {
                // No row expects -1 from the file itself, so finding it afterwards shows that the
                // read failed and did not touch the variable.
                double v = -1;
                pc::read_file_number(1, v);
                got.push_back(v);
            }
        });
        EXPECT_EQ(got, c.numbers) << c.name;
    }
}

TEST_F(Files, NamesMatchWithoutRegardToCase) {
    write("quilpap6.cfg", "1\r\n");
    fs::create_directory("Levels");
    write("Levels/Tree.Pic", "x\r\n");
    run_program([] {
        std::string l;
        EXPECT_TRUE(pc::open(1, "QUILPAP6.CFG", pc::OpenMode::input));
        EXPECT_TRUE(pc::read_file_line(1, l));
        EXPECT_EQ(l, "1");
        pc::close(1);
        EXPECT_TRUE(pc::open(2, "LEVELS\\TREE.PIC", pc::OpenMode::input));
        pc::close(2);
        // The drive letter C: and forward slashes are accepted as well, and reach the same file as
        // the backslash form above.
        EXPECT_TRUE(pc::open(2, "c:levels/tree.pic", pc::OpenMode::input));
        pc::close(2);
        // Creating under another case replaces the file that is there.
        EXPECT_TRUE(pc::open(3, "QuilPap6.Cfg", pc::OpenMode::output));
        pc::write_file(3, "2");
        // The `false` leaves off the line end, so the append further down continues this line: "2"
        // CR LF, then "1", then ",0" CR LF gives "2\r\n1,0\r\n".
        pc::write_file(3, "1", false);
        pc::close(3);
        EXPECT_TRUE(pc::open(3, "QUILPAP6.CFG", pc::OpenMode::append));
        pc::write_file(3, ",0");
        pc::close(3);
    });
    EXPECT_EQ(read("quilpap6.cfg"), "2\r\n1,0\r\n");
    // With a file system that tells case apart, a second file under the new spelling would show
    // here. The old spelling has to survive being opened for output.
    EXPECT_FALSE(fs::exists("QuilPap6.Cfg"));
}

TEST_F(Files, FailuresGiveTheirErrorNumbers) {
    write("READONLY.TXT", "x");
    ::chmod("READONLY.TXT", 0444);
    fs::create_directory("SUB");
    struct Case {
        const char* what;
        std::function<void()> op;
        int error;
    };
    // Every row runs in a program of its own, so file numbers opened by one row are free again for
    // the next. A missing directory gives 76 even when reading, and only a missing file in a
    // directory that exists gives 53.
    const Case cases[] = {
        {"missing file", [] { pc::open(1, "NOPE.TXT", pc::OpenMode::input); }, 53},
        {"missing directory", [] { pc::open(1, "NODIR\\A.TXT", pc::OpenMode::output); }, 76},
        {"missing directory for reading", [] { pc::open(1, "NODIR\\A.TXT", pc::OpenMode::input); },
         76},
        {"bad name", [] { pc::open(1, "A*B", pc::OpenMode::output); }, 64},
        {"empty name", [] { pc::open(1, "", pc::OpenMode::input); }, 64},
        {"control character", [] { pc::open(1, std::string("A\x01"), pc::OpenMode::output); }, 64},
        {"directory as file", [] { pc::open(1, "SUB", pc::OpenMode::input); }, 75},
        {"a device is not a text file", [] { pc::open(1, "\\dev\\zero", pc::OpenMode::input); },
         75},
        {"other drive", [] { pc::open(1, "A:FILE.TXT", pc::OpenMode::input); }, 71},
        {"file number 0", [] { pc::open(0, "READONLY.TXT", pc::OpenMode::input); }, 52},
        {"file number 16", [] { pc::open(16, "READONLY.TXT", pc::OpenMode::input); }, 52},
        {"read unopened",
         [] {
             std::string s;
             pc::read_file_line(4, s);
         },
         52},
        {"item unopened",
         [] {
             std::string s;
             pc::read_file_item(4, s);
         },
         52},
        {"eof unopened", [] { pc::eof(4); }, 52},
        {"write unopened", [] { pc::write_file(4, "x"); }, 52},
        {"read past end",
         [] {
             std::string s;
             pc::open(1, "READONLY.TXT", pc::OpenMode::input);
             // The file holds just "x" with no line end. This read takes it and succeeds, and the
             // second one raises 62.
             pc::read_file_line(1, s);
             pc::read_file_line(1, s);
         },
         62},
        {"no such directory", [] { pc::change_directory("NOWHERE"); }, 76},
        {"listing matches nothing", [] { pc::files("*.LEV"); }, 53},
        {"drive without a disk", [] { pc::change_drive('A'); }, 71},
        {"not a drive letter", [] { pc::change_drive('1'); }, 5},
    };
    for (const auto& c : cases) {
        auto out = run_program(c.op);
        // An assertion and not an expectation, because `back()` on an empty vector is undefined.
        // It leaves the test at the first row that raises nothing.
        ASSERT_FALSE(out.errors.empty()) << c.what;
        EXPECT_EQ(out.errors.back(), c.error) << c.what;
    }
    // No owner write bit is DOS's read-only attribute: refused to everyone,
    // root included.
    for (auto mode : {pc::OpenMode::output, pc::OpenMode::append}) {
        auto out = run_program([&] { pc::open(1, "READONLY.TXT", mode); });
        EXPECT_EQ(out.errors, (std::vector<int>{70}));
    }
    // Opening for output would have emptied the file, so the old content shows that the refusal
    // came before any truncation.
    EXPECT_EQ(read("READONLY.TXT"), "x");
}

TEST_F(Files, NamesWithOddCharactersAreCreatedOrRefusedNeverMisread) {
    struct Case {
        std::string name;
        int error;  // 0: created and read back
    };
    // Blanks, bytes above 127, several dots and a leading dash are ordinary in a name. The name of
    // 300 characters is refused as a bad name, not cut short. "NODIR\\" has an acceptable
    // spelling, so the missing directory is what gets reported.
    const Case cases[] = {
        {"MY LEVEL.LEV", 0},
        {"\xe9t\xe9.lev", 0},
        {"a.b.c", 0},
        {"-dash", 0},
        {std::string(300, 'x'), 64},
        {"NODIR\\", 76},
        {"A?.LEV", 64},
        {"<x>", 64},
        {"x|y", 64},
        {"\"q\"", 64},
        {std::string("a\tb"), 64},
    };
    for (const auto& c : cases) {
        // Stays "(none)" unless the file is found again under the same name, so "ok" below proves
        // both the writing and the reading.
        std::string back = "(none)";
        auto out = run_program([&] {
            if (pc::open(1, c.name, pc::OpenMode::output)) {
                pc::write_file(1, "ok");
                pc::close(1);
            }
            if (pc::open(2, c.name, pc::OpenMode::input)) {
                pc::read_file_line(2, back);
                pc::close(2);
            }
        });
        if (c.error == 0) {
            EXPECT_TRUE(out.errors.empty()) << c.name;
            EXPECT_EQ(back, "ok") << c.name;
        } else {
            ASSERT_FALSE(out.errors.empty()) << c.name;
            // The first error belongs to the open for output. A refused name is tried again for
            // input, and what that adds is not looked at.
            EXPECT_EQ(out.errors.front(), c.error) << c.name;
        }
    }
}

TEST_F(Files, ANumberTooLargeIsOverflow) {
    write("BIG.CFG", "1e999,5\r\n");
    double a = -1, b = -1;
    auto out = run_program([&] {
        pc::open(1, "BIG.CFG", pc::OpenMode::input);
        // 1e999 is beyond the largest double, about 1.8e308, so this raises 6. The text is still
        // used up: the next read gets the 5 after the comma and not the same number again.
        pc::read_file_number(1, a);
        pc::read_file_number(1, b);
    });
    EXPECT_EQ(out.errors, (std::vector<int>{6}));
    EXPECT_EQ(a, -1);  // left as it was
    EXPECT_EQ(b, 5);
}

TEST_F(Files, AFailedOpenLeavesTheNumberFreeAndAnOpenNumberCannotBeReused) {
    write("A.TXT", "a\r\n");
    auto out = run_program([] {
        EXPECT_FALSE(pc::open(1, "MISSING", pc::OpenMode::input));
        EXPECT_TRUE(pc::open(1, "A.TXT", pc::OpenMode::input));
        // Number 1 is in use now, which gives 55. The refusal must not disturb the file already
        // open, so its first line can still be read below.
        EXPECT_FALSE(pc::open(1, "A.TXT", pc::OpenMode::input));
        std::string l;
        EXPECT_TRUE(pc::read_file_line(1, l));
        EXPECT_EQ(l, "a");
        pc::close(1);
        pc::close(1);  // closing twice does nothing
    });
    EXPECT_EQ(out.errors, (std::vector<int>{53, 55}));
}

TEST_F(Files, UnreadableAndBinaryFilesNeverCrash) {
    std::string binary;
    // 37 is odd, so the products run through all 256 byte values before repeating, and 4096 bytes
    // hold each value 16 times. Quotes, commas, CR, LF and Ctrl-Z thus all turn up between
    // arbitrary bytes.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) & 255);
    write("BIN.DAT", binary);
    run_program([] {
        pc::open(1, "BIN.DAT", pc::OpenMode::input);
        std::string s;
        double d;
        // The three kinds of read take turns on one file. The limit ends the loop even if a read
        // stops moving forward; 5000 is more than the 4096 bytes, enough when each read takes at
        // least one. Nothing is compared: the test passes by getting through.
        for (int i = 0; i < 5000 && !pc::eof(1); ++i) {
            if (i % 3 == 0) pc::read_file_line(1, s);
            if (i % 3 == 1) pc::read_file_item(1, s);
            if (i % 3 == 2) pc::read_file_number(1, d);
        }
        pc::close(1);
    });
}

TEST_F(Files, AtomicWriteReplacesWholeOrLeavesTheOldFile) {
    write("level.lev", "old\r\n");
    auto out = run_program([] {
        EXPECT_TRUE(pc::write_file_atomic("LEVEL.LEV", {"row1", "row2"}));
        EXPECT_FALSE(pc::write_file_atomic("NODIR\\X.LEV", {"a"}));
    });
    // Each string of the list becomes a line with CR LF. The file keeps its old spelling,
    // level.lev, although it was saved as LEVEL.LEV.
    EXPECT_EQ(read("level.lev"), "row1\r\nrow2\r\n");
    EXPECT_EQ(out.errors, (std::vector<int>{76}));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(".")) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, (std::vector<std::string>{"level.lev"}));  // no temporary left behind
}

TEST_F(Files, AtomicWriteKeepsTheModeAndRefusesAReadOnlyFile) {
    write("private.lev", "old\r\n");
    ::chmod("private.lev", 0600);
    write("group.lev", "old\r\n");
    ::chmod("group.lev", 0640);
    write("locked.lev", "old\r\n");
    ::chmod("locked.lev", 0444);
    auto out = run_program([] {
        EXPECT_TRUE(pc::write_file_atomic("PRIVATE.LEV", {"new"}));
        EXPECT_TRUE(pc::write_file_atomic("group.lev", {"new"}));
        EXPECT_FALSE(pc::write_file_atomic("LOCKED.LEV", {"new"}));
        EXPECT_TRUE(pc::write_file_atomic("fresh.lev", {"new"}));
    });
    EXPECT_EQ(out.errors, (std::vector<int>{70}));
    EXPECT_EQ(read("private.lev"), "new\r\n");
    EXPECT_EQ(mode_of("private.lev"), 0600u);
    EXPECT_EQ(mode_of("group.lev"), 0640u);
    EXPECT_EQ(read("locked.lev"), "old\r\n");
    EXPECT_EQ(mode_of("locked.lev"), 0444u);
    // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
    // of 022 the new file is expected to have mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(mode_of("fresh.lev"), 0666u & ~mask) << "a new file gets the usual mode";
    EXPECT_EQ(names_in("."),
              (std::vector<std::string>{"fresh.lev", "group.lev", "locked.lev", "private.lev"}));
}

TEST_F(Files, KillRemovesAFileCaseBlindAndRefusesWhatIsNoWritableFile) {
    write("gone.sav", "x");
    write("locked.sav", "x");
    ::chmod("locked.sav", 0444);
    fs::create_directory("SUB.SAV");
    struct Case {
        const char* what;
        const char* name;
        int error;  // 0: removed
    } const cases[] = {
        {"another case", "GONE.SAV", 0},     {"no such file", "NOPE.SAV", 53},
        {"read-only", "LOCKED.SAV", 70},     {"a directory", "SUB.SAV", 75},
        {"another drive", "A:GONE.SAV", 71}, {"no name", "", 64},
    };
    // The rows share one directory and run in order, so gone.sav is already removed when the later
    // rows are tried.
    for (const Case& c : cases) {
        bool done = false;
        const auto out = run_program([&] { done = pc::kill_file(c.name); });
        EXPECT_EQ(done, c.error == 0) << c.what;
        // Compares the whole list: a removal must raise nothing, and a refusal exactly one error.
        EXPECT_EQ(out.errors, c.error ? std::vector<int>{c.error} : std::vector<int>{}) << c.what;
    }
    EXPECT_EQ(names_in("."), (std::vector<std::string>{"SUB.SAV", "locked.sav"}));
}

TEST_F(Files, AtomicWriteSavesThroughALinkAndTakesTheLongestNames) {
    fs::create_directory("store");
    write("store/real.lev", "old\r\n");
    ::chmod("store/real.lev", 0600);
    fs::create_symlink("store/real.lev", "link.lev");
    // The target does not exist yet. Saving has to create store/later.lev and leave the link
    // itself in place.
    fs::create_symlink("store/later.lev", "dangling.lev");
    const std::string longest = std::string(251, 'n') + ".LEV";  // 255, as long as a name can be
    // One character more, 252 + 4 = 256, and the name is refused with 64. The 255 above must still
    // work, so a temporary file cannot simply be named by adding to the target's name.
    const std::string too_long = std::string(252, 'n') + ".LEV";
    auto out = run_program([&] {
        EXPECT_TRUE(pc::write_file_atomic("LINK.LEV", {"through"}));
        EXPECT_TRUE(pc::write_file_atomic("dangling.lev", {"made"}));
        EXPECT_TRUE(pc::write_file_atomic(longest, {"long"}));
        EXPECT_FALSE(pc::write_file_atomic(too_long, {"long"}));
    });
    EXPECT_EQ(out.errors, (std::vector<int>{64}));
    // Replacing the directory entry would turn the link into a plain file and leave "old" in the
    // store, so the link, the target's content and its mode are all checked.
    EXPECT_TRUE(fs::is_symlink("link.lev"));
    EXPECT_EQ(read("store/real.lev"), "through\r\n");
    EXPECT_EQ(mode_of("store/real.lev"), 0600u);
    EXPECT_TRUE(fs::is_symlink("dangling.lev"));
    EXPECT_EQ(read("store/later.lev"), "made\r\n");
    EXPECT_EQ(read(longest), "long\r\n");
    EXPECT_EQ(names_in("."),
              (std::vector<std::string>{"dangling.lev", "link.lev", longest, "store"}));
    std::vector<std::string> stored;
    for (const auto& e : fs::directory_iterator("store"))
        stored.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order, so they are sorted before comparing.
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (std::vector<std::string>{"later.lev", "real.lev"}));
}

TEST_F(Files, AHangUpEndsTheProgramOnlyAfterTheFileIsWritten) {
    write("old.lev", "old\r\n");
    bool after = false;
    auto out = run_program([&] {
        pc::open(1, "NEW.TXT", pc::OpenMode::output);
        pc::write_file(1, "first");
        ::raise(SIGHUP);  // the terminal closes in the middle of the save
        // The hang-up is already pending, but file 1 is still open, so this line must reach the
        // disk too.
        pc::write_file(1, "second");
        pc::close(1);
        // File 1 is closed by now, so the run ends here at the latest: "never" is not saved and
        // `after` stays false. The status is still 0.
        pc::write_file_atomic("OLD.LEV", {"never"});
        after = true;
    });
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(read("NEW.TXT"), "first\r\nsecond\r\n");
    EXPECT_EQ(read("old.lev"), "old\r\n") << "no save starts after the hang-up";
    EXPECT_FALSE(after);
}

TEST_F(Files, NamesThatNameNoFileOrLeaveTheDirectory) {
    struct Case {
        std::string name;
        bool no_file;
        bool here;
    };
    // The two answers are separate: "..." names no file yet counts as here, and "../x.pic" names a
    // file that is elsewhere. Leading dots alone decide nothing, as ".x" and "..x.PIC" are plain
    // names. C: is the drive in use and changes nothing, while A: is never here.
    const Case cases[] = {
        {"", true, false},
        {".", true, false},
        {"...", true, true},
        {"C:", true, false},
        {"LEVELS\\", true, false},
        {"a:", true, false},
        {"TREE", false, true},
        {"c:TREE.PIC", false, true},
        {".x", false, true},
        {"..x.PIC", false, true},
        {"../x.pic", false, false},
        {"..\\x.pic", false, false},
        {"/etc/passwd", false, false},
        {"C:\\etc\\passwd", false, false},
        {"A:TREE.PIC", false, false},
        {"..", true, false},
    };
    run_program([&] {
        for (const auto& c : cases) {
            EXPECT_EQ(pc::names_no_file(c.name), c.no_file) << c.name;
            EXPECT_EQ(pc::in_current_directory(c.name), c.here) << c.name;
        }
    });
}

TEST_F(Files, ShippedFilesAreFoundInTheCurrentDirectoryFirst) {
    write("local.dat", "here\r\n");
    auto out = run_program([] {
        std::string l;
        EXPECT_TRUE(pc::open_shipped(1, "LOCAL.DAT"));
        pc::read_file_line(1, l);
        EXPECT_EQ(l, "here");
        pc::close(1);
        EXPECT_FALSE(pc::open_shipped(1, "NOT-SHIPPED.DAT"));
    });
    EXPECT_EQ(out.errors, (std::vector<int>{53}));
}

TEST_F(Files, MatchingNamesAndSubdirectories) {
    for (const char* n : {"b.lev", "A.LEV", "c.Lev", "d.pic", "e.lev.bak", ".hidden.lev"})
        write(n, "x");
    fs::create_directory("Zeta");
    fs::create_directory("alpha");
    run_program([] {
        // The pattern covers the whole name in any case, so e.lev.bak is left out, and so is the
        // hidden file although it ends in .lev.
        EXPECT_EQ(pc::matching_files("*.LEV"),
                  (std::vector<std::string>{"A.LEV", "b.lev", "c.Lev"}));
        EXPECT_EQ(pc::matching_files("?.pic"), (std::vector<std::string>{"d.pic"}));
        EXPECT_EQ(pc::matching_files("*.TXT"), (std::vector<std::string>{}));
        // The parent comes first, then the names sorted without regard to case; by byte value Zeta
        // would come before alpha.
        EXPECT_EQ(pc::subdirectories(), (std::vector<std::string>{"..", "alpha", "Zeta"}));
    });
}

TEST_F(Files, ListingShowsTheDirectoryTheNamesAndTheFreeSpace) {
    for (const char* n : {"one.lev", "TWO.LEV", "three.lev", "four.lev", "five.lev"}) write(n, "x");
    run_program([] {
        pc::files("*.LEV");
        auto row = [](int r) {
            std::string s;
            for (int c = 1; c <= 80; ++c) s += static_cast<char>(pc::text_cell(r, c).code);
            // For a row of blanks the search gives npos, and npos + 1 wraps to 0, so the result is
            // an empty string.
            return s.substr(0, s.find_last_not_of(' ') + 1);
        };
        EXPECT_EQ(row(1), pc::current_directory());
        // An entry takes 18 columns: the name filled up to 8, the extension with its dot in 4, and
        // 6 blanks. Four make a row, so the fifth name goes to row 3. Names are shown in capitals
        // and sorted.
        EXPECT_EQ(row(2), "FIVE    .LEV      FOUR    .LEV      ONE     .LEV      THREE   .LEV");
        EXPECT_EQ(row(3), "TWO     .LEV");
        EXPECT_NE(row(4).find(" Bytes free"), std::string::npos);
        EXPECT_EQ(row(4)[0], ' ');
    });
}

TEST_F(Files, ChangeDirectoryCaseBlindAndDotDot) {
    fs::create_directories("Games/Qp6");
    // Taken before the run, because `change_directory` moves the real current directory of the
    // test process. The two steps up below bring it back.
    const std::string here = fs::current_path().string();
    run_program([&] {
        pc::change_directory("GAMES\\QP6");
        EXPECT_EQ(fs::current_path(), fs::path(here) / "Games" / "Qp6");
        // The expected DOS form of the real path: C: in front, each slash turned into a backslash,
        // and all in capitals, whatever the spelling on disk.
        std::string want = "C:" + here + "\\GAMES\\QP6";
        for (char& c : want) {
            if (c == '/') c = '\\';
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(pc::current_directory(), want);
        pc::change_directory("..");
        pc::change_directory("..");
        EXPECT_EQ(fs::current_path(), fs::path(here));
        pc::change_drive('c');  // the one drive: stays where it is
        EXPECT_EQ(fs::current_path(), fs::path(here));
    });
}

// An outside program beside the running executable (the test binary), under
// a name of this run; removed again at the end of the test.
class Shell : public Files {
  protected:
    void SetUp() override {
        Files::SetUp();
        // The process number keeps test runs at the same time from overwriting or removing each
        // other's program.
        name_ = "qp6-shelltest-" + std::to_string(::getpid());
        beside_ = fs::read_symlink("/proc/self/exe").parent_path() / name_;
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a test that failed before placing the
        // program still gets to the base clean-up.
        fs::remove(beside_, ec);
        Files::TearDown();
    }
    void place_beside(const std::string& script) {
        // The stream closes at the end of this statement. Linux refuses to execute a file that is
        // still open for writing.
        std::ofstream(beside_, std::ios::binary) << script;
        fs::permissions(beside_,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }
    std::string upper_name() const {
        std::string n = name_;
        for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return n;
    }
    std::string name_;
    fs::path beside_;
};

TEST_F(Shell, RunsWhatShipsBesideUsNeverWhatLiesInTheCurrentDirectory) {
    // The quoted text holds real CR and LF characters and `echo` adds the last LF, so the file
    // becomes "2\r\n1\r\n".
    place_beside("#!/bin/sh\necho \"2\r\n1\r\" > QUILPAP6.CFG\n");
    // A decoy of the same name and one called setup where the levels lie.
    write(name_, "#!/bin/sh\necho decoy > decoy.txt\n");
    write("setup", "#!/bin/sh\necho decoy > decoy.txt\n");
    ::chmod(name_.c_str(), 0755);
    ::chmod("setup", 0755);
    int bad = 0;
    auto out = run_program([&] {
        // Of the five calls only the next one names something that can be run. The other four each
        // print the message counted below, which is 24 characters long, hence the 24 columns
        // compared.
        pc::shell("NOSUCHPROGRAM");
        pc::shell(upper_name());
        pc::shell("echo hi > x");  // never through a command interpreter
        pc::shell("../setup");
        pc::shell("./setup");
        for (int r = 1; r <= 25; ++r) {
            std::string row;
            for (int c = 1; c <= 24; ++c) row += static_cast<char>(pc::text_cell(r, c).code);
            bad += row == "Bad command or file name";
        }
    });
    EXPECT_EQ(bad, 4);
    EXPECT_FALSE(fs::exists("x"));
    // Either decoy would have created this file, so its absence shows that neither was started,
    // whether by its bare name or by a path.
    EXPECT_FALSE(fs::exists("decoy.txt"));
    EXPECT_EQ(read("QUILPAP6.CFG"), "2\r\n1\r\n");
    std::vector<std::string> shells;
    // Cuts off the first word of a trace line, up to the first blank. The refused commands are
    // traced too, as they were typed.
    for (const auto& l : out.trace)
        if (l.find(" shell ") != std::string::npos) shells.push_back(l.substr(l.find(' ') + 1));
    EXPECT_EQ(shells,
              (std::vector<std::string>{"shell NOSUCHPROGRAM", "shell " + upper_name(),
                                        "shell echo hi > x", "shell ../setup", "shell ./setup"}));
}

TEST_F(Shell, HandsTheChildItsOwnScriptAndNotOurTrace) {
    // The child writes down what it sees of the two variables. An unset variable and an empty one
    // both expand to nothing, so the test accepts either for the trace.
    place_beside("#!/bin/sh\necho \"script=$QP6_SCRIPT trace=$QP6_TRACE\" > seen.txt\n");
    run_program([&] { pc::shell(upper_name()); },
                pctest::Given{"", {{"QP6_SHELL_SCRIPT", "child.txt"}}});
    EXPECT_EQ(read("seen.txt"), "script=child.txt trace=\n");
}

}  // namespace
