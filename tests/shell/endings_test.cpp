// The endings: the lose page and the three win pages, then the restart
// entry with fresh lives and score and the settings of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/shell/shell_run.h"

namespace {

using shelltest::cells;
using shelltest::events;
using shelltest::probe;
using shelltest::row;
using shelltest::run;
using shelltest::shows;

TEST(Endings, LosePageShowsTheScore) {
    for (const auto& [score, shown] :
         std::vector<std::pair<std::string, std::string>>{{"0", " 0 "}, {"1230", " 1230 "}}) {
        SCOPED_TRACE(score);
        const auto r = run(
            probe({"entry", "lose", score}, "polls 20\nsnap lose\nkey x\npolls 300\nkey Esc\n"));
        const auto page = r.snap_text("lose");
        EXPECT_EQ(row(page, 1), "YOU LOSE.");
        EXPECT_EQ(row(page, 2), "Your final score is" + shown.substr(0, shown.size() - 1));
        EXPECT_EQ(cells(page, 2, 1, 19 + static_cast<int>(shown.size())),
                  "Your final score is" + shown);
        EXPECT_EQ(row(page, 3), "");
        EXPECT_EQ(row(page, 4), "");
        EXPECT_EQ(row(page, 5), "What a shame. Try again - you'll know what to do next time!");
        EXPECT_EQ(row(page, 6), "Press a key or click the mouse...");
        const auto attr = r.snap_attr("lose");
        EXPECT_EQ(shelltest::attribute(attr, 1, 1) & 0x8F, 0x0C);
        EXPECT_EQ(shelltest::attribute(attr, 2, 1) & 0x8F, 0x0E);
        EXPECT_EQ(shelltest::attribute(attr, 5, 1) & 0x8F, 0x0F);
        EXPECT_NE(r.stdout_text.find("restart entry"), std::string::npos);
    }
}

TEST(Endings, WinPagesAndTheCheatHint) {
    const auto r = run(probe(
        {"entry", "win"},
        "polls 20\nsnap page1\nkey x\npolls 20\nsnap page2\nkey x\npolls 20\nsnap page3\nkey x\n"
        "polls 300\nkey Esc\n"));
    const auto p1 = r.snap_text("page1");
    EXPECT_EQ(row(p1, 1), std::string(35, ' ') + "You Win!");
    EXPECT_EQ(row(p1, 2), "");
    EXPECT_EQ(cells(p1, 5, 1, 2), "■ ");
    EXPECT_EQ(cells(p1, 6, 1, 3).substr(0, 2), "  ");
    EXPECT_EQ(row(p1, 7), "");
    EXPECT_EQ(row(p1, 10), "");
    for (int status_row : {11, 12, 13, 17, 18})
        EXPECT_EQ(cells(p1, status_row, 1, 2), "■ ") << status_row;
    for (int indented : {14, 15, 16}) EXPECT_EQ(cells(p1, indented, 1, 2), "  ") << indented;
    EXPECT_EQ(row(p1, 18), "■ Press a key or click mouse button to activate warp....");
    // Only "You Win!" blinks (yellow); the status lines are steady green.
    const auto a1 = r.snap_attr("page1");
    using shelltest::attribute;
    for (int column = 36; column <= 43; ++column)
        EXPECT_EQ(attribute(a1, 1, column) & 0x8F, 0x8E) << column;
    EXPECT_EQ(attribute(a1, 3, 1) & 0x8F, 0x0F);
    EXPECT_EQ(attribute(a1, 5, 1) & 0x8F, 0x0A);
    EXPECT_EQ(attribute(a1, 18, 3) & 0x8F, 0x0A);

    const auto p2 = r.snap_text("page2");
    EXPECT_EQ(cells(p2, 1, 1, 2), "■ ");
    EXPECT_EQ(row(p2, 2), "");
    EXPECT_EQ(row(p2, 5), "");
    EXPECT_EQ(row(p2, 6), "■ Warp complete");
    EXPECT_EQ(row(p2, 7), "");
    EXPECT_EQ(row(p2, 8), "");
    EXPECT_EQ(row(p2, 13), "");
    EXPECT_NE(row(p2, 19), "");
    EXPECT_EQ(row(p2, 20), "");

    const auto p3 = r.snap_text("page3");
    EXPECT_EQ(row(p3, 5).substr(row(p3, 5).size() - 11), "It is this:");
    EXPECT_EQ(row(p3, 6), "    Taipe: QUILPAP6 BY WIND AND FIRE NOW fur cheet mod.");
    EXPECT_EQ(row(p3, 7), "");
    EXPECT_EQ(row(p3, 8), "Hmm....");
    EXPECT_NE(r.stdout_text.find("restart entry"), std::string::npos);

    // Narrative and status lines of 80 would wrap onto a row of their own.
    const auto width = [](const std::string& line) {  // text cells of a UTF-8 row
        return std::count_if(line.begin(), line.end(),
                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    for (const auto* page : {&p1, &p2, &p3})
        for (int n = 1; n <= 25; ++n) EXPECT_LE(width(row(*page, n)), 79) << row(*page, n);
}

TEST(Endings, RestartRenewsLivesScoreAndTheFilesSettings) {
    // A game ends with 2 lives, a score and the settings toggled to effects on,
    // music off; after the restart entry a new game shows 5 lives and score 0,
    // and the file's music (on) plays on the map again.
    const auto r =
        run(probe({"entry", "lives", "2", "effects", "1", "music", "0", "lose", "40"},
                  "polls 20\nkey x\npolls 300\nsnap menu\nkey p\nwait 3000\nsnap map\nkey Esc\n"
                  "polls 300\nkey Esc\n"));
    EXPECT_TRUE(shows(r.snap_text("menu"), "Click a button using the mouse"));
    const auto map = r.snap_text("map");
    EXPECT_TRUE(shows(map, "♥: 5 "));
    EXPECT_TRUE(shows(map, "£ 0 "));
    // Graphics for the restart's title, then for the map; the map's tune is
    // the run's first note (music was off before the restart).
    std::vector<double> graphics_at;
    double first_note_at = -1;
    for (const auto& line : r.trace) {
        std::istringstream in(line);
        double at = 0;
        std::string event, what;
        in >> at >> event >> what;
        if (event == "mode" && what == "graphics") graphics_at.push_back(at);
        if (event == "note" && first_note_at < 0) first_note_at = at;
    }
    ASSERT_GE(graphics_at.size(), 2u);
    EXPECT_GE(first_note_at, graphics_at[1]);
}

}  // namespace

namespace {

TEST(Restart, QuittingTheMapRenewsLivesAndSettings) {
    // Cheat mode: L adds a life on the map. S then stops the music for the
    // rest of that game. After quitting to the menu a new game has 5 lives
    // again and the file's music plays on its map.
    shelltest::GameRun g;
    g.args = {"by", "wind", "and", "fire", "now"};
    g.script =
        "polls 1\nkey n\nkey x\npolls 300\nkey p\npolls 200\nkey l\nkey l\nkey s\npolls 200\nsnap "
        "first\n"
        "key Esc\nwait 500\nkey n\nkey x\npolls 300\nkey p\npolls 200\nsnap second\nwait 3000\nkey "
        "Esc\nwait 500\n"
        "key n\nkey x\npolls 300\nkey Esc\n";
    const auto r = run(g);
    EXPECT_TRUE(shows(r.snap_text("first"), "♥: 7 "));
    EXPECT_TRUE(shows(r.snap_text("second"), "♥: 5 "));
    EXPECT_TRUE(shows(r.snap_text("second"), "£ 0 "));
    // Graphics for the title, the first map, the restart (before its menu)
    // and the second map; the second map queues its tune although the first
    // game's S had stopped the music: the setting came back from the file.
    std::vector<double> graphics_at;
    double last_note_at = -1;
    for (const auto& line : r.trace) {
        std::istringstream in(line);
        double at = 0;
        std::string event, what;
        in >> at >> event >> what;
        if (event == "mode" && what == "graphics") graphics_at.push_back(at);
        if (event == "note") last_note_at = at;
    }
    ASSERT_GE(graphics_at.size(), 4u);
    EXPECT_GE(last_note_at, graphics_at[3]);
    EXPECT_EQ(r.exit_status, 0);
}

}  // namespace
