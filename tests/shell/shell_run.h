// Helpers of the shell's end-to-end tests: a run of the game (or the probe)
// in a scratch directory with the shipped data and a configuration file, and
// look-ups in its text snapshots.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/support/harness_run.h"

namespace shelltest {

// The rows of the general error screen, above its error number.
inline const std::vector<std::string> general_error_screen = {
    "An error has occurred in your version",
    "of THE QUILL PAPERS 6.",
    "",
    "If this problem keeps returning with no",
    "explanation please report it to me",
    "(e-mail: owl@example.org)",
    "and tell me the error code (below)",
    "and the version number and date under-",
    "neath so I can fix the problem in the",
    "next version. Press Q to exit the",
    "program or any other key to retry.",
    "",
};

inline const std::vector<std::string> shipped_data = {"sprites.qp6", "levels.qp6", "MAP.QP6"};

// The configuration as the setup program writes it by default.
inline const std::string config_on = "1\r\n1\r\n";

struct GameRun {
    std::vector<std::string> args;
    std::string script;
    std::map<std::string, std::string> files = {{"QUILPAP6.CFG", config_on}};
    std::map<std::string, unsigned> modes;  // permission bits of some of the files
    std::vector<std::string> copy_shipped = shipped_data;
    std::map<std::string, std::string> env;
    std::string program = qp6test::program_path("quilpap6");
};

inline qp6test::HarnessResult run(const GameRun& g) {
    qp6test::HarnessRun r;
    r.program = g.program;
    r.args = g.args;
    r.script = g.script;
    r.files = g.files;
    r.modes = g.modes;
    r.copy_shipped = g.copy_shipped;
    r.env = g.env;
    r.idle_limit_s = 10;  // virtual seconds; the title alone takes about four
    return qp6test::run_headless(r);
}

// The probe (the game's objects with a main that runs named shell steps).
inline GameRun probe(std::vector<std::string> commands, std::string script = "") {
    GameRun g;
    g.program = SHELL_PROBE;
    g.args = std::move(commands);
    g.script = std::move(script);
    return g;
}

// Row n (1-based) of a text snapshot, trailing blanks removed.
inline std::string row(const std::vector<std::string>& lines, int n) {
    if (n < 1 || static_cast<size_t>(n) > lines.size()) return "";
    std::string r = lines[static_cast<size_t>(n - 1)];
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

// The characters of a snapshot row from column `column` (1-based), `count`
// of them, as UTF-8: a text cell is one character, whatever its byte length.
inline std::string cells(const std::vector<std::string>& lines, int row_number, int column,
                         int count) {
    const std::string line = row_number >= 1 && static_cast<size_t>(row_number) <= lines.size()
                                 ? lines[static_cast<size_t>(row_number - 1)]
                                 : std::string();
    std::string out;
    int index = 0;  // 0-based cell of the byte at i
    for (size_t i = 0; i < line.size(); ++index) {
        size_t len = 1;
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        if (index >= column - 1 && index < column - 1 + count) out += line.substr(i, len);
        i += len;
    }
    return out;
}

// The attribute byte of a text-mode cell (row, column 1-based) of a
// snapshot's .attr lines: background in the high nibble (bit 7 blinking),
// foreground in the low one. -1 outside the screen.
inline int attribute(const std::vector<std::string>& attr_lines, int row_number, int column) {
    if (row_number < 1 || static_cast<size_t>(row_number) > attr_lines.size()) return -1;
    const std::string& line = attr_lines[static_cast<size_t>(row_number - 1)];
    const size_t at = static_cast<size_t>(column - 1) * 2;
    if (column < 1 || at + 2 > line.size()) return -1;
    return std::stoi(line.substr(at, 2), nullptr, 16);
}

inline bool shows(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// The trace lines of one event ("palette", "note", "mode", ...), without the
// time stamp.
inline std::vector<std::string> events(const qp6test::HarnessResult& r, const std::string& event) {
    std::vector<std::string> out;
    for (const std::string& line : r.trace) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string rest = line.substr(space + 1);
        if (rest.compare(0, event.size() + 1, event + " ") == 0 || rest == event)
            out.push_back(rest);
    }
    return out;
}

}  // namespace shelltest
