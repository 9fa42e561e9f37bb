// The platform options and where they come from (see options.h).
#include "pc/machine/options.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pc/dos/host_io.h"

namespace pc::options {

namespace {

// A settings file is a page of text: anything much larger is no settings
// file (a link to a device, a file put there by mistake).
constexpr size_t max_settings_bytes = 1u << 20;

std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool parse_number(const std::string& text, double lo, double hi, double& out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end == text.c_str() || *end != '\0' || !(v >= lo && v <= hi)) return false;
    out = v;
    return true;
}

bool parse_bool(const std::string& text, bool& out) {
    if (text == "1" || text == "yes" || text == "true" || text == "on") return out = true, true;
    if (text == "0" || text == "no" || text == "false" || text == "off") return out = false, true;
    return false;
}

// "button:KEY" words; false with the bad word.
bool parse_pad_buttons(const std::string& text, std::vector<detail::PadButton>& out,
                       std::string& bad) {
    static const char* const buttons[] = {"a",         "b",          "x",
                                          "y",         "back",       "guide",
                                          "start",     "leftstick",  "rightstick",
                                          "leftshoulder", "rightshoulder"};
    out.clear();
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const size_t colon = word.find(':');
        const std::string button = word.substr(0, colon);
        bool known = false;
        for (const char* b : buttons) known = known || button == b;
        const std::string key =
            colon == std::string::npos ? "" : core::key_of_name(word.substr(colon + 1));
        if (!known || key.empty()) return bad = word, false;
        out.push_back({button, key});
    }
    return true;
}

}  // namespace

bool apply(core::Options& out, const std::string& key, const std::string& value,
           std::string& problem) {
    double v = 0;
    bool b = false;
    auto bad = [&](const char* what) {
        problem = "bad value \"" + value + "\" for " + key + " (" + what + ")";
        return false;
    };
    if (key == "scale") {
        if (!parse_number(value, 1, 8, v)) return bad("a whole number 1 to 8");
        out.scale = static_cast<int>(v);
    } else if (key == "fullscreen") {
        if (!parse_bool(value, b)) return bad("0 or 1");
        out.fullscreen = b;
    } else if (key == "step_delay_ms") {
        if (!parse_number(value, 1, 2000, v)) return bad("milliseconds 1 to 2000");
        out.step_delay_ms = v;
    } else if (key == "volume") {
        if (!parse_number(value, 0, 1, v)) return bad("0 to 1");
        out.volume = v;
    } else if (key == "no_mouse") {
        if (!parse_bool(value, b)) return bad("0 or 1");
        out.no_mouse = b;
    } else if (key == "display") {
        if (value != "headless" && value != "window") return bad("headless or window");
        out.headless = value == "headless";
    } else if (key == "clock") {
        out.clock = value;
    } else if (key == "script") {
        out.script_path = value;
    } else if (key == "trace") {
        out.trace_path = value;
    } else if (key == "snapshots") {
        out.snapshot_dir = value;
    } else if (key == "repeat_delay_ms") {
        if (!parse_number(value, 1, 2000, v)) return bad("milliseconds 1 to 2000");
        out.repeat_delay_ms = v;
    } else if (key == "repeat_rate") {
        if (!parse_number(value, 0, 50, v)) return bad("repeats a second, 0 to 50");
        out.repeat_rate = v;
    } else if (key == "hold_last_screen") {
        if (!parse_bool(value, b)) return bad("0 or 1");
        out.hold_last_screen = b;
    } else if (key == "gamepad") {
        if (!parse_bool(value, b)) return bad("0 or 1");
        out.gamepad = b;
    } else if (key == "gamepad_buttons") {
        std::vector<detail::PadButton> pad;
        std::string word;
        if (!parse_pad_buttons(value, pad, word))
            return bad(("BUTTON:KEY words; not \"" + word + "\"").c_str());
        out.gamepad_buttons = value;
    } else if (key == "idle_limit") {
        if (!parse_number(value, 0, 1e6, v)) return bad("seconds");
        out.idle_limit_s = v;
    } else {
        problem = "unknown option " + key;
        return false;
    }
    return true;
}

std::string settings_path() {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return "";
        base = fs::path(home) / ".config";
    }
    return (base / "quilpap6" / "settings.ini").string();
}

