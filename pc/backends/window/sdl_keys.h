// Host keys to the PC's keyboard buffer: which SDL key presses become which
// keys (as inkey() returns them), and which are the window's own.
#pragma once

#include <SDL.h>

#include <string>

namespace pc::sdl {

// What the window does with a key press itself; such keys never reach the
// program.
enum class WindowKey { none, toggle_fullscreen, screenshot };
WindowKey window_key(SDL_Keycode key, Uint16 modifiers);

// The buffer key for a key press that gives no text input: Enter, Esc,
// Backspace, Tab (Shift+Tab as the extended 15), the cursor block, F1..F10,
// the keypad without Num Lock, Ctrl+letter as its control code. Empty when
// the key gives nothing here (printable keys arrive as text input instead).
std::string key_for_press(SDL_Keycode key, Uint16 modifiers);

// The buffer keys for text input (UTF-8): each character of code page 437's
// ASCII half as itself; anything else is dropped.
std::string keys_for_text(const char* utf8);

}  // namespace pc::sdl
