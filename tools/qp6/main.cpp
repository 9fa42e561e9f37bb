// qp6: the command-line tool for the game's data files. A dispatcher only:
// each group of subcommands lives in a file of its own.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "tools/qp6/commands.h"
#include "tools/solver/check_command.h"
#include "tools/solver/episode_command.h"
#include "tools/solver/level_sheet.h"
#include "tools/solver/solve_commands.h"

namespace {

// Finds the subcommand named by the first argument in a table and runs it with the arguments after
// it. The status is 2 when the command is missing or unknown, 1 when it throws, and otherwise what
// it returns. Error text and usage go to standard error, which keeps standard output for results
// such as the link that qp6 link prints.
struct Subcommand {
    const char* name;
    const char* usage;
    int (*run)(const qp6tool::Arguments&);
};

// Names are matched exactly, and the usage lists the commands in this order. A new command needs
// just an entry here.
const Subcommand subcommands[] = {
    {"pack-levels", "pack-levels PLAIN OUT", qp6tool::pack_levels},
    {"unpack-levels", "unpack-levels IN PLAIN", qp6tool::unpack_levels},
    {"pack-map", "pack-map PLAIN OUT", qp6tool::pack_map},
    {"unpack-map", "unpack-map IN PLAIN", qp6tool::unpack_map},
    {"pack-sprites", "pack-sprites SOURCE OUT", qp6tool::pack_sprites},
    {"sheet", "sheet SPRITES OUT.png", qp6tool::sheet},
    {"icon", "icon SPRITES OUT.png [--size N]", qp6tool::icon},
    {"pic2png", "pic2png IN.PIC OUT.png", qp6tool::pic2png},
    {"png2pic", "png2pic IN.png OUT.PIC", qp6tool::png2pic},
    {"pack-pic", "pack-pic SOURCE NAME OUT.PIC", qp6tool::pack_pic},
    {"link", "link LEVEL.LEV [--base URL]", qp6tool::link},
    {"unlink", "unlink LINK DIR [--replace]", qp6tool::unlink},
    {"solve", "solve LEVEL [--script OUT] | solve all [--names FILE]", qp6solve::solve},
    {"level-sheet", "level-sheet SPRITES OUT.png [LEVEL...]", qp6solve::level_sheet},
    {"solve-game", "solve-game --script OUT [--episode DIR]", qp6solve::solve_game},
    {"check", "check LEVEL.LEV [--limit STATES]", qp6solve::check},
    {"check-episode", "check-episode DIR [--limit STATES]", qp6solve::check_episode},
};

void print_usage() {
    std::fputs("usage:\n", stderr);
    for (const auto& s : subcommands) std::fprintf(stderr, "  qp6 %s\n", s.usage);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        print_usage();
        return 2;
    }
    // The shared format code reports faults to the emulated PC's handler;
    // the tool checks its input first, so this is only a safety net.
    pc::set_error_handler([](int number) {
        // Thrown while a subcommand runs, this reaches the catch below and ends as status 1 with a
        // message.
        throw std::runtime_error("unexpected run-time error " + std::to_string(number));
    });
    // A string, so that the comparison below is by content and not by pointer.
    std::string name = argv[1];
    for (const auto& s : subcommands) {
        if (name != s.name) continue;
        try {
            // argc is at least 2 here, so the range is valid, and empty when nothing follows the
            // name.
            return s.run(qp6tool::Arguments(argv + 2, argv + argc));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "qp6 %s: %s\n", s.name, e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "qp6: unknown command \"%s\"\n", name.c_str());
    print_usage();
    return 2;
}
