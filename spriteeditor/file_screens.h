// The frame of the editor: the text-mode start screen (listing, directory and
// drive changes, new picture, loading), saving, the status line, quitting and
// the program's single error handler.
#pragma once

#include "spriteeditor/editor_state.h"

namespace pixshop {

// Installs the one handler for every run-time error of the program.
void install_error_handler();

// Runs the start screen until a picture is ready, then the drawing screen;
// returns when the drawing screen is left with L.
void start_screen(EditorState& state);

// Key S: asks for a name and writes the picture.
void save_picture(EditorState& state);
// Row 23, column 1, in the colour in use.
void show_status_line(const EditorState& state);
// Esc: back to the text screen and out.
[[noreturn]] void quit_editor();

// The program: the start screen and the drawing screen, in turn, for ever.
void pixshop_main();

}  // namespace pixshop
