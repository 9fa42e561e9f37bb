// The keyboard mapping of the browser backend: a DOM key event (its `key`
// value and modifiers) to the key as inkey() gives it. No emscripten here,
// so the mapping builds and can be checked anywhere.
#pragma once

#include <string>

namespace pc::browser {

struct KeyPress {
    std::string key;  // KeyboardEvent.key: "a", "Enter", "ArrowUp", "F5", ...
    bool shift = false, ctrl = false, alt = false, meta = false;
};

// The key for the program ("" when the press means nothing to it).
std::string key_for_press(const KeyPress& press);

// Whether the page keeps the browser's own meaning of the press (reload,
// developer tools, closing the tab): the program may see it too.
bool browser_keeps(const KeyPress& press);

}  // namespace pc::browser
