// Where the platform's settings come from: the settings file (XDG config
// dir), then the environment, then leading "--" options, which never reach
// the DOS command tail. What each setting is, is the settings table's.
#pragma once

#include <string>
#include <vector>

#include "pc/core.h"

namespace pc::options {

// Fills `out` from every source; `rest` receives the program's own
// arguments. False (with `problem` set) for a bad option or value. With
// `help`, an option --help sets it and ends the reading.
bool gather(int argc, char** argv, core::Options& out, std::vector<std::string>& rest,
            std::string& problem, bool* help = nullptr);

// Applies one "key=value" setting (file keys and option names share them).
bool apply(core::Options& out, const std::string& key, const std::string& value,
           std::string& problem);

// The program's name as it was started (argv[0] without its directory).
std::string command_name(int argc, char** argv);

// The settings file: $XDG_CONFIG_HOME/quilpap6/settings.ini (or ~/.config/...).
std::string settings_path();
// Reads the settings file if present; writes a commented default one when
// none exists and `create` is set.
bool read_settings_file(const std::string& path, core::Options& out, bool create,
                        std::string& problem);
// The default settings file, every key with its comment.
std::string default_settings_text();

}  // namespace pc::options
