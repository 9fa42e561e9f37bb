// What a program prints for --help, and the settings' documentation, all
// written from the settings table.
#pragma once

#include <string>

#include "pc/pc.h"

namespace pc::usage {

// The whole usage: the program's forms (as `command` starts it), every
// option and setting with its environment variable and default, and where
// the settings file is.
std::string text(const std::string& command, const Usage& usage);

// The settings as docs/platform.md's table (Markdown) and as the manual
// pages' list of options (scdoc).
std::string markdown_table();
std::string man_entries();

// True for a command tail (leading blanks dropped) that asks for the usage
// or for the program's own help.
bool asks_for_help(const std::string& tail, const Usage& usage);
bool asks_for_own_help(const std::string& tail, const Usage& usage);

}  // namespace pc::usage
