// F5 on the editing screen: the level in memory played in the game, as the
// game plays a level named on its command line, from a file of its own in
// the current directory (so the user art the level names is found where it
// always is), then the editing screen again as it was.
#include <string>

#include "common/level_file.h"
#include "leveleditor/editor.h"

namespace tileplan {

namespace {

// The game ships beside this program: the shell runs no other.
const std::string play_command = "QUILPAP6 /USERLEVEL ";
// "~PLAY1.LEV" and on: a name that says what it is, never one that is taken.
const std::string scratch_stem = "~PLAY";
const std::string level_extension = ".LEV";

enum MouseFunction { mouse_show = 1, mouse_hide = 2 };

// The level's file is gone however the play ends, a close of the window
// during the game included.
struct ScratchLevel {
    std::string name;
    ScratchLevel() = default;
    ScratchLevel(const ScratchLevel&) = delete;
    ScratchLevel& operator=(const ScratchLevel&) = delete;
    ~ScratchLevel() { pc::remove_scratch_file(name); }
};

// Writes the level as a save does, user-art names included; 0 or the error
// that stopped it. The name is found inside the writer, so that an error of
// making the file comes back as a failed save's does.
int write_scratch_level(const EditorState& state, ScratchLevel& level) {
    return pc::save_file(scratch_stem, level_extension, [&](const std::string&) {
        level.name = pc::create_scratch_file(scratch_stem, level_extension);
        if (level.name.empty()) return;
        pc::write_file_atomic(
            level.name, common::user_level_lines(level_rows(state.grid), state.user_art_names));
    });
}

}  // namespace

void play_test(EditorState& state) {
    pc::mouse(mouse_hide);
    pc::screen(pc::Mode::text80x25);
    {
        ScratchLevel level;
        const int error = write_scratch_level(state, level);
        if (error != 0) {
            report_unwritten_level(error);
        } else if (!pc::shell(play_command + level.name)) {
            // The shell has said that there is no game beside this program.
            pc::print_line("Press a key...");
            pc::wait_key();
        }
    }
    // The level, its saved flag, the current tile and the pointer are as
    // they were: only the screen is drawn again.
    pc::screen(pc::Mode::graphics320x200);
    draw_screen(state, ScreenMode::level);
    pc::mouse(mouse_show);
}

}  // namespace tileplan
