// qp6 check LEVEL.LEV: whether a user level can be completed, in how few
// steps, which disks and whether the exit are out of the figure's reach, and
// where one key strands it for good. The same solver as the content tests,
// on the level's nine rows as the game reads them; its user-art names are
// pictures only and play no part.
#include "tools/solver/check_command.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/tile_codes.h"
#include "tools/qp6/tool_files.h"
#include "tools/solver/solver.h"

namespace qp6solve {

namespace {

// Risky cells listed one a line; the rest are counted, so that the verdict
// stays on one screen.
constexpr std::size_t risky_cells_listed = 12;

struct Cell {
    int x = 0, y = 0;
};

std::string cell_text(Cell c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

std::string cells_text(const std::vector<Cell>& cells) {
    std::string text;
    for (const Cell& c : cells) text += (text.empty() ? "" : ", ") + cell_text(c);
    return text;
}

// A number with thousands marked, as a person reads a count of states.
std::string count_text(std::size_t n) {
    std::string digits = std::to_string(n), text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::vector<Cell> cells_holding(const common::Grid& grid, common::TileCode code) {
    std::vector<Cell> cells;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x)
            if (grid.at(x, y) == code) cells.push_back({x, y});
    return cells;
}

// The nine rows as the game reads a user level: a short row leaves its last
// cells without a tile; a file of fewer than nine lines is no level.
bool read_level(const std::string& path, common::Grid& grid) {
    std::vector<std::string> lines;
    try {
        lines = qp6tool::read_lines(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qp6 check: %s\n", e.what());
        return false;
    }
    if (lines.size() < 9) {
        std::fprintf(stderr, "qp6 check: %s: %zu lines; a level file has nine rows\n", path.c_str(),
                     lines.size());
        return false;
    }
    for (int y = 1; y <= 9; ++y) grid.set_row(y, lines[static_cast<std::size_t>(y - 1)]);
    return true;
}

bool parse_limit(const std::string& text, std::size_t& limit) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    try {
        limit = std::stoul(text);
    } catch (const std::exception&) {
        return false;
    }
    return limit > 0;
}

void print_risky_cells(const SolveResult& r) {
    std::printf("  risky cells, where one key strands the figure for good: %zu\n",
                r.risky_cells.size());
    for (std::size_t i = 0; i < r.risky_cells.size() && i < risky_cells_listed; ++i) {
        const RiskyCell& c = r.risky_cells[i];
        std::printf("    %s: %s leads to %s\n", cell_text({c.x, c.y}).c_str(), input_name(c.key),
                    cell_text({c.to_x, c.to_y}).c_str());
    }
    if (r.risky_cells.size() > risky_cells_listed)
        std::printf("    ... and %zu more\n", r.risky_cells.size() - risky_cells_listed);
}

}  // namespace

int check(const qp6tool::Arguments& args) {
    std::string path;
    std::size_t limit = check_state_limit;
    bool usage_ok = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--limit" && i + 1 < args.size())
            usage_ok = parse_limit(args[++i], limit) && usage_ok;
        else if (path.empty())
            path = args[i];
        else
            usage_ok = false;
    }
    if (!usage_ok || path.empty()) {
        std::fputs("usage: qp6 check LEVEL.LEV [--limit STATES]\n", stderr);
        return check_unreadable;
    }
    common::Grid grid;
    if (!read_level(path, grid)) return check_unreadable;

    const std::vector<Cell> starts = cells_holding(grid, 'm');
    const std::vector<Cell> exits = cells_holding(grid, 'e');
    const std::vector<Cell> disks = cells_holding(grid, '%');
    if (starts.empty() || exits.empty()) {
        std::printf("%s: cannot be completed\n", path.c_str());
        if (starts.empty())
            std::printf("  no start point (\"m\"): the figure has nowhere to begin\n");
        if (exits.empty()) std::printf("  no exit (\"e\")\n");
        return check_unsolvable;
    }

    SolveOptions options;
    options.state_limit = limit;
    const SolveResult r = solve_level(grid, options);
    if (r.state_limit_reached && !r.solvable) {
        std::printf("%s: no verdict: the search passed its limit of %s states\n", path.c_str(),
                    count_text(limit).c_str());
        std::printf("  a larger limit (--limit STATES) takes longer and more memory\n");
        return check_no_verdict;
    }

    // The game starts the figure on the last start point of the rows.
    std::string layout = "  start " + cell_text(starts.back());
    if (starts.size() > 1)
        layout += " (the last of " + std::to_string(starts.size()) + " start points)";
    layout += exits.size() > 1 ? ", exits " + cells_text(exits) : ", exit " + cell_text(exits[0]);
    layout += ", " + std::to_string(disks.size()) + (disks.size() == 1 ? " disk" : " disks");
    if (r.solvable)
        std::printf("%s: solvable in %zu steps\n%s\n", path.c_str(), r.solution.size(),
                    layout.c_str());
    else
        std::printf("%s: cannot be completed\n%s\n", path.c_str(), layout.c_str());

    if (r.state_limit_reached) {
        std::printf("  the disks in reach and the risky cells were not measured: the search\n");
        std::printf("  passed its limit of %s states\n", count_text(limit).c_str());
        return check_solvable;
    }
    std::vector<Cell> out_of_reach;
    for (const Cell& d : disks)
        if (!r.stood_on[static_cast<std::size_t>(d.y)][static_cast<std::size_t>(d.x)])
            out_of_reach.push_back(d);
    if (r.solvable) {
        std::printf("  every disk and the exit can be reached\n");
        print_risky_cells(r);
    } else {
        if (out_of_reach.empty())
            std::printf("  every disk can be reached\n");
        else
            std::printf("  disks the figure can never reach: %s\n",
                        cells_text(out_of_reach).c_str());
        // The exit opens with the last disk; the same level without its
        // disks tells whether the way to the exit is open at all.
        common::Grid open_exit = grid;
        for (const Cell& d : disks) open_exit.at(d.x, d.y) = ' ';
        SolveOptions first_way = options;
        first_way.count_traps = false;
        const SolveResult way = solve_level(open_exit, first_way);
        if (way.solvable)
            std::printf("  the exit can be reached, but not with every disk collected\n");
        else if (way.state_limit_reached)
            std::printf("  whether the exit can be reached was not found within the limit\n");
        else
            std::printf("  the exit can never be reached\n");
    }
    std::printf("  %s states explored\n", count_text(r.states).c_str());
    return r.solvable ? check_solvable : check_unsolvable;
}

}  // namespace qp6solve
