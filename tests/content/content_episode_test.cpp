// Episodes end to end: the example episode shipped in the game directory is
// sound (its levels written as the level editor writes them, each a puzzle
// the solver completes), plays from the menu over its own map to the win
// ending with its own picture on the screen and writes nothing, and passes
// qp6 check-episode; folders that are no episode are refused by the game
// and by check-episode alike, with one message naming the file.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/level_file.h"
#include "common/picture.h"
#include "common/tile_codes.h"
#include "tests/content/content_data.h"
#include "tests/support/harness_run.h"
#include "tools/solver/solver.h"

namespace qp6content {
namespace {

const char* const episode_folder = "OUTPOST";
const char* const episode_files[] = {"MAP.TXT", "1.LEV", "2.LEV", "3.LEV", "BEACON.PIC"};

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string shipped(const std::string& name) {
    return read_all(qp6test::game_dir() + "/" + episode_folder + "/" + name);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The example episode as the files of a run, in folder `ep`, its names in
// lower case: the game matches them without regard to case.
std::map<std::string, std::string> example_files() {
    std::map<std::string, std::string> files;
    for (const char* name : episode_files) files["ep/" + lower(name)] = shipped(name);
    return files;
}

// Lines ended by CR LF: rows first, then the picture names.
std::vector<std::string> crlf_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

common::Grid level_grid(const std::string& bytes) {
    const auto lines = crlf_lines(bytes);
    std::array<std::string, 9> rows;
    for (size_t y = 0; y < 9 && y < lines.size(); ++y) rows[y] = lines[y];
    return grid_of_rows(rows);
}

// Each level: the file the level editor writes, one start and one exit,
// decorations inside walls, completed by the solver in at least 15 steps,
// and a puzzle: somewhere one key strands the figure for good.
TEST(ExampleEpisode, LevelsAreEditorFilesAndPuzzlesTheSolverCompletes) {
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(std::to_string(n) + ".LEV");
        const std::string bytes = shipped(std::to_string(n) + ".LEV");
        const auto lines = crlf_lines(bytes);
        ASSERT_GE(lines.size(), 10u);
        std::array<std::string, 10> rows, names;
        for (size_t i = 0; i < lines.size(); ++i) (i < 9 ? rows[i + 1] : names[i - 9]) = lines[i];
        std::string written;
        for (const std::string& line : common::user_level_lines(rows, names))
            written += line + "\r\n";
        EXPECT_EQ(bytes, written);

        const common::Grid grid = level_grid(bytes);
        std::map<common::TileCode, int> count;
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 20; ++x) {
                EXPECT_TRUE(common::level_file_code(grid.at(x, y))) << x << ", " << y;
                ++count[grid.at(x, y)];
            }
        EXPECT_EQ(count['m'], 1);
        EXPECT_EQ(count['e'], 1);
        for (const std::string& fault : decoration_faults(grid)) ADD_FAILURE() << fault;
        const qp6solve::SolveResult r = qp6solve::solve_level(grid);
        EXPECT_FALSE(r.state_limit_reached);
        ASSERT_TRUE(r.solvable);
        EXPECT_GE(r.solution.size(), 15u);
        EXPECT_GE(r.risky_cells.size(), 1u) << "no step where a wrong key costs the level";
    }
}

// The solver's script for the episode, played by the game: from the menu
// over the episode's map through its three levels to the win page. The third
// level shows the episode's own picture, read from the episode's folder; the
// run writes nothing anywhere and needs none of the shipped levels or map.
TEST(ExampleEpisode, PlaysFromTheMenuToTheWinWithItsOwnPicture) {
    qp6test::HarnessRun solve;
    solve.program = qp6test::program_path("qp6");
    solve.args = {"solve-game", "--episode", "ep", "--script", "game.txt"};
    solve.files = example_files();
    const qp6test::HarnessResult script = qp6test::run_headless(solve);
    ASSERT_EQ(script.exit_status, 0) << script.stderr_text;
    std::string keys = script.file("game.txt");
    // A snapshot once the third level is drawn: after its first step.
    const size_t third = keys.find("# level 3");
    ASSERT_NE(third, std::string::npos) << keys;
    const size_t first_step = keys.find("polls 1\n", third);
    ASSERT_NE(first_step, std::string::npos) << keys;
    keys.insert(first_step + 8, "snap level3\n");

    qp6test::HarnessRun play;
    play.program = qp6test::program_path("quilpap6");
    play.args = {"--episode", "ep"};
    play.script = keys;
    play.files = example_files();
    play.copy_shipped = {"sprites.qp6", "QUILPAP6.CFG"};
    const qp6test::HarnessResult played = qp6test::run_headless(play);
    const std::vector<std::string> page = played.snap_text("final");
    ASSERT_GE(page.size(), 1u) << played.stderr_text;
    ASSERT_GE(page[0].size(), 43u);
    EXPECT_EQ(page[0].substr(35, 8), "You Win!") << page[0];

    // The picture in both of its cells of the top wall.
    const auto idx = played.snap_idx("level3");
    ASSERT_EQ(idx.size(), 320u * 200u);
    const std::string line = shipped("BEACON.PIC");
    ASSERT_GT(line.size(), 321u);
    const pc::Image picture = common::decode_picture_line(line.substr(1, 320), false);
    for (int cell_x : {8, 13}) {
        int differ = 0;
        for (int py = 0; py < 20; ++py)
            for (int px = 0; px < 16; ++px)
                if (idx[static_cast<size_t>(py * 320 + 16 * (cell_x - 1) + px)] !=
                    picture.at(px, py))
                    ++differ;
        EXPECT_EQ(differ, 0) << "pixels of cell (" << cell_x << ", 1)";
    }

    std::set<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(played.dir))
        left.insert(std::filesystem::relative(entry.path(), played.dir).string());
    std::set<std::string> put{"ep", "sprites.qp6", "QUILPAP6.CFG"};
    for (const auto& [name, bytes] : example_files()) put.insert(name);
    EXPECT_EQ(left, put);
}

