// The platform options: window scale, fullscreen, step delay, volume, no
// mouse, and the headless harness settings. They come from the settings file
// (XDG config dir), then the environment, then leading "--" options, and never
// reach the DOS command tail.
#pragma once

#include <string>
#include <vector>

#include "pc/core.h"

namespace pc::options {

// Fills `out` from every source; `rest` receives the program's own
// arguments. False (with `problem` set) for a bad option or value.
bool gather(int argc, char** argv, core::Options& out, std::vector<std::string>& rest,
            std::string& problem);

// Applies one "key=value" setting (file keys and option names share them).
bool apply(core::Options& out, const std::string& key, const std::string& value,
           std::string& problem);

// The settings file: $XDG_CONFIG_HOME/quilpap6/settings.ini (or ~/.config/...).
std::string settings_path();
// Reads the settings file if present; writes a commented default one when
// none exists and `create` is set.
bool read_settings_file(const std::string& path, core::Options& out, bool create,
                        std::string& problem);
// The default settings file, every key with its comment.
std::string default_settings_text();

}  // namespace pc::options
