// The title's two palette ramps and the text pages: their prompts, where
// each page's last line falls, and the one-click-per-page rule.
#include <gtest/gtest.h>

#include "tests/shell/shell_run.h"

namespace {

using shelltest::events;
using shelltest::row;
using shelltest::run;
using shelltest::shows;

const std::string at_menu = "polls 300\n";
const std::string prompt = "Press a key or click the mouse...";

TEST(Title, RampsUpSixtyThreeAndDownSixtyFourOnEntryZero) {
    shelltest::GameRun g;
    g.script = at_menu + "key Esc\n";
    const auto r = run(g);
    std::vector<std::string> expected;
    for (int gr = 1; gr <= 63; ++gr) expected.push_back("palette 0 0 " + std::to_string(gr) + " 0");
    for (int gr = 63; gr >= 0; --gr) expected.push_back("palette 0 0 " + std::to_string(gr) + " 0");
    std::vector<std::string> entry_zero;
    bool black_first = false;
    for (const auto& e : events(r, "palette")) {
        if (e.rfind("palette 0 ", 0) != 0) continue;
        if (e == "palette 0 0 0 0" && entry_zero.empty() && !black_first) {
            black_first = true;  // the black-out of entries 0..250 before the title
            continue;
        }
        entry_zero.push_back(e);
    }
    EXPECT_TRUE(black_first);
    EXPECT_EQ(entry_zero, expected);
}

TEST(Title, LogoLayout) {
    shelltest::GameRun g;
    g.script = "wait 3000\nsnap title\n" + at_menu + "key Esc\n";
    const auto r = run(g);
    const auto t = r.snap_text("title");
    using shelltest::cells;
    EXPECT_EQ(cells(t, 2, 4, 12), "OWL presents");
    EXPECT_EQ(cells(t, 5, 1, 4), "THE ");
    EXPECT_NE(row(t, 9).find("PAPERS"), std::string::npos);
    EXPECT_EQ(row(t, 10), "");
    EXPECT_EQ(row(t, 11), "");
    EXPECT_EQ(row(t, 12), std::string(16, ' ') + "▄▄▄▄");
    EXPECT_EQ(row(t, 13), std::string(15, ' ') + "█");
    EXPECT_EQ(row(t, 14), std::string(15, ' ') + "█");
    EXPECT_EQ(row(t, 15), std::string(15, ' ') + "█▀▀▀▀▄");
    EXPECT_EQ(row(t, 16), std::string(15, ' ') + "█    █");
    EXPECT_EQ(row(t, 17), std::string(15, ' ') + "█    █");
    EXPECT_EQ(row(t, 18), std::string(15, ' ') + "▀▄▄▄▄▀" + std::string(13, ' ') + "v1.1");
    EXPECT_EQ(row(t, 19), "");
    EXPECT_EQ(row(t, 20), "");
    EXPECT_EQ(row(t, 21), "            Back to Earth");
    // The block word is drawn with the three block characters alone, within
    // the 40 columns, before the word in plain letters.
    for (int r5 = 5; r5 <= 9; ++r5) {
        for (int column = 5; column <= 30; ++column) {
            const std::string c = cells(t, r5, column, 1);
            EXPECT_TRUE(c == "█" || c == "▄" || c == "▀" || c == " ")
                << r5 << "," << column << ": " << c;
        }
    }
    // All logo pixels are in colour 253.
    const auto pixels = r.snap_idx("title");
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(std::count_if(pixels.begin(), pixels.end(),
                            [](unsigned char p) { return p != 0 && p != 253; }),
              0);
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), 253), 0);
}

TEST(Title, LogoInColour253OnTheGraphicsGrid) {
    shelltest::GameRun g;
    g.script = at_menu + "key Esc\n";
    g.copy_shipped = {"levels.qp6", "MAP.QP6"};  // stop at the sprite file, title still up
    const auto r = run(g);
    const auto screen = r.snap_text("final");
    // The missing-file text scrolls the grid by a few rows, so look for the
    // logo's lines anywhere on it.
    EXPECT_TRUE(shows(screen, "v1.1"));
    // The cells of "Back to Earth" (a row of plain letters and blanks before
    // it, so its byte offset is its column) hold colour 253 and nothing else;
    // the error text after it on the row is in another colour.
    const auto pixels = r.snap_idx("final");
    ASSERT_EQ(pixels.size(), 320u * 200u);
    int row_index = -1;
    size_t column = std::string::npos;
    for (size_t i = 0; i < screen.size() && row_index < 0; ++i)
        if ((column = screen[i].find("Back to Earth")) != std::string::npos)
            row_index = static_cast<int>(i);
    ASSERT_GE(row_index, 0);
    int logo = 0, other = 0;
    for (int y = row_index * 8; y < row_index * 8 + 8; ++y)
        for (size_t x = column * 8; x < (column + 13) * 8; ++x) {
            const unsigned char p = pixels[static_cast<size_t>(y) * 320 + x];
            if (p == 253) ++logo;
            else if (p != 0) ++other;
        }
    EXPECT_GT(logo, 13 * 8);  // well over a few pixels a letter
    EXPECT_EQ(other, 0);
}

// The rows of one page, one letter each: 'h' a heading, 'p' a prose line,
// '.' a blank line, 'E' the last prose line with the prompt after it, 'P' the
// prompt on a row of its own. Every row below the pattern is blank.
struct PageCase {
    std::string name;
    std::string menu_key;
    std::vector<std::string> rows;  // per page
};

