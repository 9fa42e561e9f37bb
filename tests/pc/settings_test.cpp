// The settings table: the documentation follows its rows, every row reads
// its own default and is found by its names; and every program's --help,
// -h and /?, and an unknown option, end to end.
#include "pc/machine/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "pc/machine/options.h"
#include "pc/machine/usage.h"
#include "tests/pc/pc_fixture.h"
#include "tests/support/harness_run.h"

namespace {

using pc::settings::Setting;

// A file that cannot be opened gives an empty string, which between() then reports as a missing
// line.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines between the line holding `begin` and the one holding `end`.
std::string between(const std::string& text, const std::string& begin, const std::string& end) {
    // With the text "a\n<b>\nrow\n<e>\n" and the marks "<b>" and "<e>", b is 2, from is 6 and to
    // is 10. The last newline up to 10 is at 9, so four characters are taken: "row\n". Marks on
    // neighbouring lines give an empty string.
    const size_t b = text.find(begin);
    // A missing mark comes back as text in place of the rows, so the caller's comparison fails and
    // its message says which mark was not found.
    if (b == std::string::npos) return "(no line with \"" + begin + "\")";
    const size_t from = text.find('\n', b) + 1;
    const size_t to = text.find(end, from);
    if (to == std::string::npos) return "(no line with \"" + end + "\")";
    return text.substr(from, text.rfind('\n', to) + 1 - from);
}

TEST(SettingsTable, TheDocumentationFollowsItsRows) {
    struct Case {
        const char* file;
        const char* begin;
        const char* end;
        std::string written;
    } cases[] = {
        {"docs/platform.md", "<!-- The settings table", "<!-- End of the settings table",
         pc::usage::markdown_table()},
        {"docs/man/platform-options.scd", "; The settings,", "; End of the settings.",
         pc::usage::man_entries()},
    };
    for (const Case& c : cases) {
        const std::string text = read_file(std::string(QP6_SOURCE_DIR) + "/" + c.file);
        EXPECT_EQ(between(text, c.begin, c.end), c.written)
            << c.file << " differs from the settings table; its rows give:\n"
            << c.written;
    }
}

// The lookups are compared by address, so by_key() and by_option() must return the table's own row
// and not a copy. Two rows sharing a key would fail here too, since one pointer cannot equal both.
TEST(SettingsTable, EveryRowReadsItsDefaultAndItsNamesFindIt) {
    std::set<std::string> envs;
    for (const Setting& s : pc::settings::table()) {
        SCOPED_TRACE(s.env);
        EXPECT_TRUE(envs.insert(s.env).second) << "twice";
        // Fresh options for each row, so no value applied for an earlier row can carry over into
        // this one.
        pc::core::Options o;
        std::string problem;
        EXPECT_TRUE(pc::settings::apply(s, o, s.value, problem)) << problem;
        EXPECT_NE(*s.doc, '\0');
        // A row without a key must have no option either. The rest of the loop is skipped for it
        // because the key is looked up and joined into a string below, which a null pointer does
        // not allow.
        if (!s.key) {
            EXPECT_EQ(s.option, nullptr);  // the environment's alone
            continue;
        }
        EXPECT_EQ(pc::settings::by_key(s.key), &s);
        if (s.option) {
            EXPECT_EQ(pc::settings::by_option(s.option), &s);
        }
        if (s.alias) {
            EXPECT_EQ(pc::settings::by_option(s.alias), &s);
        }
        // The newlines at both ends make this a whole-line match: a default of 1 is not found in a
        // line that gives 10, nor a key at the tail of a longer one. A row whose in_file is false
        // must have no such line.
        const bool written =
            pc::options::default_settings_text().find(std::string("\n") + s.key + " = " + s.value +
                                                      "\n") != std::string::npos;
        EXPECT_EQ(written, s.in_file);
    }
}

TEST(SettingsTable, AProgramReadsAFlagByItsKey) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* key;
        bool seen;
    } cases[] = {
        {{}, "hold_last_screen", true},  // the default
        {{{"QP6_HOLD_LAST_SCREEN", "off"}}, "hold_last_screen", false},
        {{{"QP6_NO_MOUSE", "yes"}}, "no_mouse", true},
        {{}, "display", false},  // a choice of two words is no flag
        {{}, "no_such_key", false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so a body that never assigns it fails the
        // case.
        bool seen = !c.seen;
        // The fixture clears its own list of variables before it sets the case's, so QP6_NO_MOUSE
        // still reaches the program.
        pctest::run_program([&] { seen = pc::flag_setting(c.key); }, pctest::Given{"", c.env});
        EXPECT_EQ(seen, c.seen) << c.key;
        for (const auto& kv : c.env) unsetenv(kv.first.c_str());
    }
}

