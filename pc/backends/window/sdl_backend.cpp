// The window backend of the emulated PC: an SDL2 window showing the screen at
// 4:3 (sharp: integer nearest-neighbour, then linear to the window; on the
// GPU, or on the window's surface where there is none: sdl_present), the
// host's keyboard and mouse fed into the PC, the pointer drawn over the
// frame, fullscreen and screenshot keys, the speaker's audio and QP6_RECORD.
// A waiting program sleeps here until a host event or the next due moment;
// SHELL runs the other program as a process while the window stays alive.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "pc/backends/backend.h"
#include "pc/backends/frame_schedule.h"
#include "pc/backends/real_clock.h"
#include "pc/backends/window/sdl_audio.h"
#include "pc/backends/window/sdl_frame.h"
#include "pc/backends/window/sdl_fullscreen.h"
#include "pc/backends/window/sdl_gamepad.h"
#include "pc/backends/window/sdl_hold.h"
#include "pc/backends/window/sdl_keys.h"
#include "pc/backends/window/sdl_present.h"
#include "pc/backends/window/window.h"
#include "pc/core.h"
#include "pc/harness/record.h"
#include "pc/machine/due.h"

namespace pc::detail {

namespace {

constexpr int default_scale = 3;
constexpr double pump_interval_ms = 1;
constexpr int text_cell_width = 9, text_cell_height = 16;
constexpr int text_driver_step = 8;

struct WindowState {
    bool fullscreen = false;
    FrameSchedule frames;
    bool window_changed = true;  // the window needs drawing even if the frame is the same
    int buttons = 0;             // host mouse buttons held: bit 0 left, bit 1 right
    double last_pump_ms = -1e9;
    bool closing = false;
    bool event_seen = false;  // a sleep woke for an event: the next pump takes it at once
};

class SdlBackend : public Backend {
  public:
    SdlBackend(SDL_Window* window, sdl::Drawing drawing, const DisplaySettings& settings)
        : window_(window),
          renderer_(drawing.renderer),
          presenter_(std::move(drawing.presenter)),
          pad_buttons_(settings.gamepad_buttons),
          audio_(settings.volume) {
        if (settings.fullscreen) {
            // The window manager's borders, if there is one, arrive as events.
            SDL_PumpEvents();
            set_fullscreen(true);
        }
        state_.frames.generation = screen_generation() - 1;  // so the first pump presents
        SDL_DisplayMode mode;
        if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
            state_.frames.frame_interval_ms = 1000.0 / mode.refresh_rate;
        shot_dir_ = std::filesystem::current_path().string();
        if (const std::string& path = settings.record_path; !path.empty()) {
            if (!recorder_.open(path, detail::now_ms()))
                std::fprintf(stderr, "cannot write the recording %s\n", path.c_str());
        }
        SDL_ShowCursor(SDL_DISABLE);  // the PC draws its own pointer
        SDL_StartTextInput();
        // the display-less drivers have no events to wait for: SDL would
        // poll them every millisecond, a plain sleep does the same
        const char* driver = SDL_GetCurrentVideoDriver();
        sleep_for_events_ =
            driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen");
    }

