// qp6 solve / qp6 solve-game: the solver on the shipped levels (or an
// episode's), with harness scripts that play the solutions in the real game.
#include "tools/solver/solve_commands.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <deque>
#include <exception>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/episode.h"
#include "common/scramble.h"
#include "common/tile_codes.h"
#include "tools/qp6/tool_files.h"
#include "tools/solver/solver.h"

namespace qp6solve {

using qp6tool::ToolError;

namespace {

using Rows = std::array<std::string, 10>;

// A user level's rows as the game reads them: a short row leaves its last
// cells without a tile.
common::Grid grid_of_plain(const std::vector<std::string>& rows) {
    common::Grid grid;
    // The vector counts rows from 0 and the grid from 1. The caller must pass at least nine rows,
    // which load_level makes sure of.
    for (int y = 1; y <= 9; ++y) grid.set_row(y, rows[static_cast<size_t>(y - 1)]);
    return grid;
}

// Takes nine stored rows beginning at index first, counted from 0, and unscrambles them as one
// block. All nine are checked before that, so a grid is returned whole or not at all.
common::Grid unscramble_checked(const std::vector<std::string>& lines, size_t first,
                                const std::string& path) {
    Rows stored;
    for (size_t y = 1; y <= 9; ++y) {
        if (first + y - 1 >= lines.size())
            throw ToolError(path, static_cast<int>(first + y), "the file ends too soon");
        stored[y] = lines[first + y - 1];
        if (stored[y].size() < 20)
            throw ToolError(path, static_cast<int>(first + y), "a stored row is shorter than 20");
    }
    common::Grid grid;
    common::unscramble(stored, grid);
    return grid;
}

bool ends_with_lev(const std::string& s) {
    if (s.size() < 4) return false;
    std::string tail = s.substr(s.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tail == ".LEV";
}

// A built-in level 1..12 of levels.qp6 in the current directory, or a .LEV file.
common::Grid load_level(const std::string& which, std::string& label) {
    if (ends_with_lev(which)) {
        auto lines = qp6tool::read_lines(which);
        // Cuts off the picture names after the rows, which the search does not use, and fills up a
        // shorter file with empty rows, so grid_of_plain can index all nine.
        lines.resize(9);
        label = which;
        return grid_of_plain(lines);
    }
    // 0 stands for "not a number". Only one or two digits reach stoi, which therefore cannot
    // throw, and all other text falls to the range test below.
    int n = 0;
    if (!which.empty() && which.size() <= 2 &&
        std::all_of(which.begin(), which.end(), [](unsigned char c) { return std::isdigit(c); }))
        n = std::stoi(which);
    if (n < 1 || n > 12) throw ToolError("qp6", 0, "LEVEL is a number 1 to 12 or a .LEV file");
    auto lines = qp6tool::read_lines("levels.qp6");
    label = "level " + std::to_string(n);
    // Level 1 starts at index 0 and level 12 at 99, so the last row needed is index 107.
    return unscramble_checked(lines, 9 * static_cast<size_t>(n - 1), "levels.qp6");
}

std::string solution_text(const std::vector<Input>& inputs) {
    // Runs of the same input, "Right x3".
    std::string out;
    // i marks the start of a run and j the first input after it, so each pass takes a whole run.
    // Right, Right, Right, Up comes out as "Right x3, Up".
    for (size_t i = 0; i < inputs.size();) {
        size_t j = i;
        while (j < inputs.size() && inputs[j] == inputs[i]) ++j;
        if (!out.empty()) out += ", ";
        out += input_name(inputs[i]);
        if (j - i > 1) out += " x" + std::to_string(j - i);
        i = j;
    }
    return out;
}

void write_script(const std::string& path, const std::vector<std::string>& lines) {
    qp6tool::write_lines(path, lines, "\n");
}

struct Cell {
    int x = 0, y = 0;
    // Orders cells by row, then by column; std::map needs this order to use a cell as its key.
    bool operator<(const Cell& o) const { return y != o.y ? y < o.y : x < o.x; }
    bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
};

// Shortest walk on the map from `from` onto the entrance `letter`: path
// cells only, the last move onto the entrance.
std::vector<Input> map_route(const common::Grid& map, Cell from, char letter,
                             const std::string& map_label) {
    // The three arrays go together: entry d of key is the key that moves by dx[d], dy[d]. Their
    // order also decides between routes of equal length.
    const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
    const Input key[4] = {Input::left, Input::right, Input::up, Input::down};
    // For each cell reached, the cell it was reached from and the key pressed there. It serves as
    // the visited set too.
    std::map<Cell, std::pair<Cell, Input>> came;
    std::deque<Cell> queue{from};
    came[from] = {from, Input::none};
    // Cells outside the 20 x 9 map read as no_tile, so the search needs no border test of its own.
    // From the start (0, 0), which stands for a map without '!', all four neighbours are outside
    // and the search ends in the error below.
    auto at = [&](int x, int y) -> common::TileCode {
        if (x < 1 || x > 20 || y < 1 || y > 9) return common::no_tile;
        return map.at(x, y);
    };
    while (!queue.empty()) {
        Cell c = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4; ++d) {
            Cell n{c.x + dx[d], c.y + dy[d]};
            const common::TileCode t = at(n.x, n.y);
            // Cells leave the queue in order of distance, so the first hit is a shortest route.
            // The entrance itself is never queued, and other letters are not walked over.
            if (t == letter) {
                std::vector<Input> path{key[d]};
                // Follows came back to the start, which collects the keys last to first; the
                // return turns them round. The loop must stop at from, because from is entered as
                // its own predecessor.
                for (Cell p = c; !(p == from); p = came[p].first) path.push_back(came[p].second);
                return {path.rbegin(), path.rend()};
            }
            // A cell is marked when it is queued, not when it is taken out, so no cell enters the
            // queue twice.
            if (t == '-' && !came.count(n)) {
                came[n] = {c, key[d]};
                queue.push_back(n);
            }
        }
    }
    throw ToolError(map_label, 0, std::string("entrance ") + letter + " cannot be reached");
}

// Where the figure stands after a level: the first path cell left, right,
// above, below of the entrance.
Cell step_off(const common::Grid& map, Cell at) {
    const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
    for (int d = 0; d < 4; ++d) {
        const int x = at.x + dx[d], y = at.y + dy[d];
        if (x >= 1 && x <= 20 && y >= 1 && y <= 9 && map.at(x, y) == '-') return {x, y};
    }
    // With no path cell beside it, the figure stays on the entrance, and the next route is
    // searched from there.
    return at;
}

// The words a level designer uses for the kinds of tile, in the order a
// table lists them; kinds that every level holds (bricks, start, exit,
// decorations) and kinds no level file can hold have none.
const char* kind_word(common::TileKind kind) {
    using common::TileKind;
    switch (kind) {
        case TileKind::no_tile:
        case TileKind::empty:
        case TileKind::brick:
        case TileKind::exit:
        case TileKind::start:
        case TileKind::blinking_decoration:
        case TileKind::decoration:
        case TileKind::lever_up:
        case TileKind::lever_down:
        case TileKind::other:
            return nullptr;
        default:
            return common::tile_kind_name(kind);
    }
}

// The kind words of a level, each once, in the order of kind_word's list.
std::vector<std::string> kinds_in(const common::Grid& grid) {
    std::vector<std::string> words;
    std::set<std::string> seen;
    std::vector<std::pair<int, std::string>> found;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x) {
            const common::TileKind kind = common::tile_kind(grid.at(x, y));
            const char* word = kind_word(kind);
            // Duplicates are told by word, not by kind. The kind's number is kept beside the word,
            // so that the sort below orders by kind and not by spelling.
            if (word && seen.insert(word).second) found.emplace_back(static_cast<int>(kind), word);
        }
    std::sort(found.begin(), found.end());
    for (auto& f : found) words.push_back(f.second);
    return words;
}

// One name a line; a missing file gives no names.
std::vector<std::string> read_names(const std::string& path) {
    std::vector<std::string> names;
    if (path.empty()) return names;
    return qp6tool::read_lines(path);
}

// qp6 solve all: the table of the twelve built-in levels.
int solve_all(const std::string& names_path) {
    const auto level_lines = qp6tool::read_lines("levels.qp6");
    const auto names = read_names(names_path);
    std::printf(
        "| Level | Name | New tile kinds | Minimal steps | States | Traps | Risky steps | Risky "
        "cells |\n");
    std::printf("|---:|---|---|---:|---:|---:|---:|---:|\n");
    // The levels up to the first that cannot be read, solved side by side;
    // the table then stops where that level's row would be.
    std::vector<common::Grid> grids;
    std::exception_ptr unreadable;
    try {
        // The first bad level ends the loop, so grids holds just the levels before it and keeps
        // the numbering unbroken. The error waits in unreadable until the rows have been printed.
        for (size_t n = 1; n <= 12; ++n)
            grids.push_back(unscramble_checked(level_lines, 9 * (n - 1), "levels.qp6"));
    } catch (const ToolError&) {
        unreadable = std::current_exception();
    }
    const std::vector<SolveResult> results = solve_levels(grids);
    std::set<std::string> before;
    int status = 0;
    for (int n = 1; n <= static_cast<int>(grids.size()); ++n) {
        const common::Grid& grid = grids[static_cast<size_t>(n - 1)];
        std::string fresh;
        for (const std::string& word : kinds_in(grid))
            if (before.insert(word).second) fresh += (fresh.empty() ? "" : ", ") + word;
        const SolveResult& r = results[static_cast<size_t>(n - 1)];
        const std::string name =
            static_cast<size_t>(n) <= names.size() ? names[static_cast<size_t>(n - 1)] : "";
        std::string steps = r.solvable ? std::to_string(r.solution.size()) : "cannot be completed";
        std::string traps = r.state_limit_reached ? "not counted" : std::to_string(r.traps);
        // The risk figures need both a solution and a search that ran to its end; otherwise the
        // columns show "-".
        const bool measured = r.solvable && !r.state_limit_reached;
        std::string risky = measured ? std::to_string(r.risky_steps) : "-";
        std::string risky_cells = measured ? std::to_string(r.risky_cells.size()) : "-";
        // One level without a solution makes the exit status 1, but the table goes on to the
        // remaining levels.
        if (!r.solvable) status = 1;
        std::printf("| %d | %s | %s | %s | %zu | %s | %s | %s |\n", n, name.c_str(),
                    fresh.empty() ? "-" : fresh.c_str(), steps.c_str(), r.states, traps.c_str(),
                    risky.c_str(), risky_cells.c_str());
    }
    // Thrown only now, so that the rows of the readable levels are already out.
    if (unreadable) std::rethrow_exception(unreadable);
    return status;
}

}  // namespace

