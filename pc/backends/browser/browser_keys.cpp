// The keyboard mapping of the browser backend.
#include "pc/backends/browser/browser_keys.h"

#include <cstring>

namespace pc::browser {

namespace {

std::string extended(int scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
}

struct Named {
    const char* key;
    int scan;  // 0: the character in `text`
    const char* text;
};

// The DOM gives the keypad's second cursor block (Num Lock off) the names
// of the cursor keys, so one table serves both.
constexpr Named named_keys[] = {
    {"Enter", 0, "\r"},    {"Escape", 0, "\x1b"}, {"Esc", 0, "\x1b"},     {"Backspace", 0, "\b"},
    {"ArrowUp", 72, ""},   {"Up", 72, ""},        {"ArrowDown", 80, ""},  {"Down", 80, ""},
    {"ArrowLeft", 75, ""}, {"Left", 75, ""},      {"ArrowRight", 77, ""}, {"Right", 77, ""},
    {"Home", 71, ""},      {"End", 79, ""},       {"PageUp", 73, ""},     {"PageDown", 81, ""},
    {"Insert", 82, ""},    {"Delete", 83, ""},    {"Del", 83, ""},        {"F1", 59, ""},
    {"F2", 60, ""},        {"F3", 61, ""},        {"F4", 62, ""},         {"F5", 63, ""},
    {"F6", 64, ""},        {"F7", 65, ""},        {"F8", 66, ""},         {"F9", 67, ""},
    {"F10", 68, ""},
};

}  // namespace

std::string key_for_press(const KeyPress& p) {
    if (p.meta) return "";
    if (p.key == "Tab") return p.shift ? extended(15) : "\t";  // back-tab
    for (const Named& n : named_keys)
        if (p.key == n.key) return n.scan ? extended(n.scan) : std::string(n.text);
    if (p.key.size() != 1) return "";  // dead keys, modifiers, characters beyond ASCII
    const unsigned char c = static_cast<unsigned char>(p.key[0]);
    if (p.ctrl && !p.alt) {
        if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 1));
        if (c >= 'A' && c <= 'Z') return std::string(1, static_cast<char>(c - 'A' + 1));
        return "";
    }
    if (c >= 0x20 && c < 0x7F) return std::string(1, static_cast<char>(c));
    return "";
}

bool browser_keeps(const KeyPress& p) {
    // Ctrl and Meta combinations are the browser's (Ctrl+R, Ctrl+W, ...);
    // F11 and F12 are the page's fullscreen and the developer tools.
    return p.ctrl || p.meta || p.key == "F11" || p.key == "F12";
}

}  // namespace pc::browser
