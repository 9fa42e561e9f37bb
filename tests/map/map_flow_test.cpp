// The map screen's flow in-process, with the level, the music and the
// restart entry replaced by recorders: which level each entrance sets up, the
// outcome flags a level starts with, and what the screen holds at the moment
// the map hands over to an ending or to the menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/level/level.h"
#include "game/map/map.h"
#include "game/screen/screen.h"
#include "game/session/game_state.h"
#include "game/session/music.h"
#include "game/session/restart.h"
#include "pc/internal.h"
#include "pc/pc.h"
#include "tests/map/game_fixture.h"

namespace {

// What a played level does: its outcome flags, a life lost with died, and
// the keys that wait for the map afterwards (the keyboard buffer holds only
// fifteen, so they come a level at a time).
struct Outcome {
    bool complete = false;
    bool died = false;
    bool quit = false;
    std::vector<std::string> then_keys;
};

// Where the map handed over, and the screen at that moment.
enum class Exit { none, menu, lose, win };

struct Recorder {
    std::deque<Outcome> outcomes;  // one per level played, in order
    std::vector<int> levels_set_up;
    std::vector<int> flags_at_set_up;  // level_complete + died, expected 0
    Exit exit = Exit::none;
    pc::Image screen;
    pc::Mode mode = pc::Mode::text80x25;
};
Recorder recorder;

struct LeftTheMap {};

[[noreturn]] void leave(Exit how) {
    recorder.exit = how;
    recorder.mode = pc::current_mode();
    recorder.screen = pc::get_image(0, 0, 319, 199);
    throw LeftTheMap{};
}

}  // namespace

// Stand-ins for the subsystems the map calls.
namespace qp6 {

bool set_up_level(const LevelSource& source) {
    recorder.levels_set_up.push_back(source.level_number);
    recorder.flags_at_set_up.push_back(game.outcome.level_complete + game.outcome.died);
    return true;
}

void play_level() {
    Outcome o;
    if (!recorder.outcomes.empty()) {
        o = recorder.outcomes.front();
        recorder.outcomes.pop_front();
    }
    game.outcome.level_complete = o.complete ? 1 : 0;
    game.outcome.died = o.died ? 1 : 0;
    game.outcome.quit_level = o.quit ? 1 : 0;
    if (o.died) --game.lives;
    pc::cls();
    for (const std::string& key : o.then_keys) pc::detail::push_key(key);
}

void select_tune(int) {}
void refill() {}
void music_enable() {}
void music_suspend() {}
void music_disable() {}
void toggle_sound_key(Screen) {}
void toggle_music_key(Screen) {}
void restart_game() {
    leave(Exit::menu);
}
void go_to_restart_entry() {
    leave(Exit::menu);
}
std::string number_text(int value) {
    return " " + std::to_string(value) + " ";
}

}  // namespace qp6