TEST(TextPages, ParagraphsLinesAndPromptOfEveryPage) {
    const PageCase cases[] = {
        {"instructions",
         "i",
         {"hpppp.ppppppppp.ppp.pppE", "ppppp.pppppppp.ppppp.P", "pppp.pppp.ppp.pppp.pppP"}},
        {"information", "n", {"h.pppp.pppp.ppppppp.P", "ppppppp.h.ppppppppp.P"}},
    };
    for (const PageCase& c : cases) {
        std::string script = at_menu + "key " + c.menu_key + "\n";
        for (size_t p = 1; p <= c.rows.size(); ++p)
            script += "polls 50\nsnap page" + std::to_string(p) + "\nkey x\n";
        script += "polls 100\nsnap back\n";
        shelltest::GameRun g;
        g.script = script;
        const auto r = run(g);
        for (size_t p = 1; p <= c.rows.size(); ++p) {
            const auto screen = r.snap_text("page" + std::to_string(p));
            const std::string& pattern = c.rows[p - 1];
            for (int n = 1; n <= 25; ++n) {
                SCOPED_TRACE(c.name + " page " + std::to_string(p) + " row " + std::to_string(n));
                const char kind = static_cast<size_t>(n) <= pattern.size()
                                      ? pattern[static_cast<size_t>(n - 1)]
                                      : '.';
                const std::string line = row(screen, n);
                switch (kind) {
                    case '.':
                        EXPECT_EQ(line, "");
                        break;
                    case 'h':
                        EXPECT_NE(line, "");
                        break;
                    case 'p':
                        // A prose line of 80 would wrap: at most 79, never empty.
                        EXPECT_NE(line, "");
                        EXPECT_LE(line.size(), 79u) << line;
                        break;
                    case 'P':
                        EXPECT_EQ(line, prompt);
                        break;
                    case 'E':
                        ASSERT_GT(line.size(), prompt.size());
                        EXPECT_EQ(line.substr(line.size() - prompt.size()), prompt);
                        EXPECT_LE(line.size() - prompt.size(), 79u);
                        break;
                }
            }
        }
        EXPECT_TRUE(shows(r.snap_text("back"), "Click a button using the mouse"));
    }
}

TEST(TextPages, HeadingsOfTheFirstPages) {
    shelltest::GameRun g;
    g.script = at_menu +
               "key i\npolls 50\nsnap instructions\nkey x\nkey x\nkey x\npolls 100\nkey n\npolls "
               "50\nsnap information\n";
    const auto r = run(g);
    const auto ins = r.snap_text("instructions");
    EXPECT_EQ(shelltest::cells(ins, 1, 1, 18), "THE QUILL PAPERS 6");
    EXPECT_EQ(shelltest::cells(ins, 1, 68, 11), "version 1.1");
    EXPECT_NE(row(ins, 2), "");
    EXPECT_EQ(row(ins, 6), "");  // after the first paragraph of four lines
    EXPECT_TRUE(shows(ins, "Quill Papers 5"));
    const auto info = r.snap_text("information");
    EXPECT_EQ(row(info, 1), "Information");
    EXPECT_EQ(row(info, 2), "");
}

// Two rules every player meets and nothing on screen explains: the figure
// sinks into a ladder it walks onto, and hangs in a ladder nobody can see.
TEST(TextPages, TheInstructionsTellTheLadderRulesThePlayerMeets) {
    shelltest::GameRun g;
    g.script = at_menu + "key i\npolls 50\nsnap page1\nkey x\npolls 50\nsnap page2\n";
    const auto r = run(g);
    const struct {
        const char* page;
        const char* words;
    } rules[] = {
        {"page1", "walk onto the top of a ladder and you sink into it"},
        {"page2", "one ladder nobody"},
        {"page2", "you hang over the gap as if climbing"},
    };
    for (const auto& rule : rules)
        EXPECT_TRUE(shows(r.snap_text(rule.page), rule.words)) << rule.words;
}

TEST(TextPages, OneClickTurnsOnePageAtItsRelease) {
    shelltest::GameRun g;
    g.script = at_menu +
               "key i\nwait 300\nmouse 100 100\ndown left\nwait 300\nsnap held\nup left\nwait "
               "500\nsnap page2\n";
    const auto r = run(g);
    EXPECT_TRUE(shows(r.snap_text("held"), "Quill Papers 5"));
    const auto page2 = r.snap_text("page2");
    EXPECT_FALSE(shows(page2, "Quill Papers 5"));
    EXPECT_EQ(row(page2, 22), prompt);
}

TEST(Credits, RedBarWithTheCentredTitle) {
    shelltest::GameRun g;
    g.script = at_menu + "key Esc\n";
    const auto r = run(g);
    const auto screen = r.snap_text("final");
    const std::string bar = "The Quill Papers 6 - version 1.1 - 1997 - made by OWL";
    const int column = 40 - static_cast<int>(bar.size()) / 2;  // 54 characters: no half to round
    EXPECT_EQ(shelltest::cells(screen, 1, column, static_cast<int>(bar.size())), bar);
    EXPECT_EQ(row(screen, 3), "Credits:");
    // White on red across the whole first row, white on blue below, the
    // headings in light green.
    const auto attr = r.snap_attr("final");
    for (int column = 1; column <= 80; ++column)
        EXPECT_EQ(shelltest::attribute(attr, 1, column), 0x4F) << column;
    EXPECT_EQ(shelltest::attribute(attr, 3, 1), 0x1A);
    EXPECT_EQ(shelltest::attribute(attr, 4, 1), 0x1F);
    EXPECT_EQ(shelltest::attribute(attr, 25, 80) >> 4, 1);
}

}  // namespace
