// User levels end to end: chosen at the menu's listing and prompt or named on
// the command line, replayed after lost lives, and their endings.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/map/game_fixture.h"

namespace qp6test {
namespace {

// Plays user levels by script and judges each run by the snapshots and exit status it leaves. A
// test builds a map from file names to bytes, hands it to run_game with a key script, and reads
// the result through the shows_ helpers: text for the menu and messages, pixels for a level.
// with_user_level supplies the usual files; tests that need other levels, pictures or no level at
// all start from game_files(plain_map()) instead. The snapshot "final" is read as the screen at
// the end of the run, though no script here asks for it.
PlainRows plain_map() {
    PlainRows rows;
    for (auto& row : rows) row = std::string(20, ' ');
    rows[1] = "!-A                 ";
    return rows;
}

// A game directory with one user level, MYLEVEL.LEV, whose Right key
// completes it and R gives it up.
std::map<std::string, std::string> with_user_level() {
    auto files = game_files(plain_map());
    files["MYLEVEL.LEV"] = user_level_file(exit_beside_start_level());
    return files;
}

// The text has to lie within one line of the screen. A snapshot that was not taken reads as no
// lines and gives false.
bool screen_shows(const HarnessResult& r, const std::string& snap, const std::string& text) {
    for (const std::string& line : r.snap_text(snap))
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// The menu is known by this one phrase, so a change of its wording must be made here too.
bool shows_menu(const HarnessResult& r, const std::string& snap) {
    return screen_shows(r, snap, "Click a button using the mouse");
}

// The fixture level's floor of bricks, drawn while the level is played.
bool shows_level(const HarnessResult& r, const std::string& snap) {
    // The size is tested first, so an absent snapshot gives false before cell_colour looks into
    // it. The two cells are the left and right ends of row 9.
    const auto idx = r.snap_idx(snap);
    return idx.size() == 320u * 200u && cell_colour(idx, 1, 9) == sprite_colour(37) &&
           cell_colour(idx, 20, 9) == sprite_colour(37);
}

// The extension is written out here, whereas a name typed at the prompt gets .LEV appended.
const std::vector<std::string> command_line = {"/USERLEVEL", "MYLEVEL.LEV"};
const std::string prompt = "Enter filename (no extension, press ENTER to back out):? ";
const std::string no_levels =
    "There are no user levels in the Quill Papers 6 directory. Please press a key...";

TEST(UserLevel, ListsTheLevelsAndAsksForAName) {
    const auto r = run_game(Script().key("U").snap("prompt"), with_user_level());
    const auto text = r.snap_text("prompt");
    const auto attr = r.snap_attr("prompt");
    ASSERT_GE(text.size(), 5u);
    ASSERT_GE(attr.size(), 5u);
    // The listing in yellow on the menu's green, a blank line, the prompt in white.
    EXPECT_NE(text[1].find("MYLEVEL"), std::string::npos) << text[1];
    // The first two characters are the leftmost cell's attribute in hex: 2 is the green background
    // and E the yellow text; F, further down, is white.
    EXPECT_EQ(attr[1].substr(0, 2), "2E");
    // npos means that the line holds nothing but blanks; an empty line passes as well.
    EXPECT_EQ(text[3].find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(text[4].substr(0, prompt.size()), prompt);
    EXPECT_EQ(attr[4].substr(0, 2), "2F");
}

// One name for the prompt. With plays true the level must be on the screen afterwards, with false
// the menu.
struct TypedCase {
    const char* name;
    const char* typed;
    bool plays;
};
// GoogleTest finds this by the namespace of TypedCase, so the two must stay together. Without it a
// failure would print the raw bytes of the struct, which are mostly pointers.
void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

class TypedName : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedName, PlaysTheNameWithLevAppendedOrGoesBackToTheMenu) {
    const TypedCase& c = GetParam();
    const auto r = run_game(Script().key("U").type(c.typed).snap("after"), with_user_level());
    EXPECT_EQ(shows_level(r, "after"), c.plays);
    EXPECT_EQ(shows_menu(r, "after"), !c.plays);
    EXPECT_FALSE(screen_shows(r, "after", "A file is missing"));
}

// The function at the end names the cases, so that a failure reads Names/TypedName, the test's
// name, then /Lower and not /0. GoogleTest needs these names to be unique and without blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Names, TypedName,
    testing::Values(TypedCase{"Lower", "mylevel", true}, TypedCase{"Mixed", "MyLevel", true},
                    TypedCase{"Blanks", "  mylevel  ", true},
                    // ".LEV" is appended to it as well: MYLEVEL.LEV.LEV is not found.
                    TypedCase{"WithExtension", "mylevel.lev", false},
                    TypedCase{"Missing", "nosuch", false}, TypedCase{"EnterAlone", "", false}),
    [](const testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

TEST(UserLevel, PlayedWithoutTheStatusBarFrame) {
    const auto r = run_game(Script().key("U").type("mylevel").snap("level"), with_user_level());
    const auto idx = r.snap_idx("level");
    ASSERT_EQ(idx.size(), 320u * 200u);
    EXPECT_EQ(pixel(idx, 0, 181), 0);
    EXPECT_EQ(pixel(idx, 319, 195), 0);
}

// No key comes between Right and the snapshot, so a closing screen that waited for one would still
// be showing and fail the test.
TEST(UserLevel, CompletingReturnsToTheMenuAtOnce) {
    const auto r =
        run_game(Script().key("U").type("mylevel").key("Right").snap("after"), with_user_level());
    EXPECT_TRUE(shows_menu(r, "after"));
    EXPECT_FALSE(screen_shows(r, "after", "You Win!"));
}

// Four presses of R still leave the level on the screen and the fifth brings the menu, which fixes
// the number of lives at five.
TEST(UserLevel, ReplayedAfterEachLostLifeUntilTheLast) {
    Script s = Script().key("U").type("mylevel").keys({"R", "R", "R", "R"}).snap("last_life");
    s.key("R").snap("after");
    const auto r = run_game(s, with_user_level());
    EXPECT_TRUE(shows_level(r, "last_life"));
    EXPECT_TRUE(shows_menu(r, "after"));
    EXPECT_FALSE(screen_shows(r, "after", "YOU LOSE."));
}

// Status 0 tells that the program ended by itself: had it gone on to wait at the menu, the idle
// limit would have ended it with status 3.
TEST(UserLevel, CommandLineLevelEndsTheProgramWhenCompleted) {
    const auto r = run_game(Script().snap("level").key("Right"), with_user_level(), command_line);
    EXPECT_TRUE(shows_level(r, "level"));
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_FALSE(shows_menu(r, "final"));
}

// The lives count as they do from the menu: the fifth R is the last, but here it ends the program.
TEST(UserLevel, CommandLineLevelEndsTheProgramWithTheLastLife) {
    const auto r = run_game(Script().keys({"R", "R", "R", "R"}).snap("last_life").key("R"),
                            with_user_level(), command_line);
    EXPECT_TRUE(shows_level(r, "last_life"));
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_FALSE(shows_menu(r, "final"));
    EXPECT_FALSE(screen_shows(r, "final", "YOU LOSE."));
}

// The script is empty, so a message that waited for a key would hold the program until the idle
// limit and the status would not be 0.
TEST(UserLevel, MissingCommandLineLevelEndsTheProgramSilently) {
    const auto r = run_game(Script(), with_user_level(), {"/USERLEVEL", "NOSUCH.LEV"});
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_FALSE(screen_shows(r, "final", "A file is missing"));
    EXPECT_FALSE(shows_menu(r, "final"));
}

// The typed name is nodir\x, with one backslash. A plain name that is not found goes straight back
// to the menu (the Missing case of TypedName); a missing directory shows an error screen first.
TEST(UserLevel, NameThatCannotBeOpenedIsNotRetried) {
    // A directory that does not exist: the general error screen once, then
    // the menu (trying the same name again would only fail again).
    const auto r =
        run_game(Script().key("U").type("nodir\\x").snap("error").key("Space").snap("after"),
                 with_user_level());
    EXPECT_TRUE(screen_shows(r, "error", "Error number: 76"));
    EXPECT_TRUE(shows_menu(r, "after"));
}

// The same round is made twice in one run, to show that the menu still works after the message and
// that the second U does not reach the prompt either.
TEST(UserLevel, NoLevelFilesShowsTheMessageThenTheMenu) {
    const auto r = run_game(Script()
                                .key("U")
                                .snap("first")
                                .key("Space")
                                .snap("menu")
                                .key("U")
                                .snap("second")
                                .key("Space")
                                .snap("menu_again"),
                            game_files(plain_map()));
    EXPECT_TRUE(screen_shows(r, "first", no_levels));
    EXPECT_FALSE(screen_shows(r, "first", prompt));
    EXPECT_TRUE(shows_menu(r, "menu"));
    EXPECT_FALSE(screen_shows(r, "second", prompt));
    EXPECT_TRUE(shows_menu(r, "menu_again"));
}

// The screen names no file; stderr names the one that is missing.
TEST(UserLevel, MissingUserArtEndsTheGameWithTheMissingFileScreen) {
    auto files = game_files(plain_map());
    files["ARTLESS.LEV"] = user_level_file(exit_beside_start_level(), {"GONE.PIC"});
    const auto r = run_game(Script().key("U").type("artless"), files);
    EXPECT_TRUE(screen_shows(r, "final", "A file is missing from THE QUILL PAPERS"));
    EXPECT_FALSE(screen_shows(r, "final", "GONE.PIC"));
    EXPECT_NE(r.stderr_text.find("quilpap6: GONE.PIC: file not found (error 53)\n"),
              std::string::npos)
        << r.stderr_text;
    EXPECT_NE(r.exit_status, 3);  // ended by the game, not by the idle limit
}

// Each file error the handler shows is named on stderr; the silent ones (a
// user level that is not there) are not.
TEST(UserLevel, FileErrorsOnTheScreenAreNamedOnStderr) {
    auto files = game_files(plain_map());
    files["SHORT.LEV"] = "#m  e#\r\n";
    auto r = run_game(Script().key("U").type("SHORT").key("Q"), files);
    EXPECT_TRUE(screen_shows(r, "final", "Error number: 62"));
    EXPECT_NE(r.stderr_text.find("quilpap6: SHORT.LEV: input past end of file (error 62)\n"),
              std::string::npos)
        << r.stderr_text;

    r = run_game(Script().key("U").type("nothere").snap("menu"), with_user_level());
    EXPECT_TRUE(shows_menu(r, "menu"));
    EXPECT_EQ(r.stderr_text.find("NOTHERE"), std::string::npos) << r.stderr_text;
}

TEST(UserLevel, UserArtNamedOutsideTheLevelsDirectoryIsAMissingPicture) {
    // Each name reaches a file that is there (or a drive without a disk);
    // none is opened. The same picture named plainly is shown.
    const std::string red_beside = "RED.PIC";
    // The names cover both kinds of slash, paths from the root, a drive letter in either case,
    // another drive and a subdirectory.
    for (const std::string name :
         {"../OUTSIDE.PIC", "..\\OUTSIDE.PIC", "/etc/passwd", "C:\\etc\\passwd", "c:../OUTSIDE.PIC",
          "A:RED.PIC", "SUB/RED.PIC"}) {
        auto files = game_files(plain_map());
        PlainRows rows = exit_beside_start_level();
        // Code 200 shows the first picture the level names. Rows count from 1 but characters from
        // 0, so rows[5][4] is the cell read back as (5, 5).
        rows[5][4] = static_cast<char>(200);
        files["OUT.LEV"] = user_level_file(rows, {name});
        // The harness joins this name to the run directory, so the file lands one level above it,
        // still inside the scratch root.
        files["../OUTSIDE.PIC"] = picture_file(40);
        files["SUB/RED.PIC"] = picture_file(40);
        files[red_beside] = picture_file(40);
        const auto r = run_game(Script().key("U").type("out").snap("level"), files);
        EXPECT_TRUE(screen_shows(r, "final", "A file is missing from THE QUILL PAPERS")) << name;
        EXPECT_FALSE(shows_level(r, "level")) << name;
        EXPECT_NE(r.exit_status, 3) << name;  // ended by the game, not by the idle limit
    }
    auto files = game_files(plain_map());
    PlainRows rows = exit_beside_start_level();
    rows[5][4] = static_cast<char>(200);
    // The drive prefix alone is no reason to refuse a name: c:RED.PIC finds RED.PIC in the level's
    // directory, while c:../OUTSIDE.PIC above is turned down for what follows the prefix.
    files["HERE.LEV"] = user_level_file(rows, {"c:" + red_beside});
    files[red_beside] = picture_file(40);
    const auto r = run_game(Script().key("U").type("here").snap("level"), files);
    // This is an ASSERT because shows_level also proves that the snapshot has its full size, which
    // cell_colour on the next line relies on.
    ASSERT_TRUE(shows_level(r, "level"));
    EXPECT_EQ(cell_colour(r.snap_idx("level"), 5, 5), 40);
}

TEST(UserLevel, UserArtSlotKeepsItsPictureFromAnEarlierLevel) {
    constexpr int red = 40;
    auto files = game_files(plain_map());
    PlainRows first = exit_beside_start_level();
    first[5][4] = static_cast<char>(200);  // slot 0 at (5, 5)
    PlainRows second = exit_beside_start_level();
    // The cell differs from the first level's, so red at (6, 5) cannot be left over from the
    // earlier screen.
    second[5][5] = static_cast<char>(200);  // slot 0 at (6, 5), not named here
    files["ART1.LEV"] = user_level_file(first, {"RED.PIC"});
    files["ART2.LEV"] = user_level_file(second);
    files["RED.PIC"] = picture_file(red);
    // Right completes ART1 and returns to the menu, so ART2 is played by the same process. With a
    // run for each level there would be no earlier picture to keep.
    const auto r = run_game(
        Script().key("U").type("art1").snap("first").key("Right").key("U").type("art2").snap(
            "second"),
        files);
    const auto one = r.snap_idx("first");
    const auto two = r.snap_idx("second");
    ASSERT_EQ(one.size(), 320u * 200u);
    ASSERT_EQ(two.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(one, 5, 5), red);
    EXPECT_EQ(cell_colour(two, 6, 5), red);
}

}  // namespace
}  // namespace qp6test