std::string default_settings_text() {
    return "# Settings of the emulated PC that The Quill Papers 6 runs on.\n"
           "# Environment variables (QP6_SCALE, ...) and options such as --scale=4\n"
           "# given before the program's own arguments override these.\n"
           "\n"
           "# Window size as a multiple of 320x240 (the screen shown at 4:3): 1 to 8.\n"
           "scale = 3\n"
           "# Start in fullscreen (1) or in a window (0). Alt+Enter or F11 toggles.\n"
           "fullscreen = 0\n"
           "# Length of one step delay in milliseconds: the pace of play (1 to 2000).\n"
           "step_delay_ms = 90\n"
           "# Loudness of the PC speaker, 0 (silent) to 1.\n"
           "volume = 0.25\n"
           "# 1: behave as a PC without a mouse driver (keyboard only).\n"
           "no_mouse = 0\n"
           "# A held key repeats after this many milliseconds (1 to 2000) ...\n"
           "repeat_delay_ms = 250\n"
           "# ... then this many times a second (0 to 50; 0: keys never repeat).\n"
           "repeat_rate = 15\n"
           "# 1: when a program ends by itself, its last screen stays in the window\n"
           "# until a key or a click.\n"
           "hold_last_screen = 1\n"
           "# 1: gamepads work: d-pad and left stick as the arrow keys, and the\n"
           "# buttons below (BUTTON:KEY; buttons a b x y back start guide leftstick\n"
           "# rightstick leftshoulder rightshoulder; keys named as in scripts).\n"
           "gamepad = 1\n"
           "gamepad_buttons = a:Space b:Enter start:Esc back:R\n";
}

bool read_settings_file(const std::string& path, core::Options& out, bool create,
                        std::string& problem) {
    if (path.empty()) return true;
    std::string text;
    int error = 0;
    const auto read =
        hostfile::read_bounded(path, max_settings_bytes, hostfile::Streams::refused, text, error);
    if (read == hostfile::ReadResult::cannot_open && error == ENOENT) {
        if (create) {
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
            std::ofstream(path) << default_settings_text();
        }
        return true;
    }
    if (read != hostfile::ReadResult::ok) {
        problem = path + ": " + hostfile::read_problem(read, error, max_settings_bytes);
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#' || t[0] == ';') continue;
        const size_t eq = t.find('=');
        std::string p;
        if (eq == std::string::npos ||
            !apply(out, trim(t.substr(0, eq)), trim(t.substr(eq + 1)), p)) {
            problem = path + " line " + std::to_string(number) + ": " +
                      (p.empty() ? "expected key = value" : p);
            return false;
        }
    }
    return true;
}

bool gather(int argc, char** argv, core::Options& out, std::vector<std::string>& rest,
            std::string& problem) {
    // Headless first, from the environment, so a harness run never writes a
    // settings file into the player's configuration.
    const char* display = std::getenv("QP6_DISPLAY");
    const bool headless_env = display && std::string(display) == "headless";
    if (!read_settings_file(settings_path(), out, !headless_env, problem)) return false;
    static const std::pair<const char*, const char*> env_keys[] = {
        {"QP6_SCALE", "scale"},
        {"QP6_FULLSCREEN", "fullscreen"},
        {"QP6_STEP_DELAY", "step_delay_ms"},
        {"QP6_VOLUME", "volume"},
        {"QP6_NO_MOUSE", "no_mouse"},
        {"QP6_DISPLAY", "display"},
        {"QP6_CLOCK", "clock"},
        {"QP6_SCRIPT", "script"},
        {"QP6_TRACE", "trace"},
        {"QP6_SNAPSHOTS", "snapshots"},
        {"QP6_IDLE_LIMIT", "idle_limit"},
        {"QP6_REPEAT_DELAY", "repeat_delay_ms"},
        {"QP6_REPEAT_RATE", "repeat_rate"},
        {"QP6_HOLD_LAST_SCREEN", "hold_last_screen"},
        {"QP6_GAMEPAD", "gamepad"},
        {"QP6_GAMEPAD_BUTTONS", "gamepad_buttons"},
    };
    for (const auto& [env, key] : env_keys) {
        const char* v = std::getenv(env);
        if (v && *v && !apply(out, key, v, problem)) {
            problem = std::string(env) + ": " + problem;
            return false;
        }
    }
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a.rfind("--", 0) != 0) break;
        const size_t eq = a.find('=');
        std::string key = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        for (char& c : key)
            if (c == '-') c = '_';
        std::string value = eq == std::string::npos ? "1" : a.substr(eq + 1);
        if (key == "windowed") key = "fullscreen", value = "0";
        if (key == "headless") key = "display", value = "headless";
        if (key == "step_delay") key = "step_delay_ms";
        if (key == "repeat_delay") key = "repeat_delay_ms";
        if (!apply(out, key, value, problem)) return false;
    }
    for (; i < argc; ++i) rest.emplace_back(argv[i]);
    return true;
}

}  // namespace pc::options

namespace pc::detail {

GamepadSetting gamepad_setting() {
    const core::Options& o = core::machine().options;
    GamepadSetting pad;
    pad.enabled = o.gamepad;
    std::string bad;
    options::parse_pad_buttons(o.gamepad_buttons, pad.buttons, bad);
    return pad;
}

}  // namespace pc::detail