    ~SdlBackend() override {
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
        presenter_.reset();  // its textures go before their renderer
        if (renderer_) SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void pump() override {
        // Called at every operation of the program: a drawing loop makes
        // thousands a second, so the host is asked at most once a
        // millisecond, unless events are already waiting.
        double now = detail::now_ms();
        if (!state_.event_seen && now - state_.last_pump_ms < pump_interval_ms &&
            !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            return;
        state_.event_seen = false;
        state_.last_pump_ms = now;
        closed_this_pump_ = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        if (holding_)
            present_held();
        else
            present_if_changed();
    }

    bool hold_last_screen(const Frame& screen, const std::string& hint) override {
        holding_ = true;
        hint_ = hint;
        state_.window_changed = true;
        held_screen_ = screen;
        present_held();
        return true;
    }

    void set_title(const std::string& title) override {
        SDL_SetWindowTitle(window_, title.c_str());
    }

    double now_ms() const override { return clock_.now_ms(); }
    double start_seconds() const override { return clock_.start_seconds(); }
    void wait_until(double t_ms) override { clock_.wait_until(t_ms, sleep_); }
    void read(Read what) override { clock_.rest(what, sleep_); }

    void speaker_frequency(double hz) override { audio_.set_frequency(hz); }

    bool run_program(const ProgramRun& run) override {
        // the window stays alive while the other program runs
        return run_program_and_wait(run, [this] { sleep(10); });
    }

    void program_ended() override {}

  private:
    // Sleeps until a host event or ms pass (keeps idle polls off the CPU).
    void sleep(double ms) {
        audio_.pause_if_silent();
        const int whole_ms = std::max(1, static_cast<int>(std::ceil(ms)));
        if (sleep_for_events_) {
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
                state_.event_seen = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(whole_ms));
        } else if (SDL_WaitEventTimeout(nullptr, whole_ms)) {
            state_.event_seen = true;
        }
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                // Closing the last window sends both events: one close.
                if (!closed_this_pump_) close_window();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) close_window();
                // Key releases go to the window that has the focus now.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_held_keys();
                state_.frames.dirty = state_.window_changed = true;  // resized, exposed, ...
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                presenter_->invalidate();
                state_.frames.dirty = state_.window_changed = true;
                break;
            case SDL_KEYDOWN:
                key_down(e.key);
                break;
            case SDL_KEYUP:
                key_up(e.key.keysym.scancode);
                break;
            case SDL_TEXTINPUT:
                text_input(e.text.text);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                open_pad(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                close_pad(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_CONTROLLERAXISMOTION: {
                const SDL_JoystickID id =
                    e.type == SDL_CONTROLLERAXISMOTION ? e.caxis.which : e.cbutton.which;
                auto it = pads_.find(id);
                if (it != pads_.end()) apply_keys(sdl::pad_event(it->second.keys, e));
                break;
            }
            case SDL_MOUSEMOTION:
                mouse(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int bit = e.button.button == SDL_BUTTON_LEFT    ? 1
                          : e.button.button == SDL_BUTTON_RIGHT ? 2
                                                                : 0;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    state_.buttons |= bit;
                else
                    state_.buttons &= ~bit;
                mouse(e.button.x, e.button.y);
                break;
            }
            default:
                break;
        }
    }

    // Every close counts: a program guarding unsaved work asks at the
    // first and is ended by the second.
    void close_window() {
        closed_this_pump_ = true;
        recorder_.close(detail::now_ms());
        state_.closing = true;
        host_quit();
    }

    void key_down(const SDL_KeyboardEvent& k) {
        switch (sdl::window_key(k.keysym.sym, k.keysym.mod)) {
            case sdl::WindowKey::toggle_fullscreen:
                if (!k.repeat) toggle_fullscreen();
                return;
            case sdl::WindowKey::screenshot:
                if (!k.repeat) screenshot();
                return;
            case sdl::WindowKey::none:
                break;
        }
        // The host's own repeat is left out: the PC's keyboard repeats a
        // held key itself, and stops at its release.
        if (k.repeat) {
            text_owner_ = text_of_repeat;
            return;
        }
        // Shift, Ctrl, Alt and the like give no key of their own.
        if (k.keysym.scancode >= SDL_SCANCODE_LCTRL && k.keysym.scancode <= SDL_SCANCODE_RGUI)
            return;
        std::string code = sdl::key_for_press(k.keysym.sym, k.keysym.mod);
        if (code.empty()) {
            // A printable key: its character comes as the text input that
            // follows, and is held from there.
            text_owner_ = static_cast<int>(k.keysym.scancode);
            return;
        }
        text_owner_ = text_of_nobody;
        press(k.keysym.scancode, code);
    }

    void text_input(const char* utf8) {
        const std::string keys = sdl::keys_for_text(utf8);
        const int owner = text_owner_;
        text_owner_ = text_of_nobody;
        if (owner == text_of_repeat) return;
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string code(1, keys[i]);
            if (i == 0 && owner >= 0) {
                press(static_cast<SDL_Scancode>(owner), code);
            } else {
                // Composed text without a key of its own: single presses.
                push_key(code);
                recorder_.key(code, detail::now_ms());
            }
        }
    }

