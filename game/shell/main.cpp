// QUILPAP6: the game's program on the emulated PC.
//
// The run: program entry, then a loop around the restart entry (see
// run_quilpap6 in startup.cpp). The endings, quitting to the menu from the
// world map and the end of a user level started from the menu throw back to
// that loop; nothing else jumps.
//
// The program ends (pc::end_program) in exactly these ways:
//   - the menu's Exit choice, after the credits page (menu.cpp);
//   - the help text for "/?", "-?" or "?" (startup.cpp);
//   - the end of a user level named on the command line (user_level.cpp);
//   - the error handler: insufficient memory, a missing file, or Q / Escape
//     on the general error screen (errors.cpp);
//   - the window being closed (the emulated PC); during a run on the world
//     map that is kept, the map or the level keeps the run first.
//
// Files: the shipped data (sprites.qp6, levels.qp6, MAP.QP6) is looked for in
// the current directory first, then in the installed data directory
// (pc::open_shipped), so a copied game directory reads its own files and the
// installed game runs from anywhere. QUILPAP6.CFG, QUILPAP6.SAV (the kept
// run) and the user levels belong to the player and are only ever looked for
// in the current directory; an episode keeps its run in its own folder.
//
// --episode DIR (among the leading options) plays a level maker's episode
// in place of the built-in levels and the shipped map: the folder is read
// and checked here, before the PC starts, and a folder that is no episode
// is refused with one message naming the file (common/episode.h).
#include <cstdio>
#include <string>
#include <vector>

#include "common/episode.h"
#include "game/session/game_state.h"
#include "game/shell/shell.h"
#include "pc/pc.h"

namespace {

constexpr int status_refused = 2;  // as for a bad option

// Takes "--episode DIR" or "--episode=DIR" out of the leading options;
// false when it has no folder.
bool take_episode_option(std::vector<char*>& args, std::string& folder, bool& given) {
    const std::string option = "--episode";
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string a = args[i];
        if (a == "--" || a.rfind("--", 0) != 0) break;
        if (a == option || a.rfind(option + "=", 0) == 0) {
            given = true;
            size_t taken = 1;
            if (a == option) {
                if (i + 1 >= args.size()) return false;
                folder = args[i + 1];
                taken = 2;
            } else {
                folder = a.substr(option.size() + 1);
            }
            args.erase(args.begin() + static_cast<long>(i),
                       args.begin() + static_cast<long>(i + taken));
            return !folder.empty();
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const pc::Usage usage{
        {{"", "start at the main menu"},
         {"/USERLEVEL FILE.LEV", "play that level at once (the name as typed, with .LEV)"},
         {"--episode DIR", "play the episode in DIR (its MAP.TXT, 1.LEV onwards) on the map"},
         {"/?", "the game's own help text (also -? and ?)"}},
        {"/?", "-?", "?"}};
    std::vector<char*> args(argv, argv + argc);
    std::string folder;
    bool episode = false;
    if (!take_episode_option(args, folder, episode)) {
        std::fprintf(stderr, "quilpap6: --episode needs a folder (--episode DIR)\n");
        return status_refused;
    }
    if (episode) {
        std::string problem;
        if (!common::read_episode(folder, qp6::game.episode, problem)) {
            std::fprintf(stderr, "quilpap6: %s\n", problem.c_str());
            return status_refused;
        }
    }
    return pc::run(static_cast<int>(args.size()), args.data(), "QUILPAP6", usage,
                   [] { qp6::run_quilpap6(); });
}
