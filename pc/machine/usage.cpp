// The usage of --help and the settings' documentation, written from the
// settings table so that neither can drift from what the programs read.
#include "pc/machine/usage.h"

#include <algorithm>
#include <cctype>

#include "pc/machine/options.h"
#include "pc/machine/settings.h"

namespace pc::usage {

namespace {

using settings::Setting;

// For the display row this gives "--display=WHERE, --headless".
std::string options_of(const Setting& s) {
    std::string text = settings::option_text(s);
    if (s.alias) text += std::string(", --") + s.alias;
    return text;
}

// Text already at or over the width comes back whole, with no blank added.
std::string padded(std::string text, size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// scdoc marks up * and _; the names of settings are full of underscores.
std::string scd_escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '_' || c == '*' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Shared by the usage, the Markdown table and the man page, so all three word a setting alike.
std::string meaning(const Setting& s) {
    return std::string(s.doc) + "; " + s.expects;
}

}  // namespace

// The whole tail must equal one of the words; blanks around it or further arguments make it no
// match.
bool asks_for_own_help(const std::string& tail, const Usage& usage) {
    return std::find(usage.own_help.begin(), usage.own_help.end(), tail) != usage.own_help.end();
}

// True for the program's own help words as well, so a caller that must tell the two apart needs
// asks_for_own_help. --help is absent because gather takes it before there is a tail.
bool asks_for_help(const std::string& tail, const Usage& usage) {
    return tail == "-h" || tail == "/?" || asks_for_own_help(tail, usage);
}

std::string text(const std::string& command, const Usage& usage) {
    std::string out;
    const std::string lead = "Usage: ";
    // A copy, since the --help form is added to it. A program that lists no forms still gets one
    // line.
    std::vector<std::pair<std::string, std::string>> forms = usage.forms;
    if (forms.empty()) forms.push_back({"", "start the program"});
    // /? is advertised here only when the program does not keep it for its own help.
    forms.push_back({"--help", asks_for_own_help("/?", usage)
                                   ? "print this usage (also -h)"
                                   : "print this usage (also -h and /?)"});
    size_t width = 0;
    for (const auto& [form, what] : forms) width = std::max(width, form.size());
    for (size_t i = 0; i < forms.size(); ++i) {
        const auto& [form, what] = forms[i];
        const std::string start = i == 0 ? lead : std::string(lead.size(), ' ');
        const std::string args = form == "--help" ? "--help" : "[OPTION]... " + form;
        // The 13 is the blank after the command plus the 12 characters of "[OPTION]... ". The
        // --help line lacks that prefix but is padded to the same width, so the explanations line
        // up.
        out +=
            start + padded(command + " " + args, command.size() + 13 + width) + "  " + what + "\n";
    }
    out +=
        "\nOptions come before the program's own arguments; the first argument that\n"
        "does not start with --, or a lone --, ends them. Each option is also a key\n"
        "of the settings file and an environment variable; the file is read first,\n"
        "then the environment, then the options, a later one overriding an earlier.\n"
        "\n";
    for (const Setting& s : settings::table()) {
        // A row without an option is shown as its variable, as in QP6_RECORD=FILE, and must have a
        // placeholder: adding a null pointer to a string is undefined.
        std::string head = s.option ? options_of(s) : std::string(s.env) + "=" + s.placeholder;
        std::string names;
        if (s.key) names = std::string(s.key) + ", " + s.env;
        std::string line = "  " + head;
        // The longest head, that of display, is 29 characters with its indent, which leaves two
        // blanks before column 31. A head of 31 or more would run into the key.
        if (!names.empty()) line = padded(line, 31) + names;
        if (*s.value) line += "; default " + std::string(s.value);
        out += line + "\n      " + meaning(s) + "\n";
    }
    out += "\nBooleans are 1/0, yes/no, true/false or on/off.\n";
    const std::string path = options::settings_path();
    if (path.empty())
        out += "Settings file: none (neither XDG_CONFIG_HOME nor HOME is set).\n";
    else
        out += "Settings file: " + path +
               "\n  (written with every key and its comment when a program first starts in a "
               "window).\n";
    return out;
}

std::string markdown_table() {
    std::string out =
        "| settings key | environment | option | meaning | default |\n"
        "|---|---|---|---|---|\n";
    // Empty text gives an empty cell instead of a bare pair of backticks.
    auto code = [](const std::string& t) { return t.empty() ? std::string() : "`" + t + "`"; };
    for (const Setting& s : settings::table()) {
        std::string opts = settings::option_text(s);
        if (!opts.empty()) opts = code(opts);
        if (s.alias) opts += ", " + code(std::string("--") + s.alias);
        // The cells are not escaped, so a | in a doc or expects text would split the row.
        out += "| " + code(s.key ? s.key : "") + " | " + code(s.env) + " | " + opts + " | " +
               meaning(s) + " | " + code(s.value) + " |\n";
    }
    return out;
}

std::string man_entries() {
    std::string out;
    for (const Setting& s : settings::table()) {
        std::string head;
        if (s.option) {
            // Bold for what is typed, underline for what is replaced: step-delay gives
            // *--step-delay=*_MS_, and no-mouse, having no placeholder, gives *--no-mouse*.
            head = "*--" + scd_escaped(s.option) + (s.placeholder ? "=*_" : "*") +
                   (s.placeholder ? scd_escaped(s.placeholder) + "_" : "");
            if (s.alias) head += ", *--" + scd_escaped(s.alias) + "*";
        } else {
            head = "*" + scd_escaped(s.env) + "=*_" + scd_escaped(s.placeholder) + "_";
        }
        std::string what = meaning(s);
        // The cast to unsigned char is needed because toupper is undefined for negative values.
        // The text is never empty, as meaning always puts in "; ".
        what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
        out += head + "\n\t" + scd_escaped(what) + ".";
        if (s.key)
            out += " Settings key *" + scd_escaped(s.key) + "*, environment *" +
                   scd_escaped(s.env) + "*.";
        // Rows with no default leave the sentence out.
        if (*s.value) out += " Default " + scd_escaped(s.value) + ".";
        out += "\n\n";
    }
    return out;
}

}  // namespace pc::usage