    void press(SDL_Scancode scancode, const std::string& code) {
        auto it = held_keys_.find(scancode);
        if (it != held_keys_.end()) key_up(scancode);
        held_keys_[scancode] = code;
        host_key_down(code);
        recorder_.key_down(code, detail::now_ms(), key_repeat_delay_ms());
    }

    void key_up(SDL_Scancode scancode) {
        // Text that comes after its key was let go is a single press.
        if (text_owner_ == static_cast<int>(scancode)) text_owner_ = text_of_nobody;
        auto it = held_keys_.find(scancode);
        if (it == held_keys_.end()) return;
        const std::string code = it->second;
        held_keys_.erase(it);
        host_key_up(code);
        recorder_.key_up(code, detail::now_ms());
    }

    void release_held_keys() {
        while (!held_keys_.empty()) key_up(held_keys_.begin()->first);
        for (auto& [id, pad] : pads_) apply_keys(pad.keys.release_all());
        host_keys_released();
    }

    void apply_keys(const std::vector<sdl::KeyChange>& changes) {
        const double t = detail::now_ms();
        for (const sdl::KeyChange& c : changes) {
            if (c.down) {
                host_key_down(c.key);
                recorder_.key_down(c.key, t, key_repeat_delay_ms());
            } else {
                host_key_up(c.key);
                recorder_.key_up(c.key, t);
            }
        }
    }

    void open_pad(int device_index) {
        if (!pads_.empty() && pads_.size() >= 16) return;
        SDL_GameController* controller = SDL_GameControllerOpen(device_index);
        if (!controller) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (pads_.count(id)) {
            SDL_GameControllerClose(controller);  // announced twice
            return;
        }
        pads_.emplace(id, Pad{controller, sdl::PadKeys(pad_buttons_)});
    }

    void close_pad(SDL_JoystickID id) {
        auto it = pads_.find(id);
        if (it == pads_.end()) return;
        apply_keys(it->second.keys.release_all());
        SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
    }

    // The held last screen with the hint strip below it, composed at the
    // window's 4:3 size (so the presenter shows it 1:1) and drawn again only
    // when the window changes.
    void present_held() {
        if (!state_.window_changed) return;
        int ow = 0, oh = 0;
        SDL_GetWindowSizeInPixels(window_, &ow, &oh);
        const sdl::Rect r = sdl::letterbox_4x3(ow, oh);
        if (r.w <= 0 || r.h <= 0) return;
        presenter_->show(sdl::held_view(held_screen_, hint_, r.w, r.h), true);
        state_.window_changed = false;
    }

    // The pointer at window point (wx, wy), with the buttons as they now are.
    void mouse(int wx, int wy) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        sdl::Rect r = sdl::letterbox_4x3(ww, wh);
        if (r.w <= 0 || r.h <= 0) return;
        double fx = std::clamp((wx - r.x) / static_cast<double>(r.w), 0.0, 1.0);
        double fy = std::clamp((wy - r.y) / static_cast<double>(r.h), 0.0, 1.0);
        int buttons = state_.buttons;
        host_mouse(fx, fy, buttons);
        if (recorder_.active()) {
            PointerView p = pointer_view();
            int x = p.text_mode ? p.x / text_cell_width * text_driver_step : p.x * 2;
            int y = p.text_mode ? p.y / text_cell_height * text_driver_step : p.y;
            double t = detail::now_ms();
            recorder_.mouse(x, y, t);
            recorder_.buttons(buttons, t);
        }
    }

    void toggle_fullscreen() { set_fullscreen(!state_.fullscreen); }

