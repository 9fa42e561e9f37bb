// A breadth-first solver over the states of the real level rules: the same
// player_step the game runs, with its effects discarded.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "common/tile_codes.h"

namespace qp6solve {

// The inputs of one pass of the in-level loop.
enum class Input : unsigned char { none, up, down, left, right, space };
const char* input_name(Input input);

// A cell where a key can strand the figure, with the first such key the
// search met there and the cell that key leads to.
struct RiskyCell {
    int x = 0, y = 0;
    Input key = Input::none;
    int to_x = 0, to_y = 0;
};

struct SolveOptions {
    bool count_traps = true;  // explore every reachable state
    std::size_t state_limit = 4'000'000;
};

struct SolveResult {
    bool solvable = false;
    bool state_limit_reached = false;
    std::vector<Input> solution;  // shortest, in steps (passes of the loop)
    std::size_t states = 0;       // distinct states explored
    std::size_t traps = 0;        // reachable states that can no longer reach the exit
    // States on the shortest solution where some key leads into a trap: the
    // places where one wrong key strands the figure for good. A fall into
    // fire is not counted, since fire kills at once where it can be seen.
    std::size_t risky_steps = 0;
    // Cells of the field where, in some state that can still finish, a key
    // leads into a trap: the places where the player must take care. In
    // reading order.
    std::vector<RiskyCell> risky_cells;
    // Cells the figure stands on in some explored state, [y][x]: every cell
    // it can reach when the search explored every state (count_traps, and
    // the state limit not reached).
    std::array<std::array<bool, 21>, 10> stood_on{};
};

// source: the level's plain cells (columns 1..20, rows 1..9).
SolveResult solve_level(const common::Grid& source, const SolveOptions& options = {});

// Several levels at once, searched side by side on the machine's cores;
// the results in the order of the levels, each as solve_level gives it.
std::vector<SolveResult> solve_levels(const std::vector<common::Grid>& levels,
                                      const SolveOptions& options = {});

// The harness script lines that feed a solution to the game, one key per
// pass of its loop.
void append_script(const std::vector<Input>& inputs, std::vector<std::string>& lines);

}  // namespace qp6solve
