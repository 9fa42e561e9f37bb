// The browser backend of the emulated PC: the page's canvas shows the screen
// (sharp 4:3 scaling is the page's), keys and the mouse on the canvas feed
// the PC, the speaker plays through Web Audio, and the player's directory is
// copied into the browser's storage before the program goes on after a save.
// The program's waits sleep through Asyncify, so the page stays live and an
// idle program costs next to nothing. SHELL runs the other program in a
// module of the page's own.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "pc/backends/backend.h"
#include "pc/backends/browser/browser_frame.h"
#include "pc/backends/browser/browser_host.h"
#include "pc/backends/browser/browser_keys.h"
#include "pc/backends/frame_schedule.h"
#include "pc/backends/real_clock.h"
#include "pc/core.h"
#include "pc/machine/due.h"
#include "pc/speaker/audio_timing.h"

namespace pc::detail {

namespace {

constexpr const char* canvas_target = "#screen";
// A program that runs without waiting (a loop reading a held button) still
// hands the browser its turn this often, so input keeps arriving.
constexpr double longest_run_ms = 10;

struct PageState {
    FrameSchedule frames;
    int buttons = 0;         // mouse buttons held: bit 0 left, bit 1 right
    bool suspended = false;  // another program of the page runs (SHELL)
};

// emscripten starts a program with a umask of 0777, so a file created with
// the usual mode would have no permissions at all: give it a POSIX
// system's 022 before the program runs.
const struct UsualUmask {
    UsualUmask() { ::umask(022); }
} usual_umask;

class BrowserBackend;
BrowserBackend* active_backend = nullptr;

// The pads as the page's program was handed them: the page's Gamepad API
// asks for them (and its pads' keys) at any time, between programs too.
GamepadSetting& page_pads() {
    static GamepadSetting pads = [] {
        const core::Options defaults;
        return GamepadSetting{defaults.gamepad, defaults.gamepad_buttons};
    }();
    return pads;
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void*);
EM_BOOL on_blur(int type, const EmscriptenFocusEvent* e, void*);
EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void*);

class BrowserBackend : public Backend {
  public:
    explicit BrowserBackend(const std::string& title) {
        state_.frames.generation = screen_generation() - 1;  // so the first pump presents
        browser::host_title(title.c_str());
        emscripten_set_keydown_callback(canvas_target, nullptr, true, on_key);
        emscripten_set_keyup_callback(canvas_target, nullptr, true, on_key);
        emscripten_set_blur_callback(canvas_target, nullptr, true, on_blur);
        emscripten_set_mousedown_callback(canvas_target, nullptr, true, on_mouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true,
                                          on_mouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, on_mouse);
        active_backend = this;
    }

    ~BrowserBackend() override {
        emscripten_html5_remove_all_event_listeners();
        if (active_backend == this) active_backend = nullptr;
        // the last save of a program that ends at once is kept too
        if (browser::host_storage_dirty()) browser::host_sync();
    }

    void pump() override {
        // Checked at every call, so a save is in the browser's storage
        // before the program shows that it is done.
        if (browser::host_storage_dirty()) browser::host_sync();
        present_if_changed();
        if (detail::now_ms() - last_yield_ms_ > longest_run_ms) {
            browser::host_idle(0);
            last_yield_ms_ = detail::now_ms();
        }
    }

    double now_ms() const override { return clock_.now_ms(); }
    double start_seconds() const override { return clock_.start_seconds(); }
    void wait_until(double t_ms) override { clock_.wait_until(t_ms, sleep_); }
    void read(Read what) override { clock_.rest(what, sleep_); }

    void speaker_frequency(double hz) override {
        browser::host_frequency(hz, audio::output_lateness());
    }

    bool run_program(const ProgramRun& run) override {
        set_suspended(true);
        const bool ran = run_program_and_wait(run, [] {});
        set_suspended(false);
        // The other program titled the page its own way meanwhile.
        browser::host_title(pc::title().c_str());
        return ran;
    }

