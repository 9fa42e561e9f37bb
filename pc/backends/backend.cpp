// Choosing the backend a run asks for: the headless one, or this build's
// display.
#include "pc/backends/backend.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "pc/backends/headless/headless.h"

namespace pc::detail {

BackendChoice make_backend(const std::string& title, const BackendSettings& settings) {
    BackendChoice choice;
    if (settings.headless) {
        const double start = parse_clock(settings.clock);
        if (start < 0) {
            choice.problem = "QP6_CLOCK must be HH:MM:SS, not \"" + settings.clock + "\"";
            choice.status = 2;
            return choice;
        }
        choice.backend = make_headless_backend(start, settings.idle_limit_s);
        return choice;
    }
    choice.backend = make_display_backend(title, settings);
    if (!choice.backend) {
        choice.problem = "no window could be opened (set QP6_DISPLAY=headless to run without one)";
        choice.status = 1;
    }
    return choice;
}

void report_start_problem(const std::string& title, const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), problem.c_str());
    // Started from the desktop menu there is no terminal to read stderr.
    const char* display = std::getenv("QP6_DISPLAY");
    if (!isatty(2) && !(display && std::string(display) == "headless"))
        show_message_box(title, problem);
}

}  // namespace pc::detail
