// The platform options and where they come from (see options.h).
#include "pc/machine/options.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pc/dos/host_io.h"
#include "pc/machine/settings.h"

namespace pc::options {

namespace {

// A settings file is a page of text: anything much larger is no settings
// file (a link to a device, a file put there by mistake).
constexpr size_t max_settings_bytes = 1u << 20;

// The carriage return counts as blank, so a file with CRLF line ends reads like any other. Blanks
// inside the text stay. All-blank text gives "", and past that test the second search must find
// something.
std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

// The key must match exactly: step_delay_ms is known here, while step-delay and the aliases belong
// to by_option.
bool apply(core::Options& out, const std::string& key, const std::string& value,
           std::string& problem) {
    const settings::Setting* s = settings::by_key(key);
    if (!s) {
        problem = "unknown option " + key;
        return false;
    }
    return settings::apply(*s, out, value, problem);
}

std::string command_name(int argc, char** argv) {
    if (argc < 1 || !argv[0] || !*argv[0]) return "program";
    return std::filesystem::path(argv[0]).filename().string();
}

// An empty variable counts as unset. With neither set the result is "", which read_settings_file
// takes as no file to read or create.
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

// The scale row gives "# window size ...; a whole number 1 to 8." and then "scale = 3". A doc text
// must stay on one line, or its second line would be read back as a setting.
std::string default_settings_text() {
    std::string text =
        "# Settings of the emulated PC that The Quill Papers 6 runs on.\n"
        "# Environment variables (QP6_SCALE, ...) and options such as --scale=4\n"
        "# given before the program's own arguments override these.\n";
    for (const settings::Setting& s : settings::table()) {
        if (!s.in_file) continue;
        text += std::string("\n# ") + s.doc + "; " + s.expects + ".\n";
        text += std::string(s.key) + " = " + s.value + "\n";
    }
    return text;
}

// Reading stops at the first bad line, and the lines before it have already changed `out`.
bool read_settings_file(const std::string& path, core::Options& out, bool create,
                        std::string& problem) {
    if (path.empty()) return true;
    std::string text;
    int error = 0;
    const auto read =
        hostfile::read_bounded(path, max_settings_bytes, hostfile::Streams::refused, text, error);
    // Only a missing file is a normal start. Any other failure to open, such as a denied
    // permission, is reported below.
    if (read == hostfile::ReadResult::cannot_open && error == ENOENT) {
        if (create) {
            std::error_code ec;
            // The error code keeps a failure from throwing: if nothing can be written, the run
            // goes on with the options it has.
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
        // The first = splits the line, so a value may hold more of them. A # after the value is
        // part of it, since comments are recognised at the start of a line.
        const size_t eq = t.find('=');
        std::string p;
        if (eq == std::string::npos ||
            !apply(out, trim(t.substr(0, eq)), trim(t.substr(eq + 1)), p)) {
            // An empty `p` means the line had no =, because a refusal by apply always leaves its
            // own message there.
            problem = path + " line " + std::to_string(number) + ": " +
                      (p.empty() ? "expected key = value" : p);
            return false;
        }
    }
    return true;
}

// Later sources overwrite earlier ones in `out`, so the order of the three steps is the
// precedence. `rest` is appended to, not cleared, and a failure leaves the settings applied so far
// in `out`.
bool gather(int argc, char** argv, core::Options& out, std::vector<std::string>& rest,
            std::string& problem, bool* help) {
    // Headless first, from the environment, so a harness run never writes a
    // settings file into the player's configuration.
    const char* display = std::getenv("QP6_DISPLAY");
    const bool headless_env = display && std::string(display) == "headless";
    if (!read_settings_file(settings_path(), out, !headless_env, problem)) return false;
    for (const settings::Setting& s : settings::table()) {
        const char* v = std::getenv(s.env);
        // An empty variable leaves the file's value standing.
        if (v && *v && !settings::apply(s, out, v, problem)) {
            problem = std::string(s.env) + ": " + problem;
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
        // For --scale=4, eq is 7, so five characters from position 2 give "scale" and the value is
        // "4". A value must be joined by =, as the next argument is not taken for one.
        const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        std::string value = eq == std::string::npos ? "1" : a.substr(eq + 1);
        // This returns before `rest` is filled. Without a `help` pointer the name falls through
        // and is refused as unknown.
        if (name == "help" && help) {
            *help = true;
            return true;
        }
        const settings::Setting* s = settings::by_option(name);
        if (!s) {
            problem = "unknown option --" + name + " (" + command_name(argc, argv) +
                      " --help lists them)";
            return false;
        }
        // "--windowed", "--headless": a fixed value, whatever follows.
        if (settings::is_alias(*s, name)) value = s->alias_value;
        if (!settings::apply(*s, out, value, problem)) return false;
    }
    for (; i < argc; ++i) rest.emplace_back(argv[i]);
    return true;
}

}  // namespace pc::options

namespace pc::detail {

// Until keep_for_programs has run, this reads the headless defaults.
GamepadSetting gamepad_setting() {
    const core::Options& o = settings::kept_for_programs();
    return {o.gamepad, o.gamepad_buttons};
}

}  // namespace pc::detail
