// A message box for a program that has no terminal to write to (started
// from the desktop menu): the one thing it can still show before it ends.
#include <SDL.h>

#include "pc/internal.h"

namespace pc::detail {

bool show_message_box(const std::string& title, const std::string& text) {
    // Needs no window of ours and no video subsystem; fails quietly without
    // a display.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) ==
           0;
}

}  // namespace pc::detail
