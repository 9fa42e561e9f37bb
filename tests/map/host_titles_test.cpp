// The host's titles of the game end to end: the headless backend writes each
// title the game sets into the trace ("title TEXT"), in the order the player
// meets them; and a user level named on the command line holds its last
// frame in the window when it is finished or lost.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/map/game_fixture.h"

namespace qp6test {
namespace {

// A map of two rows.
PlainRows map_of(const std::string& first_row, const std::string& second_row = "") {
    PlainRows rows;
    for (auto& row : rows) row = std::string(20, ' ');
    rows[1] = first_row + std::string(20 - first_row.size(), ' ');
    rows[2] = second_row + std::string(20 - second_row.size(), ' ');
    return rows;
}

const std::string game = "The Quill Papers 6";

// The game's files with the shipped level names beside them.
std::map<std::string, std::string> files_with_names(const PlainRows& map_rows) {
    auto files = game_files(map_rows);
    std::ifstream names(game_dir() + "/LEVNAMES.TXT", std::ios::binary);
    files["LEVNAMES.TXT"] = {std::istreambuf_iterator<char>(names), {}};
    files["MYLEVEL.LEV"] = user_level_file(exit_beside_start_level());
    return files;
}

TEST(HostTitles, NameWhereThePlayerIs) {
    struct Case {
        const char* name;
        std::string map_row, second_row;  // the map; every level's Right completes it
        Script script;
        std::vector<std::string> args;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"the menu, the map and back",
         "!-A",
         "",
         Script().key("P").key("Esc"),
         {},
         {game, game + " - Map (0 of 12 done)", game}},
        // Entrance J is built-in level 10.
        {"in a level by number and name, then one done",
         "!-J",
         "",
         Script().key("P").key("Right").key("Right").key("Right"),
         {},
         {game, game + " - Map (0 of 12 done)",
          game + " - Map (0 of 12 done) - Level 10: Engine Room", game + " - Level 10: Engine Room",
          game + " - Map (1 of 12 done)"}},
        // One step on, the figure stands at two entrances (E beside it, A
        // below); level 1 given up, it steps off back there.
        {"standing at entrances",
         "!-E",
         " A",
         Script().key("P").key("Right").key("Down").key("R"),
         {},
         {game, game + " - Map (0 of 12 done)",
          game + " - Map (0 of 12 done) - Level 5: Cold Feet, Level 1: Boarding Pass",
          game + " - Level 1: Boarding Pass",
          game + " - Map (0 of 12 done) - Level 5: Cold Feet, Level 1: Boarding Pass"}},
        {"a user level from the command line, in capitals",
         "!-A",
         "",
         Script().key("Right"),
         {"/USERLEVEL", "mylevel.lev"},
         {game, game + " - MYLEVEL.LEV"}},
        {"a user level from the menu, then the menu again",
         "!-A",
         "",
         Script().key("U").type("mylevel").key("Right"),
         {},
         {game, game + " - MYLEVEL.LEV", game}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r =
            run_game(c.script, files_with_names(map_of(c.map_row, c.second_row)), c.args);
        EXPECT_EQ(r.titles(), c.titles);
    }
}

// The time of the first trace line of the event, or -1.
long traced_at(const HarnessResult& r, const std::string& event) {
    for (const std::string& line : r.trace) {
        const size_t blank = line.find(' ');
        if (blank != std::string::npos && line.substr(blank + 1) == event)
            return std::atol(line.c_str());
    }
    return -1;
}

TEST(HostTitles, ACommandLineUserLevelHoldsItsLastFrameInTheWindow) {
    struct Case {
        const char* name;
        std::string keys;  // script lines after the title
        bool held;
    };
    const std::string give_up = "key r\nwait 400\n";
    const Case cases[] = {
        {"finished", "key Right\nwait 400\n", true},
        {"lost: five lives given up", give_up + give_up + give_up + give_up + give_up, true},
        {"quit with Q", "key q\nwait 400\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HarnessRun run;
        run.program = program_path("quilpap6");
        run.args = {"/USERLEVEL", "MYLEVEL.LEV"};
        run.files = files_with_names(map_of("!-A"));
        run.env = {{"QP6_DISPLAY", "window"},
                   {"SDL_VIDEODRIVER", "dummy"},
                   {"SDL_AUDIODRIVER", "dummy"},
                   {"QP6_NO_MOUSE", "1"},
                   {"QP6_STEP_DELAY", "10"}};
        run.script = "wait 1500\n" + c.keys + "wait 600\nkey Space\n";
        run.idle_limit_s = 3;
        const auto r = run_headless(run);
        EXPECT_EQ(r.exit_status, 0) << r.stderr_text;
        const long held = traced_at(r, "hold");
        EXPECT_EQ(held >= 0, c.held);
        // A held frame waits for the key after the end.
        if (c.held) {
            EXPECT_GT(traced_at(r, "hold end"), held + 500);
        }
    }
}

}  // namespace
}  // namespace qp6test
