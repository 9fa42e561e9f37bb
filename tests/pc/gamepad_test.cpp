// The gamepad as keys, without a device: SDL controller events through the
// pad's mapping to key downs and ups, and the mapping setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/backends/window/sdl_gamepad.h"
#include "pc/backends/window/window.h"
#include "pc/core.h"
#include "tests/pc/pc_fixture.h"

namespace {

using pc::sdl::KeyChange;

// The length argument is essential: these keys start with a NUL byte, and a std::string built from
// the plain literal would stop there, leaving four equal empty strings. The second byte is the
// scan code, for example 'H' = 72 for up.
const std::string up = std::string("\0H", 2), down = std::string("\0P", 2),
                  left = std::string("\0K", 2), right = std::string("\0M", 2);

// The event is zeroed first, so fields not set here, such as the device's instance id, are 0 and
// not indeterminate.
SDL_Event button(SDL_GameControllerButton b, bool pressed) {
    SDL_Event e{};
    e.type = pressed ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

SDL_Event stick(SDL_GameControllerAxis a, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = value;
    return e;
}

KeyChange pressed(const std::string& k) {
    return {true, k};
}
KeyChange released(const std::string& k) {
    return {false, k};
}

// Serves twice: as the mapping the pads below are built with, and as the expected parse of
// "a:Space b:Enter start:Esc back:R". The order matters there, because the entries are compared
// index by index.
const std::vector<pc::detail::PadButton> default_buttons = {
    {"a", " "}, {"b", "\r"}, {"start", "\x1b"}, {"back", "R"}};

// Feeds each case's events through pad_event and compares the whole list of changes, so a wrong
// order or a surplus change fails as well as a missing one.
TEST(Gamepad, ControllerEventsBecomeKeyDownsAndUps) {
    constexpr auto X = SDL_CONTROLLER_AXIS_LEFTX, Y = SDL_CONTROLLER_AXIS_LEFTY;
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<KeyChange> changes;
    };
    // The stick cases rest on two thresholds. Of a full 32768, half is 16384 and 3/8 is 12288:
    // 10000 is too little to press, 20000 presses, 14000 lies between the two and keeps the key
    // down, 30000 changes nothing, and 12000 releases. Without that gap a stick resting near one
    // threshold would chatter. Where d-pad and stick share an arrow, centring the stick releases
    // nothing while the d-pad still holds it.
    const Case cases[] = {
        {"the d-pad is the arrows",
         {button(SDL_CONTROLLER_BUTTON_DPAD_UP, true), button(SDL_CONTROLLER_BUTTON_DPAD_UP, false),
          button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true),
          button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true),
          button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)},
         {pressed(up), released(up), pressed(down), pressed(left), pressed(right)}},
        {"the buttons of the setting",
         {button(SDL_CONTROLLER_BUTTON_A, true), button(SDL_CONTROLLER_BUTTON_A, false),
          button(SDL_CONTROLLER_BUTTON_B, true), button(SDL_CONTROLLER_BUTTON_START, true),
          button(SDL_CONTROLLER_BUTTON_BACK, true)},
         {pressed(" "), released(" "), pressed("\r"), pressed("\x1b"), pressed("R")}},
        {"buttons outside the setting give nothing",
         {button(SDL_CONTROLLER_BUTTON_X, true), button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true)},
         {}},
        {"a release without its press and a press seen twice change nothing more",
         {button(SDL_CONTROLLER_BUTTON_A, false), button(SDL_CONTROLLER_BUTTON_A, true),
          button(SDL_CONTROLLER_BUTTON_A, true)},
         {pressed(" ")}},
        {"the stick past half way presses, back below 3/8 releases",
         {stick(X, 10000), stick(X, 20000), stick(X, 14000), stick(X, 30000), stick(X, 12000)},
         {pressed(right), released(right)}},
        {"up and left are the negative sides",
         {stick(Y, -20000), stick(Y, 0), stick(X, -32768)},
         {pressed(up), released(up), pressed(left)}},
        {"a flick across lets go of one side before the other goes down",
         {stick(X, -30000), stick(X, 30000)},
         {pressed(left), released(left), pressed(right)}},
        {"the d-pad and the stick hold one arrow together",
         {button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true), stick(X, 30000), stick(X, 0),
          button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false)},
         {pressed(right), released(right)}},
        {"the right stick and the triggers are no arrows",
         {stick(SDL_CONTROLLER_AXIS_RIGHTX, 30000), stick(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000)},
         {}},
    };
    for (const Case& c : cases) {
        // The pad remembers what is held, so each case needs its own; a key left down by one case
        // would swallow the next case's press.
        pc::sdl::PadKeys pad(default_buttons);
        std::vector<KeyChange> got;
        // One event can give no change, one, or two: the flick from -30000 to 30000 yields a
        // release and a press from its second event.
        for (const SDL_Event& e : c.events)
            for (const KeyChange& k : pc::sdl::pad_event(pad, e)) got.push_back(k);
        EXPECT_EQ(got, c.changes) << c.name;
    }
}

