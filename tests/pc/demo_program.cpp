// A tiny program on the emulated PC for the end-to-end harness tests: it
// shows a text screen, asks for a name, switches to graphics, draws, beeps,
// and ends with the status given by the first argument (default 0).
// With "ship NAME" it shows the first line of a shipped data file instead,
// with "pointer" a screen of each mode with the mouse pointer shown, with
// "paced" a loop of a key read and a step delay until "q" is typed.
#include <cstdlib>

#include "pc/pc.h"

int main(int argc, char** argv) {
    return pc::run(argc, argv, "demo", [] {
        // "ship NAME": show the first line of a shipped file and end.
        if (pc::command_tail().rfind(" ship ", 0) == 0) {
            std::string line = "(none)";
            if (pc::open_shipped(1, pc::command_tail().substr(6))) pc::read_file_line(1, line);
            pc::print_line(line);
            pc::end_program(0);
        }
        // "pointer": the mouse pointer shown in text mode, then in graphics.
        if (pc::command_tail() == " pointer") {
            pc::mouse(0);
            pc::mouse(1);
            pc::print("x");
            pc::wait_key();
            pc::screen(pc::Mode::graphics320x200);
            pc::wait_key();
            pc::end_program(0);
        }
        // "paced": one keyboard read and one step delay a pass, until a "q".
        if (pc::command_tail() == " paced") {
            while (pc::inkey() != "q") pc::count_loop(20 * pc::clock_reads_per_tick());
            pc::end_program(0);
        }
        pc::color(14, 1);
        pc::cls();
        pc::print_line("Demo" + pc::command_tail());
        pc::print("Name? ");
        const std::string name = pc::read_line();
        pc::print_line("Hello " + name);
        pc::wait_key();
        pc::screen(pc::Mode::graphics320x200);
        pc::out_port(0x3C8, 5);
        pc::out_port(0x3C9, 63);
        pc::out_port(0x3C9, 32);
        pc::out_port(0x3C9, 0);
        pc::box(0, 0, 319, 199, 5);
        pc::locate(24, 2);
        pc::color(10);
        pc::print("Score 42");
        pc::count_loop(20 * pc::clock_reads_per_tick());  // one step delay
        pc::bell();
        const std::string tail = pc::command_tail();
        const int status = tail.empty() ? 0 : std::atoi(tail.c_str());
        if (status == 99) {
            for (;;) pc::inkey();  // spins until the idle limit ends it
        }
        pc::end_program(status);
    });
}
