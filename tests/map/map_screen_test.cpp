// The map screen end to end: the game run headless on a small fixture map,
// driven by scripted keys, read back from snapshots and the sound trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/map/game_fixture.h"

namespace qp6test {
namespace {

// Start "!" at (5, 4). Entrances: A (3,2), B (6,1), C (8,4), D (5,6),
// E (7,6), F (6,8); a completed mark "=" at (5,2) between two paths.
//            12345678901234567890
PlainRows fixture_map() {
    PlainRows rows;
    rows[1] = "     B              ";
    rows[2] = "  A-=-              ";
    rows[3] = "   - -              ";
    rows[4] = "  0-!--C            ";
    rows[5] = "    -               ";
    rows[6] = "    D-E             ";
    rows[7] = "     -              ";
    rows[8] = "     F              ";
    rows[9] = "00000000000000000000";
    return rows;
}

// The menu's Play key, then a moment for the map to be drawn.
Script play_game() {
    return Script().key("P");
}

std::string status_row(const HarnessResult& r, const std::string& snap) {
    const auto lines = r.snap_text(snap);
    return lines.size() >= 24 ? lines[23] : "";
}

// A snapshot's text line as code points, one per column.
std::u32string utf32(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + static_cast<size_t>(k) < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        out += cp;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// The colours other than 0 in the text cell at row 24, column.
std::set<int> text_colours(const std::vector<unsigned char>& idx, int column) {
    std::set<int> colours;
    for (int y = 184; y < 192; ++y)
        for (int x = 8 * (column - 1); x < 8 * column; ++x)
            if (pixel(idx, x, y) != 0) colours.insert(pixel(idx, x, y));
    return colours;
}

bool screen_shows(const HarnessResult& r, const std::string& snap, const std::string& text) {
    for (const std::string& line : r.snap_text(snap))
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Trace lines are "TIME EVENT ARGS"; counts the events equal to `tone`.
int tones(const HarnessResult& r, const std::string& tone) {
    return static_cast<int>(
        std::count_if(r.trace.begin(), r.trace.end(), [&](const std::string& line) {
            const size_t blank = line.find(' ');
            return blank != std::string::npos && line.substr(blank + 1) == tone;
        }));
}

TEST(MapScreen, DrawsTheMapWithTheFigureOnTheStartFacingRight) {
    const auto r = run_game(play_game().snap("map"), game_files(fixture_map()));
    const auto idx = r.snap_idx("map");
    ASSERT_EQ(idx.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(idx, 5, 4), sprite_colour(42));  // the figure on "!"
    EXPECT_EQ(cell_colour(idx, 4, 4), sprite_colour(38));  // path
    EXPECT_EQ(cell_colour(idx, 5, 2), sprite_colour(15));  // completed mark from the file
    EXPECT_EQ(cell_colour(idx, 3, 4), sprite_colour(39));  // scenery
    EXPECT_EQ(cell_colour(idx, 1, 1), 0);                  // empty
    for (auto [x, y] : {std::pair{3, 2}, {6, 1}, {8, 4}, {5, 6}, {7, 6}, {6, 8}})
        EXPECT_EQ(cell_colour(idx, x, y), sprite_colour(16)) << x << "," << y;
    // The status bar: its frame and three texts.
    EXPECT_EQ(pixel(idx, 0, 181), 10);
    EXPECT_EQ(pixel(idx, 319, 195), 10);
    // Column by column: heart at 2, pound sign at 10, the name at 23.
    const std::u32string status = utf32(status_row(r, "map"));
    ASSERT_GE(status.size(), 36u);
    EXPECT_EQ(status.substr(1, 5), U"\u2665: 5 ");
    EXPECT_EQ(status.substr(9, 4), U"\u00a3 0 ");
    EXPECT_EQ(status.substr(22, 14), U"Quill Papers 6");
    EXPECT_EQ(text_colours(idx, 2), std::set<int>{10});
    EXPECT_EQ(text_colours(idx, 10), std::set<int>{11});
    EXPECT_EQ(text_colours(idx, 23), std::set<int>{10});
}

struct MoveCase {
    const char* name;
    std::vector<std::string> keys;
    int x, y;    // where the figure ends
    int sprite;  // and the sprite it shows
};
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class MapMoves : public testing::TestWithParam<MoveCase> {};

TEST_P(MapMoves, FigureMovesAlongPathsAndFacesItsWay) {
    const MoveCase& c = GetParam();
    const auto r = run_game(play_game().keys(c.keys).snap("moved"), game_files(fixture_map()));
    const auto idx = r.snap_idx("moved");
    ASSERT_EQ(idx.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(idx, c.x, c.y), sprite_colour(c.sprite));
    // The start, if left, is a path again.
    if (c.x != 5 || c.y != 4) {
        EXPECT_EQ(cell_colour(idx, 5, 4), sprite_colour(38));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MapMoves,
    testing::Values(MoveCase{"Left", {"Left"}, 4, 4, 43}, MoveCase{"Right", {"Right"}, 6, 4, 42},
                    MoveCase{"Down", {"Down"}, 5, 5, 29},
                    MoveCase{"LeftThenUp", {"Left", "Up"}, 4, 3, 28},
                    // Up from the start meets a blank: no move, still facing right.
                    MoveCase{"BlockedUp", {"Up"}, 5, 4, 42},
                    // Scenery blocks.
                    MoveCase{"IntoScenery", {"Left", "Left"}, 4, 4, 43},
                    // The "=" of the file blocks from the left and from the right.
                    MoveCase{"CompletedFromLeft", {"Left", "Up", "Up", "Right"}, 4, 2, 28},
                    MoveCase{"CompletedFromRight", {"Right", "Up", "Up", "Left"}, 6, 2, 28}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST(MapScreen, IgnoresOtherKeysAndBlockedCursorKeys) {
    const auto r =
        run_game(play_game()
                     .snap("before")
                     .keys({"x", "A", "Space", "Enter", "F1", "Home", "End", "Delete", "Up"})
                     .snap("after"),
                 game_files(fixture_map(), 1, 0));
    const auto before = r.snap_idx("before");
    ASSERT_EQ(before.size(), 320u * 200u);
    EXPECT_EQ(before, r.snap_idx("after"));
    EXPECT_EQ(tones(r, "tone 500 55"), 0);
}

TEST(MapScreen, StepToneOnlyForMovesWithSoundEffectsOn) {
    const Script moves = play_game().keys({"Right", "Up", "Left"});  // Up is blocked
    EXPECT_EQ(tones(run_game(moves, game_files(fixture_map(), 1, 0)), "tone 500 55"), 2);
    EXPECT_EQ(tones(run_game(moves, game_files(fixture_map(), 2, 0)), "tone 500 55"), 0);
}

TEST(MapScreen, SoundKeysSwitchTheSettings) {
    // S with effects off turns them on: the next move sounds. M turns them off.
    const auto r =
        run_game(play_game().keys({"s", "Right", "M", "Left"}), game_files(fixture_map(), 2, 0));
    EXPECT_EQ(tones(r, "tone 500 55"), 1);
}

// The frequencies of the "note" events of the trace, in order.
std::vector<int> notes(const HarnessResult& r) {
    std::vector<int> hz;
    for (const std::string& line : r.trace) {
        const size_t at = line.find(" note ");
        if (at != std::string::npos) hz.push_back(std::stoi(line.substr(at + 6)));
    }
    return hz;
}

TEST(MapScreen, PlaysTheMapTuneAgainAfterALevel) {
    // Tune 1 lies in octave 1 (under 300 Hz), tune 2 in octave 4 (over 1000).
    const auto r = run_game(play_game().keys({"Right", "Right", "Right", "R"}).wait(3000),
                            game_files(fixture_map(), 2, 1));
    const auto hz = notes(r);
    ASSERT_FALSE(hz.empty());
    EXPECT_EQ(hz.front(), 131);  // the map's first note, C
    const auto last_level_note =
        std::find_if(hz.rbegin(), hz.rend(), [](int f) { return f > 1000; });
    ASSERT_NE(last_level_note, hz.rend()) << "no level tune";
    EXPECT_TRUE(std::any_of(hz.rbegin(), last_level_note, [](int f) { return f < 300; }))
        << "no map tune after the level";
}

TEST(MapScreen, QueuesNoMusicWhenItIsOff) {
    const auto r = run_game(play_game().keys({"Right", "Left"}), game_files(fixture_map(), 2, 0));
    EXPECT_TRUE(notes(r).empty());
}

const std::vector<std::string> cheat_phrase = {"by", "wind", "and", "fire", "now"};

TEST(MapScreen, LAddsLivesOnlyInCheatMode) {
    const auto plain =
        run_game(play_game().keys({"L", "l", "L"}).snap("lives"), game_files(fixture_map()));
    EXPECT_NE(status_row(plain, "lives").find(": 5 "), std::string::npos)
        << status_row(plain, "lives");
    // The cheat dialog: N to the question, a key to play, then the menu.
    const auto cheat = run_game(Script().keys({"N", "Space", "P", "L", "l", "L"}).snap("lives"),
                                game_files(fixture_map()), cheat_phrase);
    EXPECT_NE(status_row(cheat, "lives").find(": 8 "), std::string::npos)
        << status_row(cheat, "lives");
}

struct QuitCase {
    const char* name;
    const char* key;
};
void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}

class MapQuit : public testing::TestWithParam<QuitCase> {};

TEST_P(MapQuit, GoesToTheMenuAndTheNextGameStartsAfresh) {
    // Complete C, walk away, quit; the next game has every level open again
    // and the figure on the start facing right: at once when runs are not
    // kept, and after N to the question when the quit run was kept.
    struct Flow {
        std::vector<std::string> args;
        std::vector<std::string> after_play;
    } const flows[] = {{{"--keep-run=0"}, {}}, {{}, {"N"}}};
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.args.empty() ? "kept run declined" : "runs not kept");
        const auto r = run_game(play_game()
                                    .keys({"Right", "Right", "Right", "Right"})
                                    .snap("done")
                                    .key(GetParam().key)
                                    .snap("menu")
                                    .key("P")
                                    .keys(flow.after_play)
                                    .snap("again"),
                                game_files(fixture_map()), flow.args);
        const auto done = r.snap_idx("done");
        ASSERT_EQ(done.size(), 320u * 200u);
        EXPECT_EQ(cell_colour(done, 8, 4), sprite_colour(15));
        EXPECT_TRUE(screen_shows(r, "menu", "Click a button using the mouse"));
        const auto again = r.snap_idx("again");
        ASSERT_EQ(again.size(), 320u * 200u);
        EXPECT_EQ(cell_colour(again, 5, 4), sprite_colour(42));
        EXPECT_EQ(cell_colour(again, 7, 4), sprite_colour(38));
        EXPECT_EQ(cell_colour(again, 8, 4), sprite_colour(16));
        EXPECT_EQ(cell_colour(again, 5, 2), sprite_colour(15));  // the file's own "=" stays
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, MapQuit,
                         testing::Values(QuitCase{"Q", "Q"}, QuitCase{"q", "q"},
                                         QuitCase{"Escape", "Esc"}),
                         [](const testing::TestParamInfo<QuitCase>& info) {
                             return std::string(info.param.name);
                         });

struct StepOffCase {
    const char* name;
    std::vector<std::string> keys;  // ends on the entrance
    int entrance_x, entrance_y;
    int x, y, sprite;  // where the figure lands after the level, facing
};
void PrintTo(const StepOffCase& c, std::ostream* os) {
    *os << c.name;
}

class StepOff : public testing::TestWithParam<StepOffCase> {};

// In each level the Right key walks onto the exit: the level is completed,
// its entrance is marked and the figure steps off onto the first path cell.
TEST_P(StepOff, LandsOnTheFirstPathLeftRightAboveBelow) {
    const StepOffCase& c = GetParam();
    const auto r =
        run_game(play_game().keys(c.keys).key("Right").snap("back"), game_files(fixture_map()));
    const auto idx = r.snap_idx("back");
    ASSERT_EQ(idx.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(idx, c.entrance_x, c.entrance_y), sprite_colour(15));
    EXPECT_EQ(cell_colour(idx, c.x, c.y), sprite_colour(c.sprite));
}

INSTANTIATE_TEST_SUITE_P(
    Entrances, StepOff,
    testing::Values(StepOffCase{"CLeft", {"Right", "Right", "Right"}, 8, 4, 7, 4, 43},
                    StepOffCase{"ARight", {"Left", "Up", "Up", "Left"}, 3, 2, 4, 2, 42},
                    StepOffCase{"DRightBeforeUp", {"Down", "Down"}, 5, 6, 6, 6, 42},
                    StepOffCase{"FUp", {"Down", "Down", "Right", "Down", "Down"}, 6, 8, 6, 7, 28},
                    StepOffCase{"BDown", {"Right", "Up", "Up", "Up"}, 6, 1, 6, 2, 29}),
    [](const testing::TestParamInfo<StepOffCase>& info) { return std::string(info.param.name); });

TEST(MapScreen, CompletedEntranceBlocksFromEverySide) {
    // A loop of paths around A: once A is completed it blocks from the left,
    // from above and from the right.
    PlainRows rows;
    for (auto& row : rows) row = std::string(20, ' ');
    rows[3] = " ---                ";
    rows[4] = "!-A-                ";
    const auto r = run_game(play_game()
                                .keys({"Right", "Right", "Right"})  // into A, completed
                                .key("Right")                       // from the left
                                .snap("left_side")
                                .keys({"Up", "Right", "Down"})  // from above
                                .snap("above")
                                .keys({"Right", "Down", "Left"})  // from the right
                                .snap("right_side"),
                            game_files(rows));
    struct Expect {
        const char* snap;
        int x, y, sprite;
    };
    for (const Expect& e : {Expect{"left_side", 2, 4, 43}, Expect{"above", 3, 3, 42},
                            Expect{"right_side", 4, 4, 29}}) {
        const auto idx = r.snap_idx(e.snap);
        ASSERT_EQ(idx.size(), 320u * 200u) << e.snap;
        EXPECT_EQ(cell_colour(idx, e.x, e.y), sprite_colour(e.sprite)) << e.snap;
        EXPECT_EQ(cell_colour(idx, 3, 4), sprite_colour(15)) << e.snap;
    }
}

TEST(MapScreen, GivingUpALevelKeepsItOpen) {
    // R gives the level up: a life is lost, the entrance stays open.
    const auto r = run_game(play_game().keys({"Right", "Right", "Right", "R"}).snap("back"),
                            game_files(fixture_map()));
    const auto idx = r.snap_idx("back");
    ASSERT_EQ(idx.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(idx, 8, 4), sprite_colour(16));
    EXPECT_EQ(cell_colour(idx, 7, 4), sprite_colour(43));
    EXPECT_NE(status_row(r, "back").find(": 4 "), std::string::npos) << status_row(r, "back");
}

struct LoseCase {
    const char* name;
    const char* key;  // in level C, whose start has fire on its right
};
void PrintTo(const LoseCase& c, std::ostream* os) {
    *os << c.name;
}

class LastLife : public testing::TestWithParam<LoseCase> {};

TEST_P(LastLife, LosingItGoesStraightToTheLosePage) {
    auto levels = exit_beside_start_levels();
    levels[3][8] = "mx                  ";
    Script s = play_game().keys({"Right", "Right"});
    // Enter C and lose a life there; a death takes its time.
    for (int life = 5; life >= 2; --life) s.keys({"Right", GetParam().key}).wait(3000);
    s.snap("last_life").keys({"Right", GetParam().key}).wait(3000).snap("ending");
    const auto r = run_game(s, game_files(fixture_map(), levels));
    EXPECT_NE(status_row(r, "last_life").find(": 1 "), std::string::npos)
        << status_row(r, "last_life");
    EXPECT_TRUE(screen_shows(r, "ending", "YOU LOSE."));
    EXPECT_TRUE(screen_shows(r, "ending", "Your final score is 0 "));
}

INSTANTIATE_TEST_SUITE_P(Ways, LastLife,
                         testing::Values(LoseCase{"GiveUp", "R"}, LoseCase{"Fire", "Right"}),
                         [](const testing::TestParamInfo<LoseCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MapScreen, QuitInALevelGoesBackToTheMenu) {
    const auto r = run_game(play_game().keys({"Right", "Right", "Right", "Q"}).snap("menu"),
                            game_files(fixture_map()));
    EXPECT_TRUE(screen_shows(r, "menu", "Click a button using the mouse"));
}

TEST(MapScreen, CompletingTheTwelfthLevelGoesStraightToTheWinPage) {
    // Twelve entrances above one path; each is entered with Up and left
    // downwards once completed.
    PlainRows rows;
    for (auto& row : rows) row = std::string(20, ' ');
    rows[4] = " ABCDEFGHIJKL       ";
    rows[5] = "!------------       ";
    Script s = play_game();
    for (int level = 1; level <= 12; ++level) s.keys({"Right", "Up", "Right"});
    s.snap("ending");
    const auto r = run_game(s, game_files(rows));
    EXPECT_TRUE(screen_shows(r, "ending", "You Win!"));
}

TEST(MapScreen, LettersPastTheLastLevelDoNothing) {
    PlainRows rows;
    for (auto& row : rows) row = std::string(20, ' ');
    rows[5] = "M!N                 ";
    rows[6] = " O                  ";
    const auto r =
        run_game(play_game().keys({"Left", "Right", "Down"}).snap("map"), game_files(rows, 1, 0));
    const auto idx = r.snap_idx("map");
    ASSERT_EQ(idx.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(idx, 2, 5), sprite_colour(42));
    EXPECT_EQ(cell_colour(idx, 1, 5), sprite_colour(16));
    EXPECT_EQ(tones(r, "tone 500 55"), 0);
}

TEST(MapScreen, FigureOnTheLastColumnAndRow) {
    // Paths on the field's right and bottom edges: the cells beyond are no tile.
    PlainRows rows;
    for (auto& row : rows) row = std::string(20, ' ');
    rows[8] = "                   -";
    rows[9] = "                  -!";
    const auto r =
        run_game(play_game().keys({"Right", "Down", "Up", "Right"}).snap("map"), game_files(rows));
    const auto idx = r.snap_idx("map");
    ASSERT_EQ(idx.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(idx, 20, 8), sprite_colour(28));
}

}  // namespace
}  // namespace qp6test
