// The drawing screen: the magnified picture, the preview, the panel, and the
// loop that turns keys and mouse readings into edits.
#pragma once

#include "spriteeditor/editor_state.h"

namespace pixshop {

// Switches to graphics, puts the cursor at (1, 1), redraws everything and runs
// the drawing loop. Returns when the user leaves for the start screen (L);
// Esc and errors end the program from inside.
void enter_drawing_screen(EditorState& state);

// Draws the whole drawing screen again as it was, after a message went over
// it.
void redraw_drawing_screen(const EditorState& state);

// A picture begun or loaded: nothing to undo, nothing changed yet.
void picture_replaced(EditorState& state);

}  // namespace pixshop