int solve(const qp6tool::Arguments& args) {
    std::string script_path, names_path;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option given last, without its value, is not taken as an option but goes to rest. "3
        // --script" thus leaves two words there and ends in the usage message.
        if (args[i] == "--script" && i + 1 < args.size()) {
            script_path = args[++i];
        } else if (args[i] == "--names" && i + 1 < args.size()) {
            names_path = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() != 1)
        throw ToolError("qp6", 0,
                        "usage: qp6 solve LEVEL [--script OUT] | qp6 solve all [--names FILE]");
    if (rest[0] == "all") {
        if (!script_path.empty()) throw ToolError("qp6", 0, "solve all writes no script");
        return solve_all(names_path);
    }
    std::string label;
    const common::Grid grid = load_level(rest[0], label);
    // The time covers the search alone, without reading the file. A steady clock is not moved by
    // changes to the system time.
    const auto started = std::chrono::steady_clock::now();
    const SolveResult r = solve_level(grid);
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!r.solvable) {
        // The two cases differ in what they prove: at the limit a solution may still exist, while
        // a search that ran out of states shows there is none.
        if (r.state_limit_reached)
            std::printf("%s: no solution found within the limit of %zu states\n", label.c_str(),
                        r.states);
        else
            std::printf("%s cannot be completed (%zu states explored)\n", label.c_str(), r.states);
        return 1;
    }
    std::printf("%s: solved in %zu steps\n", label.c_str(), r.solution.size());
    std::printf("solution: %s\n", solution_text(r.solution).c_str());
    std::printf("states explored: %zu\n", r.states);
    // Traps can be told only from the whole graph of states. A solution may have been found before
    // the limit, so the step count above stands even when this count is missing.
    if (r.state_limit_reached)
        std::printf("traps: not counted (state limit reached)\n");
    else {
        std::printf("traps (states that can no longer reach the exit): %zu\n", r.traps);
        std::printf("risky steps (solution states where a key leads into a trap): %zu\n",
                    r.risky_steps);
        std::printf("risky cells (where a key can lead into a trap): %zu\n", r.risky_cells.size());
        for (const RiskyCell& c : r.risky_cells)
            std::printf("  (%d, %d): %s leads to (%d, %d)\n", c.x, c.y, input_name(c.key), c.to_x,
                        c.to_y);
    }
    std::printf("time: %.3f s\n", secs);
    if (!script_path.empty()) {
        std::vector<std::string> lines{"# " + label + ": " + std::to_string(r.solution.size()) +
                                       " steps, from the level's first pass"};
        // Each input adds a "polls 1" line, with a key line before it unless the input is none.
        // The script therefore polls once for each step of the solution.
        append_script(r.solution, lines);
        write_script(script_path, lines);
    }
    return 0;
}

