// What the shell's own files share: the start-up steps, the menu and its
// screens, the error handler, the endings, the user-level player and the
// signal that carries the run back to the menu.
#pragma once

#include <string>

namespace qp6 {

// Thrown by go_to_main_menu and caught only by the loop in run_quilpap6:
// back to the menu (with a mouse reset) without the restart entry's steps.
// (The restart entry's own signal, RestartEntry, is in game/session.)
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

// The program's error handler (installed at entry).
void handle_error(int error_number);

// The main menu; reset_mouse on entry from start-up or the restart entry.
[[noreturn]] void show_main_menu(bool reset_mouse);
// Show the main menu (with a mouse reset) without going through the restart
// entry: the user-level player's back-out. Does not return.
[[noreturn]] void go_to_main_menu();

void show_title();
void show_instructions();
void show_information();
void show_credits();

// The endings (lose when game_over, otherwise win), then the restart entry.
[[noreturn]] void show_ending(bool game_over);

// Play a user level: the menu route or the command-line route. Does not return.
[[noreturn]] void play_user_level();

}  // namespace qp6
