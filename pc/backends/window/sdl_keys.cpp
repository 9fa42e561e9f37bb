// The keyboard mapping of the window backend.
#include "pc/backends/window/sdl_keys.h"

namespace pc::sdl {

namespace {

// Translates SDL key presses and text input into key strings: one character, or a zero byte
// followed by a scan code. window_key picks out the presses meant for the window itself, and it
// has to be asked first, because key_for_press gives "\r" for Enter even with Alt down. Printable
// characters come through keys_for_text, so key_for_press returns an empty string for them.
std::string extended(int scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
}

}  // namespace

WindowKey window_key(SDL_Keycode key, Uint16 modifiers) {
    bool alt = (modifiers & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))
        return WindowKey::toggle_fullscreen;
    if (key == SDLK_F12) return WindowKey::screenshot;
    return WindowKey::none;
}

std::string key_for_press(SDL_Keycode key, Uint16 modifiers) {
    bool num_lock = (modifiers & KMOD_NUM) != 0;
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "\r";
        case SDLK_ESCAPE:
            return "\x1b";
        case SDLK_BACKSPACE:
            return "\b";
        case SDLK_TAB:
            return (modifiers & KMOD_SHIFT) ? extended(15) : "\t";  // back-tab
        case SDLK_UP:
            return extended(72);
        case SDLK_DOWN:
            return extended(80);
        case SDLK_LEFT:
            return extended(75);
        case SDLK_RIGHT:
            return extended(77);
        case SDLK_HOME:
            return extended(71);
        case SDLK_END:
            return extended(79);
        case SDLK_PAGEUP:
            return extended(73);
        case SDLK_PAGEDOWN:
            return extended(81);
        case SDLK_INSERT:
            return extended(82);
        case SDLK_DELETE:
            return extended(83);
        default:
            break;
    }
    // F1 gives 59 and F10 gives 68; F11 and F12 are outside the range.
    if (key >= SDLK_F1 && key <= SDLK_F10) return extended(59 + (key - SDLK_F1));
    // Without Num Lock the keypad is a second cursor block; with it the
    // digits come as text input.
    if (!num_lock) {
        switch (key) {
            case SDLK_KP_8:
                return extended(72);
            case SDLK_KP_2:
                return extended(80);
            case SDLK_KP_4:
                return extended(75);
            case SDLK_KP_6:
                return extended(77);
            case SDLK_KP_7:
                return extended(71);
            case SDLK_KP_1:
                return extended(79);
            case SDLK_KP_9:
                return extended(73);
            case SDLK_KP_3:
                return extended(81);
            case SDLK_KP_0:
                return extended(82);
            case SDLK_KP_PERIOD:
                return extended(83);
            default:
                break;
        }
    }
    bool ctrl = (modifiers & KMOD_CTRL) != 0;
    bool alt = (modifiers & KMOD_ALT) != 0;
    // Ctrl+A gives 1 and Ctrl+Z gives 26. Holding Alt as well gives no control character.
    if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z)
        return std::string(1, static_cast<char>(key - SDLK_a + 1));
    return "";
}

std::string keys_for_text(const char* utf8) {
    std::string keys;
    // A null pointer gives an empty result.
    for (const char* p = utf8; p && *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        // Bytes of a multi-byte UTF-8 character are all 0x80 or above, so it is dropped whole:
        // "aé" gives "a". Control characters are dropped too, leaving them to key_for_press.
        if (c >= 0x20 && c < 0x7F) keys += static_cast<char>(c);
    }
    return keys;
}

}  // namespace pc::sdl