    void set_fullscreen(bool on) {
        state_.fullscreen = on;
        if (on) {
            const char* driver = SDL_GetCurrentVideoDriver();
            int top = 0, left = 0, bottom = 0, right = 0;
            const bool decorated =
                SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                (top | left | bottom | right) != 0;
            covering_ = sdl::fullscreen_way(driver ? driver : "", decorated) ==
                        sdl::FullscreenWay::cover_display;
            if (covering_) {
                SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
                SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
                SDL_Rect display;
                if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)),
                                         &display) != 0)
                    display = {0, 0, windowed_.w, windowed_.h};
                SDL_SetWindowBordered(window_, SDL_FALSE);
                SDL_SetWindowPosition(window_, display.x, display.y);
                SDL_SetWindowSize(window_, display.w, display.h);
            } else {
                SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
        } else if (covering_) {
            covering_ = false;
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        } else {
            SDL_SetWindowFullscreen(window_, 0);
        }
        state_.frames.dirty = state_.window_changed = true;
    }

    void screenshot() {
        Frame f;
        render_frame(f, state_.frames.blink_on);
        Frame shot = sdl::scale_sharp(f, sdl::screenshot_width, sdl::screenshot_height);
        char stamp[32];
        std::time_t t = std::time(nullptr);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
        std::filesystem::path path =
            std::filesystem::path(shot_dir_) / ("qp6-" + std::string(stamp) + ".png");
        for (int n = 2; std::filesystem::exists(path); ++n)
            path = std::filesystem::path(shot_dir_) /
                   ("qp6-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
        if (sdl::write_png(path.string(), shot))
            std::fprintf(stderr, "screenshot %s\n", path.string().c_str());
        else
            std::fprintf(stderr, "cannot write the screenshot %s\n", path.string().c_str());
    }

    void present_if_changed() {
        // nothing is uploaded or drawn for a frame that looks as the one shown
        state_.frames.present_if_due(
            detail::now_ms(), [this](const Frame& frame, const PointerView&) {
                const bool shown = presenter_->show(frame, state_.window_changed);
                state_.window_changed = false;
                return shown;
            });
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;  // none when the window's surface is drawn
    std::unique_ptr<sdl::FramePresenter> presenter_;
    WindowState state_;
    // Keys held on the keyboard, by where they are, with the key each gave.
    std::map<SDL_Scancode, std::string> held_keys_;
    // Who the next text input belongs to: a key's scancode, a host repeat
    // (dropped), or nobody (composed text).
    static constexpr int text_of_nobody = -1, text_of_repeat = -2;
    int text_owner_ = text_of_nobody;
    bool closed_this_pump_ = false;
    struct Pad {
        SDL_GameController* controller;
        sdl::PadKeys keys;
    };
    std::map<SDL_JoystickID, Pad> pads_;
    const std::vector<PadButton> pad_buttons_;  // and their keys
    bool covering_ = false;                     // fullscreen as a window covering the display
    sdl::Rect windowed_;                        // the window's place before it covered the display
    bool holding_ = false;
    std::string hint_;
    Frame held_screen_;
    bool sleep_for_events_ = false;
    sdl::SdlAudio audio_;
    record::Recorder recorder_;
    std::string shot_dir_;
    RealClock clock_;
    const RealClock::Sleep sleep_ = [this](double ms) { sleep(ms); };
    // The next frame or blink phase wakes a waiting program.
    const core::DueMoment frame_due_{
        [this] { return state_.frames.next_due_ms(detail::now_ms()); }};
};

}  // namespace

std::unique_ptr<Backend> make_display_backend(const std::string& title,
                                              const DisplaySettings& settings) {
    return make_sdl_backend(title, settings);
}

std::unique_ptr<Backend> make_sdl_backend(const std::string& title,
                                          const DisplaySettings& settings) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string problem = sdl::display_problem(driver, display, wayland, nullptr);
    if (problem.empty()) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
            return nullptr;
        }
        problem = sdl::display_problem(driver, display, wayland, SDL_GetCurrentVideoDriver());
        if (!problem.empty()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return nullptr;
    }
    // Pads announce themselves (those plugged in already too) as added
    // devices; without the subsystem the game is played from the keyboard.
    if (settings.gamepad && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "no gamepads: %s\n", SDL_GetError());
    const int scale = settings.scale < 1 ? default_scale : settings.scale;
    // A fullscreen start goes fullscreen once the window is there, the way
    // the toggle does (see sdl_fullscreen.h).
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 320 * scale, 240 * scale, flags);
    if (!window) {
        std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 320, 240);
    sdl::Drawing drawing;
    if (!sdl::open_drawing(window, settings.present, drawing)) {
        std::fprintf(stderr, "cannot draw in the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<SdlBackend>(window, std::move(drawing), settings);
}

}  // namespace pc::detail
