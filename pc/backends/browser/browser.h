// The browser backend's entry points for the rest of the emulated PC in the
// WebAssembly build (machine start-up and SHELL).
#pragma once

#include <memory>
#include <string>

#include "pc/internal.h"

namespace pc::detail {

// The page's canvas, keyboard, mouse, Web Audio and storage: the only
// display of the WebAssembly build.
std::unique_ptr<Backend> make_browser_backend(const std::string& title, double volume);

// SHELL in the page: the page runs the named program (its first word, with
// the rest as arguments) in a module of its own on the same canvas and
// directory, and this returns when it has ended. False when the page has no
// such program.
bool run_page_program(const std::string& command);

// A gamepad's key down or up, from the page; place names the pad's button
// or arrow (as a keyboard key's place names it).
void pad_key(const std::string& place, const std::string& code, bool down);

}  // namespace pc::detail
