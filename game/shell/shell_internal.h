// What the shell's own files share: the screens, the menu, the start-up
// steps and the signals that carry the run back to the restart entry.
#pragma once

#include <string>

namespace qp6 {

// Thrown by go_to_restart_entry / restart_game and caught only by the loop
// in run_quilpap6: the one place the run loops back.
struct RestartEntry {};
// Thrown by go_to_main_menu: back to the menu (with a mouse reset) without
// the restart entry's steps.
struct MainMenuEntry {};

// The whole program: program_entry, then restart_loop. Never returns.
[[noreturn]] void run_quilpap6();
// Steps 1 to 8 of the start: handlers, delay, command line, tunes.
void program_entry();
// The restart entry (steps 9 on) in a loop that takes every RestartEntry and
// MainMenuEntry thrown below it. Never returns.
[[noreturn]] void restart_loop();

// The command tail as the game compares it: leading blanks removed, a..z
// upper-cased, cut at the first carriage return, trailing blanks kept.
std::string game_command_tail(const std::string& dos_tail);

// The text the cheat phrase setting holds.
extern const std::string cheat_phrase;

// Reads QUILPAP6.CFG into the two settings (at every (re)start, after SETUP).
void read_configuration();
void run_setup();

// The main menu; reset_mouse on entry from start-up or the restart entry.
[[noreturn]] void show_main_menu(bool reset_mouse);

void show_title();
void show_instructions();
void show_information();
void show_credits();

}  // namespace qp6
