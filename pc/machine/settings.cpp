// The settings table (see settings.h) and the parsing of one value.
#include "pc/machine/settings.h"

#include <cstdlib>
#include <sstream>

namespace pc::settings {

namespace {

using core::Options;

// A new setting is one row here, in the order --help and the docs list them.
// Rows written into the default settings file come first, then the
// harness's, then those only the environment sets.
// clang-format off
constexpr Setting rows[] = {
    {.key = "scale", .env = "QP6_SCALE", .option = "scale", .placeholder = "N",
     .field = &Options::scale, .lo = 1, .hi = 8, .expects = "a whole number 1 to 8",
     .value = "3", .doc = "window size as a multiple of 320x240 (the screen shown at 4:3)",
     .in_file = true},
    {.key = "fullscreen", .env = "QP6_FULLSCREEN", .option = "fullscreen",
     .placeholder = nullptr, .field = &Options::fullscreen, .expects = "0 or 1", .value = "0",
     .doc = "start in fullscreen (1) or in a window (0); Alt+Enter or F11 toggles",
     .in_file = true, .alias = "windowed", .alias_value = "0"},
    {.key = "step_delay_ms", .env = "QP6_STEP_DELAY", .option = "step-delay",
     .placeholder = "MS", .field = &Options::step_delay_ms, .lo = 1, .hi = 2000,
     .expects = "milliseconds 1 to 2000", .value = "90",
     .doc = "length of one step delay: the pace of play", .in_file = true},
    {.key = "volume", .env = "QP6_VOLUME", .option = "volume", .placeholder = "V",
     .field = &Options::volume, .lo = 0, .hi = 1, .expects = "0 to 1", .value = "0.25",
     .doc = "loudness of the PC speaker, from 0 (silent)", .in_file = true},
    {.key = "no_mouse", .env = "QP6_NO_MOUSE", .option = "no-mouse", .placeholder = nullptr,
     .field = &Options::no_mouse, .expects = "0 or 1", .value = "0",
     .doc = "1: behave as a PC without a mouse driver (keyboard only)", .in_file = true},
    {.key = "repeat_delay_ms", .env = "QP6_REPEAT_DELAY", .option = "repeat-delay",
     .placeholder = "MS", .field = &Options::repeat_delay_ms, .lo = 1, .hi = 2000,
     .expects = "milliseconds 1 to 2000", .value = "250",
     .doc = "a held key first repeats after this long", .in_file = true},
    {.key = "repeat_rate", .env = "QP6_REPEAT_RATE", .option = "repeat-rate", .placeholder = "N",
     .field = &Options::repeat_rate, .lo = 0, .hi = 50, .expects = "repeats a second, 0 to 50",
     .value = "15", .doc = "then it repeats this many times a second (0: keys never repeat)",
     .in_file = true},
    {.key = "hold_last_screen", .env = "QP6_HOLD_LAST_SCREEN", .option = "hold-last-screen",
     .placeholder = "0", .field = &Options::hold_last_screen, .expects = "0 or 1", .value = "1",
     .doc = "1: when a program ends by itself, its last screen stays in the window "
            "until a key or a click",
     .in_file = true},
    {.key = "gamepad", .env = "QP6_GAMEPAD", .option = "gamepad", .placeholder = "0",
     .field = &Options::gamepad, .expects = "0 or 1", .value = "1",
     .doc = "1: gamepads work, the d-pad and the left stick as the arrow keys", .in_file = true},
    {.key = "gamepad_buttons", .env = "QP6_GAMEPAD_BUTTONS", .option = "gamepad-buttons",
     .placeholder = "LIST", .field = &Options::gamepad_buttons, .expects = "BUTTON:KEY words",
     .value = "a:Space b:Enter start:Esc back:R",
     .doc = "the pad's buttons and their keys: buttons a b x y back guide start "
            "leftstick rightstick leftshoulder rightshoulder, keys named as in scripts",
     .in_file = true},
    {.key = "keep_run", .env = "QP6_KEEP_RUN", .option = "keep-run", .placeholder = "0",
     .field = &Options::keep_run, .expects = "0 or 1", .value = "1",
     .doc = "1: the game keeps a run on the world map in QUILPAP6.SAV and offers to "
            "continue it; 0: a run ends with the program",
     .in_file = true},
    {.key = "display", .env = "QP6_DISPLAY", .option = "display", .placeholder = "WHERE",
     .field = &Options::headless, .words = "window headless", .expects = "headless or window",
     .value = "window", .doc = "headless: no window and no sound, on the virtual clock (the test harness)",
     .alias = "headless", .alias_value = "headless"},
    {.key = "clock", .env = "QP6_CLOCK", .option = "clock", .placeholder = "HH:MM:SS",
     .field = &Options::clock, .expects = "HH:MM:SS", .value = "12:00:00",
     .doc = "headless: the time of day the virtual clock starts at"},
    {.key = "script", .env = "QP6_SCRIPT", .option = "script", .placeholder = "FILE",
     .field = &Options::script_path, .expects = "a file name",
     .doc = "the input script to play (in the window: as a demo)"},
    {.key = "trace", .env = "QP6_TRACE", .option = "trace", .placeholder = "FILE",
     .field = &Options::trace_path, .expects = "a file name",
     .doc = "write one line per event (mode, palette, tone, note, exit) to FILE"},
    {.key = "snapshots", .env = "QP6_SNAPSHOTS", .option = "snapshots", .placeholder = "DIR",
     .field = &Options::snapshot_dir, .expects = "a directory",
     .doc = "where snapshots go (empty: the current directory)"},
    {.key = "idle_limit", .env = "QP6_IDLE_LIMIT", .option = "idle-limit", .placeholder = "S",
     .field = &Options::idle_limit_s, .lo = 0, .hi = 1e6, .expects = "seconds", .value = "10",
     .doc = "headless: seconds a program runs on after its script (then exit status 3)"},
    {.key = nullptr, .env = "QP6_RECORD", .option = nullptr, .placeholder = "FILE",
     .field = &Options::record_path, .expects = "a file name",
     .doc = "in the window: write the session's keys and mouse as a script to FILE"},
    {.key = nullptr, .env = "QP6_SHELL_SCRIPT", .option = nullptr, .placeholder = "FILE",
     .field = &Options::shell_script, .expects = "a file name",
     .doc = "headless: the script a program started by SHELL plays"},
    {.key = nullptr, .env = "QP6_PRESENT", .option = nullptr, .placeholder = "HOW",
     .field = &Options::present, .expects = "gpu or surface",
     .doc = "the window's way of drawing (empty: chosen for the renderer)"},
};
// clang-format on

bool parse_number(const std::string& text, double lo, double hi, double& out) {
    // strtod skips leading blanks itself and leaves `end` at the first character it could not use,
    // which is how "3x" is told from "3".
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The range test is written as a negation so that NaN, for which every comparison is false, is
    // refused too. `out` is left alone on failure.
    if (text.empty() || end == text.c_str() || *end != '\0' || !(v >= lo && v <= hi)) return false;
    out = v;
    return true;
}

// The words are matched in lower case exactly. Each return assigns `out` and then yields true
// through the comma operator, so a refused word leaves `out` as it was.
bool parse_bool(const std::string& text, bool& out) {
    if (text == "1" || text == "yes" || text == "true" || text == "on") return out = true, true;
    if (text == "0" || text == "no" || text == "false" || text == "off") return out = false, true;
    return false;
}

// A choice of two words: the first is false, the second true.
bool parse_choice(const std::string& text, const char* words, bool& out) {
    // For "window headless" the blank is at 6: "window" gives false and "headless" true. The order
    // of the words in the row therefore carries the meaning, and swapping them would invert the
    // setting.
    const std::string w = words;
    const size_t blank = w.find(' ');
    if (text == w.substr(0, blank)) return out = false, true;
    if (text == w.substr(blank + 1)) return out = true, true;
    return false;
}

// "button:KEY" words; false with the bad word.
bool parse_pad_buttons(const std::string& text, std::vector<detail::PadButton>& out,
                       std::string& bad) {
    // clang-format off
    static const char* const buttons[] = {"a", "b", "x", "y", "back", "guide", "start",
                                          "leftstick", "rightstick", "leftshoulder",
                                          "rightshoulder"};
    // clang-format on
    out.clear();
    // Words may be parted by any run of blanks. An empty text has no words and succeeds with an
    // empty list, so a value of nothing maps no button.
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const size_t colon = word.find(':');
        // Without a colon, substr takes the whole word as the button. The key below then stays
        // empty and the word is refused, so "a" alone fails although the button is known.
        const std::string button = word.substr(0, colon);
        bool known = false;
        for (const char* b : buttons) known = known || button == b;
        const std::string key =
            colon == std::string::npos ? "" : core::key_of_name(word.substr(colon + 1));
        // One bad word fails the whole list, with `bad` naming it for the message. A button given
        // twice is not refused: both pairs are kept in the order written.
        if (!known || key.empty()) return bad = word, false;
        out.push_back({button, key});
    }
    return true;
}

// Dashes and underscores are made equal on both sides of a comparison, so neither spelling has to
// be listed in the table.
std::string underscored(std::string name) {
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

}  // namespace

// The rows are a constant array that lives as long as the program, so the span and the row
// pointers handed out by by_key and by_option can be kept.
std::span<const Setting> table() {
    return rows;
}

const Setting* by_key(const std::string& key) {
    // The null test comes first because comparing a string with a null pointer is undefined, and
    // the rows set from the environment alone have no key.
    for (const Setting& s : rows)
        if (s.key && key == s.key) return &s;
    return nullptr;
}

// The names step-delay, step_delay, step-delay-ms and step_delay_ms all reach the same row. The
// first match wins, so a new key, option or alias must differ from every other once dashes are
// underscores.
const Setting* by_option(const std::string& name) {
    const std::string n = underscored(name);
    for (const Setting& s : rows) {
        if (!s.key) continue;  // the environment's alone
        if (n == s.key || (s.option && n == underscored(s.option)) ||
            (s.alias && n == underscored(s.alias)))
            return &s;
    }
    return nullptr;
}

// by_option returns the same row for an alias as for the option itself, so gather asks here which
// of the two was typed. For the alias it then puts alias_value in place of the typed value:
// --windowed=1 still means fullscreen 0.
bool is_alias(const Setting& s, const std::string& name) {
    return s.alias && underscored(name) == underscored(s.alias);
}

// The type of the row's field picks the parser, so a row cannot disagree with the option it fills.
// On failure the field keeps its former value, whichever type it has, and `problem` is set.
bool apply(const Setting& s, core::Options& out, const std::string& value, std::string& problem) {
    // It always returns false, so a failing path can set the message and leave in one statement.
    // Rows without a key are named by their environment variable: a 9 for scale reads: bad value
    // "9" for scale (a whole number 1 to 8).
    auto bad = [&](const std::string& what) {
        problem = "bad value \"" + value + "\" for " + (s.key ? s.key : s.env) + " (" + what + ")";
        return false;
    };
    // One overload for each type a Field can hold; std::visit calls the one that matches the row.
    // A new type in Field needs an overload here before this compiles.
    struct Store {
        const Setting& s;
        core::Options& out;
        const std::string& value;
        bool operator()(int Options::*f) const {
            double v = 0;
            // The range is checked on the double before the cast, so the cast cannot overflow as
            // long as the row's lo and hi fit an int. A numeric row must give both, since they
            // default to 0 and would then admit nothing but 0.
            if (!parse_number(value, s.lo, s.hi, v)) return false;
            out.*f = static_cast<int>(v);
            return true;
        }
        bool operator()(double Options::*f) const {
            return parse_number(value, s.lo, s.hi, out.*f);
        }
        bool operator()(bool Options::*f) const {
            // A row with words takes those two words and nothing else: 1 or yes is refused for
            // display, though the field is a bool like the others.
            return s.words ? parse_choice(value, s.words, out.*f) : parse_bool(value, out.*f);
        }
        // Any text is taken, the empty one included, so for a string row `expects` serves the
        // listing and the settings file's comments, not a check made here.
        bool operator()(std::string Options::*f) const {
            out.*f = value;
            return true;
        }
        // std::visit needs a callable for every alternative, so this has to exist, but button
        // lists are dealt with below before the visit and do not reach it.
        bool operator()(std::vector<detail::PadButton> Options::*) const { return false; }
    };
    // Button lists are handled apart from the visitor because their message also names the word
    // that was wrong, which a plain true or false could not carry.
    if (const auto* pad = std::get_if<std::vector<detail::PadButton> Options::*>(&s.field)) {
        std::vector<detail::PadButton> buttons;
        std::string word;
        if (!parse_pad_buttons(value, buttons, word))
            return bad(std::string(s.expects) + "; not \"" + word + "\"");
        // The list was parsed into a local first, so a bad word leaves the old mapping whole.
        // `pad` points to a member pointer, hence the two stars: one to reach it, one to apply it
        // to `out`.
        out.** pad = std::move(buttons);
        return true;
    }
    if (!std::visit(Store{s, out, value}, s.field)) return bad(s.expects);
    return true;
}

namespace {

// Being local to the function, the copy is built on first use, so a caller running during static
// initialisation finds it ready. It starts as the headless defaults, which is what a program sees
// if nothing was kept.
core::Options& kept() {
    static core::Options options = core::in_process_options();
    return options;
}

}  // namespace

// This takes a copy: changes made to the caller's options afterwards do not show until it is
// called again. References from kept_for_programs stay valid and see the new values.
void keep_for_programs(const core::Options& options) {
    kept() = options;
}

const core::Options& kept_for_programs() {
    return kept();
}

// A placeholder need not be a kind of value: hold_last_screen is on by default and has "0", so it
// lists as --hold-last-screen=0, the form that changes something. The alias is left to the caller
// to add.
std::string option_text(const Setting& s) {
    if (!s.option) return "";
    std::string text = std::string("--") + s.option;
    if (s.placeholder) text += std::string("=") + s.placeholder;
    return text;
}

}  // namespace pc::settings

namespace pc {

// False has several meanings: the flag is off, the key is unknown, or the row is no plain flag. A
// choice of words is left out on purpose of the test on `words`, so "display" gives false even in
// a headless run.
bool flag_setting(const std::string& key) {
    const settings::Setting* s = settings::by_key(key);
    if (!s || s->words) return false;
    const auto* flag = std::get_if<bool core::Options::*>(&s->field);
    return flag && settings::kept_for_programs().**flag;
}

}  // namespace pc

namespace pc::core {

// The defaults go through the same parser as typed values, so the table is their one source. A row
// without a value passes "", which string and button-list fields accept but numbers and flags
// refuse; those rows need a default. The message is dropped here, so a bad default would go
// unreported.
Options::Options() {
    for (const settings::Setting& s : settings::table()) {
        std::string problem;
        settings::apply(s, *this, s.value, problem);  // every default parses (tested)
    }
}

// All defaults except the display, which is set headless directly in the field. kept() starts from
// this.
Options in_process_options() {
    Options o;
    o.headless = true;
    return o;
}

}  // namespace pc::core