std::string dos_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string kept_run(const std::string& levels, const std::string& place) {
    return dos_text({"QUILPAP6 RUN 1", "LEVELS " + levels, "LIVES 5", "SCORE 0", "PLACE " + place});
}

// An episode's run is its own: kept in the episode's folder, never in the
// player's QUILPAP6.SAV beside QUILPAP6.CFG, and offered again the next time
// the episode is played; a run of more levels than the episode has is none
// of its runs.
TEST(ExampleEpisode, KeepsItsRunInItsOwnFolder) {
    const std::string players_run = kept_run("110000000000", "9 5 2");
    auto files = example_files();
    files["QUILPAP6.SAV"] = players_run;
    qp6test::HarnessRun leave;
    leave.program = qp6test::program_path("quilpap6");
    leave.args = {"--episode", "ep"};
    leave.script = "key p\npolls 1\nkey Right\npolls 1\nkey q\npolls 1\n";
    leave.files = files;
    leave.copy_shipped = {"sprites.qp6", "QUILPAP6.CFG"};
    const qp6test::HarnessResult left = qp6test::run_headless(leave);
    EXPECT_EQ(left.file("ep/QUILPAP6.SAV"), kept_run("000000000000", "4 5 2")) << left.stderr_text;
    EXPECT_EQ(left.file("QUILPAP6.SAV"), players_run);

    struct Case {
        const char* what;
        std::string kept;
        bool asked;
        std::string told;  // on stderr
    } const cases[] = {
        {"its own run", kept_run("010000000000", "12 5 1"), true, ""},
        {"a run of a fourth level", kept_run("000100000000", "12 5 1"), false,
         "quilpap6: ep/QUILPAP6.SAV: is not a kept run of this game; it is ignored\n"},
        {"a run of all its levels", kept_run("111000000000", "12 5 1"), false,
         "quilpap6: ep/QUILPAP6.SAV: is not a kept run of this game; it is ignored\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qp6test::HarnessRun again = leave;
        again.files["ep/QUILPAP6.SAV"] = c.kept;
        again.script = "key p\npolls 1\nwait 300\nsnap asked\n";
        const qp6test::HarnessResult r = qp6test::run_headless(again);
        const auto screen = r.snap_text("asked");
        ASSERT_FALSE(screen.empty()) << r.stderr_text;
        EXPECT_EQ(screen[0].rfind("Continue your last game? [Y/N]:", 0) == 0, c.asked) << screen[0];
        EXPECT_EQ(r.stderr_text, c.told);
        EXPECT_EQ(r.file("QUILPAP6.SAV"), players_run);
    }
}

TEST(ExampleEpisode, PassesCheckEpisode) {
    qp6test::HarnessRun run;
    run.program = qp6test::program_path("qp6");
    run.args = {"check-episode", "ep"};
    run.files = example_files();
    const qp6test::HarnessResult r = qp6test::run_headless(run);
    EXPECT_EQ(r.exit_status, 0) << r.stdout_text << r.stderr_text;
    for (const char* says :
         {"ep/1.lev: solvable in", "ep/2.lev: solvable in", "ep/3.lev: solvable in",
          "ep/map.txt: every entrance can be reached from the start, in any order",
          "ep: an episode of 3 levels; it can be played to its end"})
        EXPECT_NE(r.stdout_text.find(says), std::string::npos) << says << " in\n" << r.stdout_text;
}

// A level: a walled room with row 7 as given on a brick floor.
std::string room(const std::string& row7, const std::string& names = "") {
    std::string text = std::string(20, '#') + "\r\n";
    for (int y = 2; y <= 6; ++y) text += "#" + std::string(18, ' ') + "#\r\n";
    return text + row7 + "\r\n" + std::string(20, '#') + "\r\n" + std::string(20, '#') + "\r\n" +
           names + "\r\n";
}

const std::string walk = room("#m    %           e#");

// Nine map rows: a path along row 5 from the start, with the entrances
// given standing above it (a letter and its column).
std::string map_text(const std::string& letters, const std::string& row5 = "") {
    std::vector<std::string> rows(9, std::string(20, '0'));
    rows[4] = row5.empty() ? "0!----------------00" : row5;
    int column = 4;
    for (char c : letters) {
        rows[3][static_cast<size_t>(column - 1)] = '-';
        rows[2][static_cast<size_t>(column - 1)] = c;
        column += 3;
    }
    std::string text;
    for (const std::string& r : rows) text += r + "\n";
    return text;
}

struct Broken {
    const char* what;
    std::map<std::string, std::string> files;  // in the folder "ep"
    const char* says;                          // the one message, after "quilpap6: "
    std::vector<std::string> args = {"ep"};    // --episode's value (none: no value)
};

std::vector<Broken> broken_episodes() {
    const std::string map3 = map_text("ABC");
    auto with = [&](std::map<std::string, std::string> changed) {
        std::map<std::string, std::string> files{
            {"MAP.TXT", map3}, {"1.LEV", walk}, {"2.LEV", walk}, {"3.LEV", walk}};
        for (auto& [name, bytes] : changed) files[name] = bytes;
        return files;
    };
    std::string eight_rows = walk.substr(0, walk.find("\r\n####################\r\n\r\n"));
    std::string short_row = walk;
    short_row.replace(short_row.find("#m"), 20, "#m    %          e#");
    std::string bad_code = walk;
    bad_code[bad_code.find('%')] = '&';
    return {
        {"no such folder", {}, "nowhere: no such folder", {"nowhere"}},
        {"--episode without its folder", {}, "--episode needs a folder (--episode DIR)", {}},
        {"no map", with({{"MAP.TXT", ""}}), "ep/MAP.TXT: not found"},
        {"a map without a start", with({{"MAP.TXT", map_text("ABC", "00----------------00")}}),
         "ep/map.txt: no start \"!\"; a map has one"},
        {"a map with two starts", with({{"MAP.TXT", map_text("ABC", "0!---------------!00")}}),
         "ep/map.txt: 2 starts \"!\"; a map has one"},
        {"a map of eight rows", with({{"MAP.TXT", map3.substr(0, 8 * 21)}}),
         "ep/map.txt: holds 8 rows; a map has nine"},
        {"a map character that is none",
         with({{"MAP.TXT", map_text("ABC", "0!-----x----------00")}}),
         "ep/map.txt:5: column 8: byte 120 (\"x\") is not a map character (\"-\", \"A\" to \"L\", "
         "\"=\", \"0\", \"!\" or blank)"},
        {"a map without an entrance", with({{"MAP.TXT", map_text("")}, {"1.LEV", ""}}),
         "ep/map.txt: no entrance (the letters A to L)"},
        {"entrances with a gap", with({{"MAP.TXT", map_text("ACD")}, {"4.LEV", walk}}),
         "ep/map.txt: no entrance B though the map has D; entrances run from A without a gap"},
        {"an entrance twice", with({{"MAP.TXT", map_text("ABCB")}}),
         "ep/map.txt: entrance B is there 2 times; each level has one entrance"},
        {"a missing level", with({{"2.LEV", ""}}),
         "ep/2.LEV: not found (the map's entrance B leads to it)"},
        {"a level the map has no entrance for", with({{"4.LEV", walk}}),
         "ep/4.lev: the map has no entrance D for it"},
        {"a level of eight rows", with({{"2.LEV", eight_rows}}),
         "ep/2.lev: holds 8 lines; a level has nine rows"},
        {"a row of 19 cells", with({{"2.LEV", short_row}}),
         "ep/2.lev:7: a row has 20 cells, this one has 19"},
        {"a level past any level's size", with({{"3.LEV", walk + std::string(2u << 20, ' ')}}),
         "ep/3.lev: larger than 1 MiB; not read"},
        {"a byte that is no tile code", with({{"3.LEV", bad_code}}),
         "ep/3.lev:7: column 7: byte 38 (\"&\") is not a tile code"},
        {"a picture in the folder above",
         with({{"1.LEV", room("#m    %           e#", "../GAME.PIC")}}),
         "ep/1.lev:10: the picture \"../GAME.PIC\" lies outside the episode's folder; name a "
         "picture beside the level"},
        {"a picture on a drive", with({{"1.LEV", room("#m    %           e#", "\r\nC:\\ART.PIC")}}),
         "ep/1.lev:11: the picture \"C:\\ART.PIC\" lies outside the episode's folder; name a "
         "picture beside the level"},
        {"a picture that is not there", with({{"1.LEV", room("#m    %           e#", "GONE.PIC")}}),
         "ep/1.lev:10: the picture GONE.PIC is not in the folder"},
    };
}

// The files of a broken case: an empty text means the file is left out, and
// every name but MAP.TXT's and 2.LEV's is written in lower case, which the
// messages name as found.
std::map<std::string, std::string> files_of(const Broken& b) {
    std::map<std::string, std::string> files;
    for (const auto& [name, bytes] : b.files) {
        if (bytes.empty()) continue;
        const bool keep = name == "2.LEV" && b.files.at("2.LEV") == walk;
        files["ep/" + (keep ? name : lower(name))] = bytes;
    }
    files["GAME.PIC"] = read_all(qp6test::game_dir() + "/OUTPOST/BEACON.PIC");
    return files;
}

// The game ends at once, before any screen, with the message on stderr and
// the exit status of a bad option; qp6 check-episode says the same and
// gives the status of a folder it cannot read.
TEST(BrokenEpisodes, RefusedWithOneMessageNamingTheFile) {
    for (const Broken& b : broken_episodes()) {
        SCOPED_TRACE(b.what);
        qp6test::HarnessRun game;
        game.program = qp6test::program_path("quilpap6");
        game.args = {"--episode"};
        game.args.insert(game.args.end(), b.args.begin(), b.args.end());
        game.files = files_of(b);
        game.copy_shipped = {"sprites.qp6", "levels.qp6", "MAP.QP6", "QUILPAP6.CFG"};
        const qp6test::HarnessResult played = qp6test::run_headless(game);
        EXPECT_EQ(played.exit_status, 2);
        EXPECT_EQ(played.stderr_text, std::string("quilpap6: ") + b.says + "\n");
        EXPECT_TRUE(played.snap_text("final").empty()) << "a screen was shown";

        if (b.args.empty()) continue;
        qp6test::HarnessRun check;
        check.program = qp6test::program_path("qp6");
        check.args = {"check-episode", b.args[0]};
        check.files = files_of(b);
        const qp6test::HarnessResult checked = qp6test::run_headless(check);
        EXPECT_EQ(checked.exit_status, 2);
        EXPECT_EQ(checked.stderr_text, std::string("qp6 check-episode: ") + b.says + "\n");
    }
}

// check-episode's verdict on an episode the game plays but that cannot be
// won: a level that cannot be completed, and a map whose completed entrance
// cuts the way to the next.
TEST(CheckEpisode, FindsLevelsThatCannotBeCompletedAndEntrancesCutOff) {
    struct Case {
        const char* what;
        std::string map;
        std::string level2;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {"a walled-in exit",
         map_text("AB"),
         room("#m    %      #    e#"),
         {"ep/2.LEV: cannot be completed",
          "ep: an episode of 2 levels; it cannot be played to its end"}},
        {"an entrance that blocks the path once done",
         "00000000000000000000\n00000000000000000000\n00000000000000000000\n"
         "00000000000000000000\n0-A!--B0000000000000\n00000000000000000000\n"
         "00000000000000000000\n00000000000000000000\n00000000000000000000\n",
         walk,
         {"ep/2.LEV: solvable in",
          "ep/MAP.TXT: entrance B is cut off once A is done and the figure steps off A at (2, 5)"}},
        {"an entrance off the path",
         map_text("AB", "0!---0------------00"),
         walk,
         {"ep/MAP.TXT: entrance B at (7, 3) cannot be reached from the start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qp6test::HarnessRun run;
        run.program = qp6test::program_path("qp6");
        run.args = {"check-episode", "ep"};
        run.files = {{"ep/MAP.TXT", c.map}, {"ep/1.LEV", walk}, {"ep/2.LEV", c.level2}};
        const qp6test::HarnessResult r = qp6test::run_headless(run);
        EXPECT_EQ(r.exit_status, 1) << r.stderr_text;
        for (const std::string& says : c.says)
            EXPECT_NE(r.stdout_text.find(says), std::string::npos) << says << " in\n"
                                                                   << r.stdout_text;
    }
}

}  // namespace
}  // namespace qp6content