// The expected order is not the order of pressing: A went down first, yet left is released first.
// The second call must return nothing, which shows that release_all also forgets the held keys.
TEST(Gamepad, UnpluggingReleasesWhatThePadHeld) {
    pc::sdl::PadKeys pad(default_buttons);
    pc::sdl::pad_event(pad, button(SDL_CONTROLLER_BUTTON_A, true));
    pc::sdl::pad_event(pad, stick(SDL_CONTROLLER_AXIS_LEFTX, -30000));
    const std::vector<KeyChange> expected = {released(left), released(" ")};
    EXPECT_EQ(pad.release_all(), expected);
    EXPECT_TRUE(pad.release_all().empty());
}

TEST(Gamepad, TheMappingIsASetting) {
    struct Case {
        const char* value;
        int status;  // of the run: 2 for a bad value
        std::vector<pc::detail::PadButton> buttons;
    };
    // Two spaces between entries are accepted. The bad values are, in turn, an unknown key name,
    // an unknown button name and an entry without a colon.
    const Case cases[] = {
        {"a:Space b:Enter start:Esc back:R", 0, default_buttons},
        {"x:Enter  y:q", 0, {{"x", "\r"}, {"y", "q"}}},
        {"a:Space b:Nokey", 2, {}},
        {"trigger:Space", 2, {}},
        {"a", 2, {}},
    };
    for (const Case& c : cases) {
        pc::detail::GamepadSetting got;
        pctest::Given given{"", {{"QP6_GAMEPAD_BUTTONS", c.value}}};
        given.status = c.status;
        const auto out = pctest::run_program([&] { got = pc::detail::gamepad_setting(); }, given);
        EXPECT_EQ(out.status, c.status) << c.value;
        // A refused value leaves no mapping to compare, so the status is all that is checked.
        if (c.status != 0) continue;
        // ASSERT, not EXPECT: the loop below indexes both lists by the parsed size and would run
        // past the end of the shorter expected list.
        ASSERT_EQ(got.buttons.size(), c.buttons.size()) << c.value;
        for (size_t i = 0; i < got.buttons.size(); ++i) {
            EXPECT_EQ(got.buttons[i].button, c.buttons[i].button) << c.value;
            EXPECT_EQ(got.buttons[i].key, c.buttons[i].key) << c.value;
        }
    }
    // Starts as true, so the check below also fails if the lambda is never run.
    bool enabled = true;
    pctest::run_program([&] { enabled = pc::detail::gamepad_setting().enabled; },
                        pctest::Given{"", {{"QP6_GAMEPAD", "0"}}});
    EXPECT_FALSE(enabled);
}

}  // namespace

namespace {

// A pad plugged in while the window is open, as SDL's virtual joystick:
// its buttons and d-pad reach the keyboard buffer, and unplugging it lets
// go of what it held.
TEST(Gamepad, APadPluggedInTypesIntoTheBuffer) {
    // SDL reads these when it starts its video and audio, so they must be set before the backend
    // is made.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The dummy driver's window never has the focus, and SDL holds back a
    // pad's events from a program in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    pctest::run_program([] {});
    pc::detail::DisplaySettings settings = pc::core::Options{};  // the defaults: pads on
    settings.scale = 1;
    settings.volume = 0;
    auto backend = pc::detail::make_sdl_backend("pad test", settings);
    ASSERT_TRUE(backend);
    // Empties the buffer, so that the keys read later can only come from the pad.
    while (!pc::inkey().empty()) {
    }
    // Six axes, a button for each controller button and no hats. The d-pad is therefore made of
    // plain buttons, and a SDL_GameControllerButton value can be used directly as the button index
    // below.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_TRUE(joystick);
    auto settle = [&] {
        // Outside a run the clock stands still, and the backend asks SDL
        // only when events wait: these make the pad's changes events.
        SDL_PumpEvents();
        for (int i = 0; i < 3; ++i) {
            SDL_Delay(2);
            backend->pump();
        }
    };
    settle();  // the pad is announced and opened
    struct Press {
        SDL_GameControllerButton button;
        std::string key;
    };
    for (const Press& p :
         {Press{SDL_CONTROLLER_BUTTON_A, " "}, Press{SDL_CONTROLLER_BUTTON_B, "\r"},
          Press{SDL_CONTROLLER_BUTTON_START, "\x1b"}, Press{SDL_CONTROLLER_BUTTON_BACK, "R"},
          Press{SDL_CONTROLLER_BUTTON_DPAD_LEFT, left}}) {
        // Setting a virtual button only stores its state; SDL makes an event when it next updates
        // and sees a difference. Without a settle() between press and release the two would cancel
        // out and no key would be typed.
        SDL_JoystickSetVirtualButton(joystick, p.button, 1);
        settle();
        SDL_JoystickSetVirtualButton(joystick, p.button, 0);
        settle();
        const std::string k = pc::inkey();
        EXPECT_EQ(k, p.key) << SDL_GameControllerGetStringForButton(p.button);
    }
    // Each press was read with a single inkey, so an empty buffer here shows that no press typed
    // twice and no release typed anything.
    EXPECT_EQ(pc::inkey(), "");
    // Unplugged while its d-pad is held: the key it held is let go (it would
    // repeat for ever), and nothing more is typed.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    settle();
    // Takes the key typed by the press itself, so that the last check sees only what comes after
    // unplugging.
    EXPECT_EQ(pc::inkey(), left);
    EXPECT_TRUE(pc::core::input().typematic.held()) << "the d-pad holds left";
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    settle();
    EXPECT_FALSE(pc::core::input().typematic.held()) << "unplugging let go of left";
    EXPECT_EQ(pc::inkey(), "");
}

}  // namespace