int solve_game(const qp6tool::Arguments& args) {
    std::string script_path, folder;
    bool usage_ok = true;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--script" && i + 1 < args.size())
            script_path = args[++i];
        else if (args[i] == "--episode" && i + 1 < args.size())
            folder = args[++i];
        else
            usage_ok = false;
    }
    if (!usage_ok || script_path.empty())
        throw ToolError("qp6", 0, "usage: qp6 solve-game --script OUT [--episode DIR]");
    // The map and the levels: the shipped ones of the current directory, or
    // an episode's.
    common::Grid map;
    std::vector<common::Grid> levels;
    std::string levels_label = "levels.qp6";
    std::string map_label = "MAP.QP6";
    if (folder.empty()) {
        auto map_lines = qp6tool::read_lines("MAP.QP6");
        // Map lines are stored as list items, so the row text is taken out first; the rows of
        // levels.qp6 are used as they stand.
        for (auto& line : map_lines) line = qp6tool::first_list_item(line);
        map = unscramble_checked(map_lines, 0, "MAP.QP6");
        auto level_lines = qp6tool::read_lines("levels.qp6");
        for (size_t n = 1; n <= 12; ++n)
            levels.push_back(unscramble_checked(level_lines, 9 * (n - 1), "levels.qp6"));
    } else {
        common::Episode episode;
        std::string problem;
        if (!common::read_episode(folder, episode, problem)) throw std::runtime_error(problem);
        map = episode.map;
        // level_grids counts levels from 1, while levels counts from 0, like results further down.
        for (int n = 1; n <= episode.levels; ++n)
            levels.push_back(episode.level_grids[static_cast<size_t>(n)]);
        levels_label = map_label = folder;
    }
    // Stays (0, 0), a cell outside the map, if no '!' is found; map_route then reports the first
    // entrance as unreachable.
    Cell at{0, 0};
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x)
            if (map.at(x, y) == '!') {
                at = {x, y};
                // The start mark becomes plain path, so that later routes may cross that cell and
                // step_off may choose it.
                map.at(x, y) = '-';
            }
    const std::string count = folder.empty() ? "twelve" : std::to_string(levels.size());
    std::vector<std::string> lines{"# The whole game: from the main menu over the map through",
                                   "# all " + count + " levels to the win ending.", "key p",
                                   "polls 1"};
    // The levels are solved side by side first.
    const std::vector<SolveResult> results = solve_levels(levels, SolveOptions{false});
    size_t total = 0;
    for (int n = 1; n <= static_cast<int>(levels.size()); ++n) {
        // Level 1 has entrance A, level 2 has B, and level 12 has L.
        const char letter = static_cast<char>('A' + n - 1);
        // Routes must be found in level order, since each starts where step_off left the figure
        // and the map changes after every level.
        const std::vector<Input> route = map_route(map, at, letter, map_label);
        lines.push_back("# map to " + std::string(1, letter));
        append_script(route, lines);
        // The figure stands on the entrance; find it again for the step-off.
        Cell entrance = at;
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 20; ++x)
                if (map.at(x, y) == letter) entrance = {x, y};
        const SolveResult& r = results[static_cast<size_t>(n - 1)];
        if (!r.solvable)
            throw ToolError(levels_label, 0, "level " + std::to_string(n) + " cannot be completed");
        lines.push_back("# level " + std::to_string(n) + ", " + std::to_string(r.solution.size()) +
                        " steps");
        append_script(r.solution, lines);
        // Counts the steps inside levels only; the keys of the map routes are not in the total.
        total += r.solution.size();
        // A finished entrance becomes '=', which is neither path nor a letter, so map_route will
        // not lead through it and step_off will not choose it.
        map.at(entrance.x, entrance.y) = '=';
        at = step_off(map, entrance);
    }
    // Written once, after all levels and routes have succeeded, so a failure on the way leaves no
    // half-made script.
    write_script(script_path, lines);
    std::printf("script written: %zu level steps in all\n", total);
    return 0;
}

}  // namespace qp6solve