    void program_ended() override {}
    // the page shows its own choice of programs when one ends
    bool hold_last_screen(const Frame&, const std::string&) override { return false; }
    void set_title(const std::string& title) override { browser::host_title(title.c_str()); }

    bool suspended() const { return state_.suspended; }

    // A key went down or up, named by its place on the keyboard (the DOM's
    // `code`), so a release finds its press whatever the modifiers did.
    void key(const std::string& place, const std::string& code, bool down) {
        auto it = held_.find(place);
        if (it != held_.end()) {
            host_key_up(it->second);
            held_.erase(it);
        }
        if (down && !code.empty()) {
            held_[place] = code;
            host_key_down(code);
        }
        browser::host_wake();
    }

    void release_keys() {
        for (const auto& [place, code] : held_) host_key_up(code);
        held_.clear();
        host_keys_released();
    }

    void set_suspended(bool on) {
        state_.suspended = on;
        state_.buttons = 0;
        if (on) {
            release_keys();
            browser::host_frequency(0, 0);
        } else {
            state_.frames.redraw(screen_generation());  // the other program drew on the canvas
        }
    }

    void mouse(const EmscriptenMouseEvent& e, int type) {
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
            const int bit = e.button == 0 ? 1 : e.button == 2 ? 2 : 0;
            if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
                state_.buttons |= bit;
            else
                state_.buttons &= ~bit;
        }
        double r[4];
        browser::host_canvas_rect(r);
        if (r[2] <= 0 || r[3] <= 0) return;
        const double fx = std::clamp((e.clientX - r[0]) / r[2], 0.0, 1.0);
        const double fy = std::clamp((e.clientY - r[1]) / r[3], 0.0, 1.0);
        host_mouse(fx, fy, state_.buttons);
        browser::host_wake();
    }

  private:
    void present_if_changed() {
        state_.frames.present_if_due(
            detail::now_ms(), [this](const Frame& f, const PointerView& p) {
                if (f.width == shown_.width && f.height == shown_.height && f.rgb == shown_.rgb &&
                    !first_)
                    return false;
                first_ = false;
                shown_ = f;
                browser::to_rgba(f, rgba_);
                browser::host_present(rgba_.data(), f.width, f.height, p.visible);
                return true;
            });
    }

    // Sleeps in the browser (its events go on meanwhile) for at most ms.
    void sleep(double ms) {
        browser::host_idle(std::max(ms, 0.0));
        last_yield_ms_ = detail::now_ms();
    }

    PageState state_;
    Frame shown_;
    std::vector<std::uint32_t> rgba_;
    bool first_ = true;
    double last_yield_ms_ = 0;
    std::map<std::string, std::string> held_;  // keys down: place -> code
    RealClock clock_;
    const RealClock::Sleep sleep_ = [this](double ms) { sleep(ms); };
    // The next frame or blink phase wakes a waiting program.
    const core::DueMoment frame_due_{
        [this] { return state_.frames.next_due_ms(detail::now_ms()); }};
};

// A gamepad's key down or up, from the page; place names the pad's button
// or arrow (as a keyboard key's place names it).
void pad_key(const std::string& place, const std::string& code, bool down) {
    if (active_backend && !active_backend->suspended()) active_backend->key(place, code, down);
}

// Every key of the page reaches the program through here.
void deliver_key(const std::string& place, const std::string& code, int type) {
    active_backend->key(place, code, type == EMSCRIPTEN_EVENT_KEYDOWN);
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (!active_backend || active_backend->suspended()) return EM_FALSE;
    browser::KeyPress press;
    press.key = e->key;
    press.shift = e->shiftKey;
    press.ctrl = e->ctrlKey;
    press.alt = e->altKey;
    press.meta = e->metaKey;
    const std::string code = browser::key_for_press(press);
    // the PC's keyboard repeats a held key itself: the browser's repeats
    // are not fed in
    if (type == EMSCRIPTEN_EVENT_KEYUP || !e->repeat) deliver_key(e->code, code, type);
    return browser::browser_keeps(press) || code.empty() ? EM_FALSE : EM_TRUE;
}

EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void*) {
    if (active_backend && !active_backend->suspended()) active_backend->release_keys();
    return EM_FALSE;
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (!active_backend || active_backend->suspended()) return EM_FALSE;
    active_backend->mouse(*e, type);
    // the page's buttons and fields keep their clicks
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

}  // namespace

bool show_message_box(const std::string& title, const std::string& text) {
    browser::host_message(title.c_str(), text.c_str());
    return true;
}

std::unique_ptr<Backend> make_display_backend(const std::string& title,
                                              const DisplaySettings& settings) {
    page_pads() = {settings.gamepad, settings.gamepad_buttons};
    // the page holds the volume and mute controls
    return std::make_unique<BrowserBackend>(title);
}

// The page has no processes: it runs the program (the command's first word,
// the rest as its arguments) in a module of its own on the same canvas and
// directory, and this returns when that has ended.
bool run_program_and_wait(const ProgramRun& run, const std::function<void()>&) {
    return browser::host_shell(run.command.c_str()) != 0;
}

}  // namespace pc::detail

// The screen's text as a snapshot's NAME.txt has it (text mode: 25 lines of
// 80 characters; graphics: the 40 x 25 grid), for the page's tests. Reads
// screen memory only: safe while the program sleeps.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qp6_screen_text() {
    static std::string text;
    const pc::core::Video& v = pc::core::video();
    text.clear();
    const bool graphics = v.mode == pc::Mode::graphics320x200;
    const int columns = graphics ? 40 : 80;
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < columns; ++c) {
            const size_t at = static_cast<size_t>(r * columns + c);
            const std::uint8_t code = graphics ? v.grid_chars[at] : v.text[at].code;
            text += code ? pc::core::cp437_to_utf8(code) : " ";
        }
        text += '\n';
    }
    return text.c_str();
}

// Whether the program holds work it would ask about before closing (it
// guards it with pc::set_close_guard): the page asks before the tab closes.
extern "C" EMSCRIPTEN_KEEPALIVE int qp6_unsaved_work() {
    const auto& guard = pc::core::machine().close_guard;
    return guard && guard() ? 1 : 0;
}

// The gamepad setting for the page's Gamepad API: "0" when gamepads are
// off, else "1" and the name of each button that gives a key, a line each.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qp6_gamepad_setting() {
    static std::string text;
    const pc::detail::GamepadSetting& g = pc::detail::page_pads();
    text = g.enabled ? "1\n" : "0\n";
    if (g.enabled)
        for (const auto& b : g.buttons)
            if (!b.key.empty()) text += b.button + "\n";
    return text.c_str();
}

// A gamepad's arrow ("Up", "Down", "Left", "Right") or button (named as in
// the setting) went down or up: its key is held and repeated by the PC's
// keyboard as a held key is. place tells the pads and their buttons apart,
// so each is let go on its own.
extern "C" EMSCRIPTEN_KEEPALIVE void qp6_pad_key(const char* place, const char* control, int down) {
    const std::string name = control;
    std::string code;
    if (name == "Up" || name == "Down" || name == "Left" || name == "Right") {
        code = pc::core::key_of_name(name);
    } else {
        for (const auto& b : pc::detail::page_pads().buttons)
            if (b.button == name) code = b.key;
    }
    if (!code.empty()) pc::detail::pad_key(place, code, down != 0);
}

// Whether the program is reading a typed line (its input cursor is shown):
// the page then offers a text field, which brings up a phone's keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE int qp6_reading_line() {
    return pc::core::video().input_cursor ? 1 : 0;
}

// The page ends the program as closing the window does (another program
// chosen, the tab closed).
extern "C" EMSCRIPTEN_KEEPALIVE void qp6_quit() {
    pc::detail::host_quit();
    pc::browser::host_wake();
}
