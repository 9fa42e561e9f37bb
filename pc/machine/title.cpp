// The host's title (the window's, the page's): set by the program wherever
// it likes, passed on to the backend only when it changes, so that a loop
// setting it on every pass costs a string compare.
#include "pc/core.h"

namespace pc {

void set_title(const std::string& title) {
    core::Machine& m = core::machine();
    if (title == m.title) return;
    m.title = title;
    m.backend->set_title(title);
}

const std::string& title() {
    return core::machine().title;
}

}  // namespace pc