namespace {

using qp6::game;
using qp6test::PlainRows;

// Runs a game on the emulated PC with these keys waiting, until the map
// hands over.
void play(const PlainRows& map, const std::vector<std::string>& keys, std::deque<Outcome> outcomes,
          int lives = 5) {
    namespace fs = std::filesystem;
    // A scratch folder of its own (the game's current directory, and an
    // empty settings folder), left and removed afterwards.
    std::string pattern = (fs::temp_directory_path() / "qp6-map-flow-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    fs::create_directories(dir / "config");
    std::ofstream(dir / "MAP.QP6", std::ios::binary) << qp6test::map_file(map);
    const fs::path old_cwd = fs::current_path();
    fs::current_path(dir);
    const char* old_config = std::getenv("XDG_CONFIG_HOME");
    const std::string saved_config = old_config ? old_config : "";
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);

    recorder = Recorder{};
    recorder.outcomes = std::move(outcomes);
    game = qp6::GameState{};
    game.lives = static_cast<std::int16_t>(lives);
    game.sound_effects = 2;
    for (int n = 1; n <= 43; ++n) {
        pc::Image& s = game.sprites[static_cast<size_t>(n)];
        s.width = 16;
        s.height = 20;
        s.pixels.assign(16 * 20, static_cast<std::uint8_t>(qp6test::sprite_colour(n)));
    }
    char name[] = "map_flow_test";
    char* argv[] = {name, nullptr};
    bool ran = false;
    const int status = pc::run(1, argv, "map_flow_test", [&] {
        ran = true;
        for (const std::string& key : keys) pc::detail::push_key(key);
        try {
            leave(qp6::start_game() == qp6::GameEnd::lost ? Exit::lose : Exit::win);
        } catch (const LeftTheMap&) {
        }
    });
    if (old_config) setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    fs::current_path(old_cwd);
    fs::remove_all(dir);
    EXPECT_TRUE(ran);
    EXPECT_EQ(status, 0);
}

const std::string up = std::string(1, '\0') + '\x48';
const std::string down = std::string(1, '\0') + '\x50';
const std::string left = std::string(1, '\0') + '\x4b';
const std::string right = std::string(1, '\0') + '\x4d';

// Twelve entrances above one path from the start.
PlainRows twelve_levels() {
    PlainRows rows;
    for (auto& row : rows) row = std::string(20, ' ');
    rows[4] = " ABCDEFGHIJKL       ";
    rows[5] = "!------------       ";
    return rows;
}

// Colours on the screen other than black.
std::vector<std::pair<int, int>> lit_pixels(const pc::Image& screen) {
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if (screen.at(x, y) != 0) lit.emplace_back(x, y);
    return lit;
}

bool is_status_bar_frame(int x, int y) {
    return (y == 181 || y == 195) ? true : (y > 181 && y < 195 && (x == 0 || x == 319));
}

class MapFlow : public testing::Test {
  protected:
    void SetUp() override {
        setenv("QP6_DISPLAY", "headless", 1);
        setenv("QP6_IDLE_LIMIT", "100000", 1);
        unsetenv("QP6_SCRIPT");
        unsetenv("QP6_TRACE");
        unsetenv("QP6_SNAPSHOTS");
    }
};

// Twelve completed levels; after the last, the keys of `after_last`.
std::deque<Outcome> twelve_completions(const std::vector<std::string>& after_last) {
    std::deque<Outcome> outcomes;
    for (int level = 1; level <= 12; ++level)
        outcomes.push_back(Outcome{true, false, false, {right, up}});
    outcomes.back().then_keys = after_last;
    return outcomes;
}

TEST_F(MapFlow, EachEntranceSetsUpItsOwnLevelWithClearedFlags) {
    // The twelfth stays uncompleted, so the map goes on to the Q.
    auto outcomes = twelve_completions({"Q"});
    outcomes.back().complete = false;
    play(twelve_levels(), {right, up}, outcomes);
    const std::vector<int> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(recorder.exit, Exit::menu);
    EXPECT_EQ(recorder.levels_set_up, expected);
    EXPECT_EQ(recorder.flags_at_set_up, std::vector<int>(12, 0));
    for (int n = 1; n <= 11; ++n) EXPECT_EQ(game.completion[static_cast<size_t>(n)], 1) << n;
    EXPECT_EQ(game.completion[12], 0);
    EXPECT_EQ(game.game_won, 0);
}

TEST_F(MapFlow, TwelfthCompletionShowsTheWinWithoutTheMap) {
    play(twelve_levels(), {right, up}, twelve_completions({}));
    EXPECT_EQ(recorder.exit, Exit::win);
    EXPECT_EQ(game.game_won, 1);
    EXPECT_TRUE(lit_pixels(recorder.screen).empty());
}

TEST_F(MapFlow, LastLifeLostShowsTheLoseWithoutTheMap) {
    play(twelve_levels(), {right, up}, {Outcome{false, true, false, {}}}, 1);
    EXPECT_EQ(recorder.exit, Exit::lose);
    EXPECT_EQ(game.game_lost, 1);
    EXPECT_EQ(game.lives, 0);
    EXPECT_TRUE(lit_pixels(recorder.screen).empty());
}

TEST_F(MapFlow, QuitInALevelDrawsOnlyTheStatusBarFrame) {
    play(twelve_levels(), {right, up}, {Outcome{false, false, true, {}}});
    EXPECT_EQ(recorder.exit, Exit::menu);
    EXPECT_EQ(recorder.mode, pc::Mode::graphics320x200);
    const auto lit = lit_pixels(recorder.screen);
    ASSERT_FALSE(lit.empty());
    for (auto [x, y] : lit) {
        ASSERT_TRUE(is_status_bar_frame(x, y)) << x << "," << y;
        ASSERT_EQ(recorder.screen.at(x, y), 10);
    }
}

TEST_F(MapFlow, DeathWithLivesLeftComesBackToTheMap) {
    play(twelve_levels(), {right, up},
         {Outcome{false, true, false, {up}}, Outcome{true, false, false, {"Q"}}});
    EXPECT_EQ(recorder.exit, Exit::menu);
    // Stepped off below A and back into it with the next Up.
    EXPECT_EQ(recorder.levels_set_up, (std::vector<int>{1, 1}));
    EXPECT_EQ(game.lives, 4);
    EXPECT_EQ(game.completion[1], 1);
}

}  // namespace
