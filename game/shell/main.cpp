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
//   - the window being closed (the emulated PC).
//
// Files: the shipped data (sprites.qp6, levels.qp6, MAP.QP6) is looked for in
// the current directory first, then in the installed data directory
// (pc::open_shipped), so a copied game directory reads its own files and the
// installed game runs from anywhere. QUILPAP6.CFG and the user levels belong
// to the player and are only ever looked for in the current directory.
#include "game/shell/shell.h"
#include "pc/pc.h"

int main(int argc, char** argv) {
    const pc::Usage usage{
        {{"", "start at the main menu"},
         {"/USERLEVEL FILE.LEV", "play that level at once (the name as typed, with .LEV)"},
         {"/?", "the game's own help text (also -? and ?)"}},
        {"/?", "-?", "?"}};
    return pc::run(argc, argv, "QUILPAP6", usage, [] { qp6::run_quilpap6(); });
}