// Run where no window can open: a program that tried would exit 1.
qp6test::HarnessRun without_display(const std::string& program, std::vector<std::string> args) {
    qp6test::HarnessRun run;
    run.program = qp6test::program_path(program);
    run.args = std::move(args);
    run.env = {{"QP6_DISPLAY", "window"},
               {"DISPLAY", ""},
               {"WAYLAND_DISPLAY", ""},
               {"SDL_VIDEODRIVER", ""}};
    return run;
}

// Help wins wherever it stands among the arguments: after a valid option, as in "--scale=2 -h",
// and before an unknown one, as in "--help --bogus", which still exits 0.
TEST(Usage, HelpPrintsEveryOptionAndSettingWithoutAWindow) {
    const std::string game_help =
        "The Quill Papers 6 is an exciting platform game by the OWL team. Just type\n"
        "QUILPAP6 to play.\n";
    struct Case {
        const char* program;
        std::vector<std::string> args;
        const char* first_form;  // what the usage's first line offers
        bool own_help;           // the game's own help lines come first
    } cases[] = {
        {"quilpap6", {"--help"}, "start at the main menu", false},
        {"quilpap6", {"--scale=2", "-h"}, "start at the main menu", false},
        {"quilpap6", {"/?"}, "start at the main menu", true},
        {"quilpap6", {"-?"}, "start at the main menu", true},
        {"tileplan", {"--help"}, "the level editor", false},
        {"tileplan", {"/?"}, "the level editor", false},
        {"pixshop", {"-h"}, "the sprite editor", false},
        {"pixshop", {"--no-mouse", "/?"}, "the sprite editor", false},
        {"setup", {"--help", "--bogus"}, "QUILPAP6.CFG", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + testing::PrintToString(c.args));
        const auto r = qp6test::run_headless(without_display(c.program, c.args));
        EXPECT_EQ(r.exit_status, 0) << r.stderr_text;
        EXPECT_EQ(r.stderr_text, "");
        std::string out = r.stdout_text;
        if (c.own_help) {
            ASSERT_EQ(out.substr(0, game_help.size()), game_help);
            // Drops the game's lines and the one character after them, so that the text begins
            // with the usage line as in the other cases.
            out = out.substr(game_help.size() + 1);
        }
        const std::string first = out.substr(0, out.find('\n'));
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the line begins with the usage text.
        EXPECT_EQ(first.rfind(std::string("Usage: ") + c.program + " [OPTION]...", 0), 0u) << first;
        EXPECT_NE(first.find(c.first_form), std::string::npos) << first;
        for (const Setting& s : pc::settings::table()) {
            EXPECT_NE(out.find(s.env), std::string::npos) << s.env;
            if (s.option) {
                EXPECT_NE(out.find(pc::settings::option_text(s)), std::string::npos);
            }
            // A row with an empty default or no key has no such phrase to look for; its variable's
            // name was still checked above.
            if (*s.value && s.key) {
                EXPECT_NE(out.find(std::string(s.key) + ", " + s.env + "; default " + s.value),
                          std::string::npos)
                    << s.key;
            }
        }
        // The settings folder is expected beside the run's own: a dir of /t/run gives /t/config.
        // The quilpap6 folder below it is the same for all the programs.
        const std::string config = r.dir.substr(0, r.dir.rfind('/')) + "/config";
        EXPECT_NE(out.find("Settings file: " + config + "/quilpap6/settings.ini"),
                  std::string::npos);
        EXPECT_TRUE(r.snap_text("final").empty());  // nothing ran in the harness's sense
    }
}

TEST(Usage, AnUnknownOptionIsOneLineNamingItAndHelp) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {"quilpap6", {"--bogus"}, "--bogus"},
        {"tileplan", {"--scale=2", "--zoom=3"}, "--zoom"},
        {"setup", {"--helpme"}, "--helpme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        auto run = without_display(c.program, c.args);
        run.env["QP6_DISPLAY"] = "headless";  // no message box either
        const auto r = qp6test::run_headless(run);
        EXPECT_EQ(r.exit_status, 2);
        EXPECT_EQ(r.stdout_text, "");
        const std::string& e = r.stderr_text;
        // Must come before the one-line check: for an empty text, find() gives npos and size() - 1
        // wraps round to the same value, so that check would pass.
        ASSERT_FALSE(e.empty());
        EXPECT_EQ(e.find('\n'), e.size() - 1) << e;  // one line
        EXPECT_NE(e.find(std::string("unknown option ") + c.named), std::string::npos) << e;
        EXPECT_NE(e.find(std::string(c.program) + " --help"), std::string::npos) << e;
    }
}

}  // namespace
