// How a run ends: closing the window (at once, or through the program's own
// question when it guards unsaved work), the error screen's text for stderr,
// and the window's hold of the last screen after a program ended by itself
// (or of the screen it kept for its end before leaving it blank).
#include <algorithm>
#include <cstdio>

#include "pc/core.h"

namespace pc {

namespace core {

namespace {

bool guarding_unsaved_work() {
    const Machine& m = machine();
    return m.close_guard && m.close_guard();
}

// A screen with nothing on it to read (a program that cleared it on its
// way out) need not be held.
bool screen_blank() {
    const Video& v = video();
    if (v.mode == Mode::text80x25)
        return std::all_of(v.text.begin(), v.text.end(), [](const TextCell& c) {
            return c.code == 0 || c.code == ' ' || c.code == 255;
        });
    return std::all_of(v.pixels.begin(), v.pixels.end(),
                       [&](std::uint8_t p) { return p == v.pixels.front(); });
}

int buttons_down() {
    const Input& in = input();
    return (in.host_buttons | in.script_buttons) & 3;
}

}  // namespace

void force_quit() {
    Machine& m = machine();
    m.quit_requested = true;
    m.closed_by_user = true;
}

std::string screen_text() {
    const Video& v = video();
    const bool text = v.mode == Mode::text80x25;
    const int columns = text ? 80 : 40;
    std::vector<std::string> rows;
    for (int r = 0; r < 25; ++r) {
        std::string row;
        int kept = 0;  // bytes up to the last character that is not blank
        for (int c = 0; c < columns; ++c) {
            const size_t i = static_cast<size_t>(r * columns + c);
            const std::uint8_t code = text ? v.text[i].code : v.grid_chars[i];
            const bool blank = code == 0 || code == ' ';
            row += blank ? std::string(" ") : cp437_to_utf8(code);
            if (!blank) kept = static_cast<int>(row.size());
        }
        row.resize(static_cast<size_t>(kept));
        rows.push_back(row);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string out;
    for (const std::string& row : rows) out += row + "\n";
    return out;
}

void hold_last_screen() {
    Machine& m = machine();
    if (!m.settings.hold_last_screen || m.closed_by_user || m.quit_requested || m.close_pending)
        return;
    // A blank screen at the end is held only when the program kept the
    // screen before it (keep_screen_for_end).
    detail::Frame last;
    if (!screen_blank())
        detail::render_frame(last, true);
    else if (m.have_kept_screen)
        last = m.kept_screen;
    else
        return;
    if (!m.backend->hold_last_screen(last, detail::last_screen_hint)) return;
    detail::trace("hold");
    Input& in = input();
    // Keys typed ahead were meant for the program; the hold waits for a
    // new one. A button still down from the last click must be let go first.
    in.keys.clear();
    in.typematic.release_all();
    bool released = buttons_down() == 0;
    for (;;) {
        // A script played in the window answers as the user would.
        script_point();
        m.backend->pump();
        if (take_host_signal() || m.quit_requested || m.close_pending) break;
        if (!in.keys.empty()) break;
        if (buttons_down() == 0)
            released = true;
        else if (released)
            break;
        m.backend->wait_until(detail::now_ms() + 50);
    }
    detail::trace("hold end");
}

}  // namespace core

void keep_screen_for_end() {
    core::Machine& m = core::machine();
    detail::render_frame(m.kept_screen, true);
    m.have_kept_screen = true;
}

void set_close_guard(std::function<bool()> has_unsaved_work) {
    core::machine().close_guard = std::move(has_unsaved_work);
}

bool close_requested() {
    detail::service();
    return core::machine().close_pending;
}

void decline_close() {
    core::Machine& m = core::machine();
    m.close_pending = false;
    m.close_reported = false;
}

namespace detail {

void host_quit() {
    core::Machine& m = core::machine();
    // Once the program is over (its last screen held), a close just ends it.
    if (m.close_pending || !m.running || !core::guarding_unsaved_work()) {
        core::force_quit();
        return;
    }
    m.close_pending = true;
    m.close_reported = false;
    trace("close asked");
}

}  // namespace detail
}  // namespace pc
