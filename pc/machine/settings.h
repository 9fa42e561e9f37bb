// The settings table: every platform setting declared once, in one row that
// names it in settings.ini, in the environment and as a "--" option, gives
// its type and range, its default and one line of documentation. Reading the
// file, the environment and the options, the default settings file, the
// --help listing and the documentation all walk these rows, so a new setting
// is one row here (and a field of core::Options for its value).
#pragma once

#include <span>
#include <string>
#include <variant>

#include "pc/core.h"

namespace pc::settings {

// Where a row's value lives in core::Options; the type of the field is the
// type of the setting (a bool field with `words` is a choice of two words).
using Field =
    std::variant<int core::Options::*, double core::Options::*, bool core::Options::*,
                 std::string core::Options::*, std::vector<detail::PadButton> core::Options::*>;

struct Setting {
    const char* key;          // in settings.ini; nullptr: only the environment sets it
    const char* env;          // the environment variable
    const char* option;       // the "--" option ("step-delay"); nullptr: none
    const char* placeholder;  // the option's value in the listing ("MS"); nullptr: a flag
    Field field;
    double lo = 0, hi = 0;        // a number's range
    const char* words = nullptr;  // a choice: "false-word true-word"
    const char* expects = "";     // what a good value is, for messages and the listing
    const char* value = "";       // the default, as the file writes it
    const char* doc = "";         // one line: what it does
    bool in_file = false;         // written into the default settings file
    // A second option that sets a fixed value ("--windowed" is fullscreen 0).
    const char* alias = nullptr;
    const char* alias_value = nullptr;
};

// Every setting, in the order the listing and the docs show them.
std::span<const Setting> table();

// The row of a settings key, or of an option name (dashes or underscores,
// the key itself included); nullptr for none.
const Setting* by_key(const std::string& key);
const Setting* by_option(const std::string& name);
// True when `name` is the row's alias, which sets its fixed value.
bool is_alias(const Setting& s, const std::string& name);

// Parses `value` into the row's field; false (with `problem` set) for a bad
// value.
bool apply(const Setting& s, core::Options& out, const std::string& value, std::string& problem);

// The option as the listing writes it: "--step-delay=MS", "--no-mouse".
std::string option_text(const Setting& s);

// The run's settings, kept at start-up for the table's views that a
// program or a test asks for by name (pc::flag_setting,
// detail::gamepad_setting). The parts of the PC are handed their own.
void keep_for_programs(const core::Options& options);
const core::Options& kept_for_programs();

}  // namespace pc::settings
