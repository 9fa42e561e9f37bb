// The desktop launcher: it seeds a new player's game directory with the
// shipped settings, example levels and example episode, never over a file of the player's
// (names matched without case, as the game matches them), and never fails
// to start the game over a file it only wanted to seed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

class Launcher : public qp6test::InScratchDir {
  protected:
    // An installed layout: bin/ with the launcher and a game that notes
    // where it ran, share/quilpap6 with what the package ships.
    void SetUp() override {
        InScratchDir::SetUp();
        fs::create_directories("bin");
        fs::create_directories("share/quilpap6");
        fs::copy_file(QP6_LAUNCHER, "bin/quilpap6-launch");
        write("bin/quilpap6", "#!/bin/sh\npwd > \"$HOME/ran-in\"\necho \"$@\" > \"$HOME/args\"\n");
        ::chmod("bin/quilpap6", 0755);
        ::chmod("bin/quilpap6-launch", 0755);
        write("share/quilpap6/QUILPAP6.CFG", "1\r\n1\r\n");
        write("share/quilpap6/EXAMPLE.LEV", "shipped");
        write("share/quilpap6/ART.PIC", "shipped");
        fs::create_directories("share/quilpap6/OUTPOST");
        write("share/quilpap6/OUTPOST/MAP.TXT", "shipped");
        fs::create_directories("home/.local/share/quilpap6");
    }
    // The launcher's exit status (the game's: 0 when it ran).
    int launch() {
        const std::string command = "HOME=\"" + (dir_ / "home").string() +
                                    "\" XDG_DATA_HOME= bin/quilpap6-launch --level 3 2>launch.err";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::vector<std::string> game_files() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator("home/.local/share/quilpap6"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    bool game_ran() const {
        return read("home/ran-in") ==
               fs::canonical(dir_ / "home/.local/share/quilpap6").string() + "\n";
    }
};

TEST_F(Launcher, SeedsAFirstStartAndNeverAPlayersFile) {
    const std::string game = "home/.local/share/quilpap6/";
    struct Case {
        const char* what;
        std::function<void()> before;
        std::vector<std::string> files;  // the game directory afterwards
    };
    const Case cases[] = {
        {"a first start", [] {}, {"ART.PIC", "EXAMPLE.LEV", "OUTPOST", "QUILPAP6.CFG"}},
        {"the player's settings in other letter case",
         [&] { write(game + "Quilpap6.Cfg", "2\r\n0\r\n"); },
         {"Quilpap6.Cfg"}},
        {"a link to settings that are gone",
         [&] { fs::create_symlink("gone/QUILPAP6.CFG", game + "QUILPAP6.CFG"); },
         {"QUILPAP6.CFG"}},
        {"a player's level of a shipped name in other letter case",
         [&] { write(game + "example.lev", "mine"); },
         {"ART.PIC", "OUTPOST", "QUILPAP6.CFG", "example.lev"}},
        {"a player's folder of the example episode's name in other letter case",
         [&] { fs::create_directories(game + "outpost"); },
         {"ART.PIC", "EXAMPLE.LEV", "QUILPAP6.CFG", "outpost"}},
        {"a game directory that cannot be written", [&] { ::chmod(game.c_str(), 0555); }, {}},
    };
    for (const auto& c : cases) {
        fs::remove_all("home");
        fs::create_directories(game);
        c.before();
        // Root may write where the mode says no: that case shows nothing.
        if (c.files.empty() && ::access(game.c_str(), W_OK) == 0) continue;
        EXPECT_EQ(launch(), 0) << c.what << ": " << read("launch.err");
        EXPECT_TRUE(game_ran()) << c.what;
        EXPECT_EQ(read("home/args"), "--level 3\n") << c.what;
        EXPECT_EQ(game_files(), c.files) << c.what;
        if (fs::exists(game + "example.lev")) {
            EXPECT_EQ(read(game + "example.lev"), "mine");
        }
        if (fs::exists(game + "OUTPOST")) {
            EXPECT_EQ(read(game + "OUTPOST/MAP.TXT"), "shipped") << c.what;
        }
        if (fs::exists(game + "outpost")) {
            EXPECT_TRUE(fs::is_empty(game + "outpost")) << c.what;
        }
        ::chmod(game.c_str(), 0755);
    }
}

}  // namespace
