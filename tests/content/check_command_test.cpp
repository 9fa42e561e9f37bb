// qp6 check end to end: the verdict a level maker reads on a level of their
// own, its exit status, and what it says of files it cannot read and of
// levels too large to search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness_run.h"

namespace {

// A walled room: row 8 as given on a brick floor, with an optional hole in
// the floor at column `hole`, then the user-art names.
// Row 2 may hold a cell of user art.
std::string room(const std::string& row8, int hole = 0, const std::string& names = "",
                 const std::string& row2 = "#" + std::string(18, ' ') + "#") {
    // The size check is an EXPECT, so a row of the wrong length is reported and the level is still
    // built. Columns count from 1 as in the verdicts, so character 0 of the row is column 1.
    EXPECT_EQ(row8.size(), 20u) << row8;
    std::string floor(20, '#');
    // 0 keeps the floor whole. A hole of 2 blanks index 1 of row 9, which opens a pit right under
    // cell (2, 8).
    if (hole) floor[static_cast<size_t>(hole - 1)] = ' ';
    std::string text = std::string(20, '#') + "\r\n" + row2 + "\r\n";
    // Five blank rows between row 2 and row 8 bring the level to nine rows. The names follow as a
    // tenth line, which is written even when there are none.
    for (int y = 3; y <= 7; ++y) text += "#" + std::string(18, ' ') + "#\r\n";
    return text + row8 + "\r\n" + floor + "\r\n" + names + "\r\n";
}

// Runs the qp6 program with the given files and hands back its exit status and both output
// streams. The word "check" goes in ahead of args, so an empty args runs a bare "qp6 check".
qp6test::HarnessResult check(const std::map<std::string, std::string>& files,
                             const std::vector<std::string>& args) {
    qp6test::HarnessRun run;
    run.program = qp6test::program_path("qp6");
    run.args = {"check"};
    run.args.insert(run.args.end(), args.begin(), args.end());
    run.files = files;
    return qp6test::run_headless(run);
}

// Splits at '\n' alone, so a '\r' would stay at the end of its line. Last text without a newline
// still counts as a line, and empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Status 0 goes with a solvable level and 1 with one that cannot be completed; either way the
// verdict is read from standard output.
TEST(CheckCommand, GivesTheVerdictOnOneScreenWithItsExitStatus) {
    struct Case {
        const char* what;
        std::string level;
        int status;
        std::vector<std::string> says;  // lines (or parts of lines) in order
    };
    // The numbers follow from the drawn rows. With "m" in column 2 and "e" in column 19 the walk
    // is 19 - 2 = 17 steps; with "m" in column 4 it is 15. Moving a character in a row means
    // working out the expected cells and steps again.
    const Case cases[] = {
        {"solvable; the picture it names is not there and plays no part",
         room("#m   %            e#", 0, "GONE.PIC", "#    \xc8             #"),
         0,
         {"L.LEV: solvable in 17 steps", "start (2, 8), exit (19, 8), 1 disk",
          "every disk and the exit can be reached",
          "risky cells, where one key strands the figure for good: 0", "states explored"}},
        {"solvable, with a pit one key away",
         room("#  m   %          e#", 2),
         0,
         {"L.LEV: solvable in 15 steps",
          "risky cells, where one key strands the figure for good: 1",
          "(3, 8): Left leads to (2, 8)"}},
        {"a wall before a disk and the exit",
         room("#m   %   #%#      e#"),
         1,
         {"L.LEV: cannot be completed", "start (2, 8), exit (19, 8), 2 disks",
          "disks the figure can never reach: (11, 8)", "the exit can never be reached"}},
        {"the exit in reach, a disk walled in",
         room("#m  %    e  #%#    #"),
         1,
         {"L.LEV: cannot be completed", "disks the figure can never reach: (14, 8)",
          "the exit can be reached, but not with every disk collected"}},
        {"no start point",
         room("#    %            e#"),
         1,
         {"L.LEV: cannot be completed", "no start point (\"m\")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qp6test::HarnessResult r = check({{"L.LEV", c.level}}, {"L.LEV"});
        EXPECT_EQ(r.exit_status, c.status) << r.stdout_text << r.stderr_text;
        const std::vector<std::string> lines = lines_of(r.stdout_text);
        EXPECT_LE(lines.size(), 24u) << "one screenful";
        // The position carries over from one expected text to the next, which is what enforces
        // their order. It stays on the matching line, so two texts may be found in the same line.
        // Once a text is missing, the position is at the end and each later text of that case
        // fails too.
        size_t at = 0;
        for (const std::string& said : c.says) {
            while (at < lines.size() && lines[at].find(said) == std::string::npos) ++at;
            EXPECT_LT(at, lines.size()) << "\"" << said << "\" missing or out of order in\n"
                                        << r.stdout_text;
        }
    }
}

TEST(CheckCommand, AFileItCannotReadOrAWrongCommandLineIsStatusTwo) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string says;  // on standard error
    };
    // Both files are there for every case. L.LEV is a full level, so the cases that name it twice
    // or with a bad limit fail on the command line and not on the file.
    const std::map<std::string, std::string> files = {
        {"SHORT.LEV", "####################\r\n#m   e             #\r\n"},
        {"L.LEV", room("#m                e#")},
    };
    const Case cases[] = {
        {"no such file", {"GONE.LEV"}, "GONE.LEV"},
        {"fewer than nine rows", {"SHORT.LEV"}, "SHORT.LEV: 2 lines"},
        {"a directory", {"."}, "."},
        {"no level named", {}, "usage: qp6 check"},
        {"two levels", {"L.LEV", "L.LEV"}, "usage: qp6 check"},
        {"a limit that is no number", {"L.LEV", "--limit", "many"}, "usage: qp6 check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qp6test::HarnessResult r = check(files, c.args);
        EXPECT_EQ(r.exit_status, 2) << r.stdout_text << r.stderr_text;
        EXPECT_NE(r.stderr_text.find(c.says), std::string::npos) << r.stderr_text;
        EXPECT_EQ(r.stdout_text, "") << "no verdict on a level it did not read";
    }
}

TEST(CheckCommand, ALevelBeyondTheStateLimitHasNoVerdict) {
    // The walk to the exit alone passes more than five states; with the
    // default limit the same level is solved.
    const std::map<std::string, std::string> files = {{"L.LEV", room("#m      %         e#")}};
    const qp6test::HarnessResult limited = check(files, {"L.LEV", "--limit", "5"});
    // Status 3 keeps "not decided" apart from 1, which would claim the level cannot be completed.
    EXPECT_EQ(limited.exit_status, 3) << limited.stdout_text << limited.stderr_text;
    EXPECT_NE(limited.stdout_text.find("no verdict: the search passed its limit of 5 states"),
              std::string::npos)
        << limited.stdout_text;
    const qp6test::HarnessResult full = check(files, {"L.LEV"});
    EXPECT_EQ(full.exit_status, 0) << full.stdout_text;
}

}  // namespace
