// Breadth-first search over level states. A state is what the rules read
// from one step to the next: the level grid, the figure's cell and pose, the
// direction of the last step (ice reads it) and the disks collected. Deaths
// are dead ends; a completed level is the goal. After the search, a search
// backwards from the goal tells the traps, and from them the risky places.
// States are kept packed (state_packing.h) in one table (state_table.h), and
// several levels are searched side by side, one search a thread.
#include "tools/solver/solver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <exception>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

#include "game/mechanics/mechanics.h"
#include "tools/solver/state_packing.h"
#include "tools/solver/state_table.h"

namespace qp6solve {

const char* input_name(Input input) {
    switch (input) {
        case Input::none:
            return "none";
        case Input::up:
            return "Up";
        case Input::down:
            return "Down";
        case Input::left:
            return "Left";
        case Input::right:
            return "Right";
        case Input::space:
            return "Space";
    }
    return "?";
}

namespace {

constexpr std::array<Input, 6> all_inputs = {Input::none, Input::left, Input::right,
                                             Input::up,   Input::down, Input::space};

void apply(qp6::LevelState& s, Input input, qp6::Effects& fx) {
    // As one pass of the in-level loop: the key read, then the step.
    qp6::Direction direction = qp6::Direction::none;
    switch (input) {
        case Input::up:
            direction = qp6::Direction::up;
            break;
        case Input::down:
            direction = qp6::Direction::down;
            break;
        case Input::left:
            direction = qp6::Direction::left;
            break;
        case Input::right:
            direction = qp6::Direction::right;
            break;
        default:
            break;
    }
    qp6::set_step_input(s, direction, input == Input::space ? ' ' : 0);
    s.lives = 5;
    s.score = 0;
    qp6::player_step(s, fx);
}

enum : std::int32_t { goal_state = -1, dead_state = -2 };

bool same_key(const KeyBuffer& a, const KeyBuffer& b, std::size_t words) {
    for (std::size_t i = 0; i < words; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

struct Node {
    std::int32_t parent;
    Input via;
    std::array<std::int32_t, 6> next;  // successor per input, or goal/dead
};

// Which states can still reach the goal: those found by a search backwards
// from the goal over the edges of the explored graph (kept as one array of
// predecessors per state, in compressed rows). The rest are traps.
std::vector<char> can_finish(const std::vector<Node>& nodes) {
    const std::size_t n = nodes.size();
    std::vector<std::uint32_t> first(n + 1, 0);
    for (const Node& node : nodes)
        for (std::int32_t t : node.next)
            if (t >= 0) ++first[static_cast<std::size_t>(t) + 1];
    for (std::size_t i = 0; i < n; ++i) first[i + 1] += first[i];
    std::vector<std::int32_t> from(first[n]);
    std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
    std::vector<char> good(n, 0);
    std::vector<std::int32_t> queue;
    for (std::size_t i = 0; i < n; ++i)
        for (std::int32_t t : nodes[i].next) {
            if (t >= 0) {
                from[fill[static_cast<std::size_t>(t)]++] = static_cast<std::int32_t>(i);
            } else if (t == goal_state && !good[i]) {
                good[i] = 1;
                queue.push_back(static_cast<std::int32_t>(i));
            }
        }
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const auto i = static_cast<std::size_t>(queue[q]);
        for (std::uint32_t e = first[i]; e < first[i + 1]; ++e) {
            const auto p = static_cast<std::size_t>(from[e]);
            if (!good[p]) {
                good[p] = 1;
                queue.push_back(from[e]);
            }
        }
    }
    return good;
}

// The key (index into all_inputs) by which a state steps into a trap, or -1.
int trap_key(const Node& node, const std::vector<char>& good) {
    for (std::size_t k = 0; k < node.next.size(); ++k)
        if (node.next[k] >= 0 && !good[static_cast<std::size_t>(node.next[k])])
            return static_cast<int>(k);
    return -1;
}

// The risky cells (each with the first state the search met there) and the
// risky steps of the solution, whose last state is goal_parent.
void measure_risk(const std::vector<Node>& nodes, const StateTable& table,
                  const std::vector<char>& good, std::int32_t goal_parent, SolveResult& result) {
    auto cell_of = [&](std::size_t state) {
        const auto* key = reinterpret_cast<const unsigned char*>(table.key(state));
        return std::pair<int, int>(key[key_x], key[key_y]);
    };
    std::array<std::int32_t, 21 * 10> found{};  // the state that found the cell, + 1
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!good[i] || trap_key(nodes[i], good) < 0) continue;
        const auto [x, y] = cell_of(i);
        if (x > 20 || y > 9) continue;
        auto& at = found[static_cast<std::size_t>(y * 21 + x)];
        if (at == 0) at = static_cast<std::int32_t>(i) + 1;
    }
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x) {
            const std::int32_t state = found[static_cast<std::size_t>(y * 21 + x)];
            if (state == 0) continue;
            const Node& node = nodes[static_cast<std::size_t>(state - 1)];
            const int k = trap_key(node, good);
            const auto [to_x, to_y] =
                cell_of(static_cast<std::size_t>(node.next[static_cast<std::size_t>(k)]));
            result.risky_cells.push_back(
                {x, y, all_inputs[static_cast<std::size_t>(k)], to_x, to_y});
        }
    // The states of the solution: the start, then each state it passes.
    if (goal_parent < 0) return;
    for (std::int32_t n = goal_parent; n >= 0; n = nodes[static_cast<std::size_t>(n)].parent)
        if (trap_key(nodes[static_cast<std::size_t>(n)], good) >= 0) ++result.risky_steps;
}

// The cores this process may run on (taskset and the like narrow them),
// which on Linux can be fewer than the machine's.
std::size_t usable_cores() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<std::size_t>(CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

SolveResult solve_level(const common::Grid& source, const SolveOptions& options) {
    SolveResult result;
    qp6::DiscardEffects fx;
    qp6::LevelState base;
    qp6::build_level(base, source, false, fx);

    Packing packing(base);
    StateTable table(packing.words());
    std::vector<Node> nodes;
    KeyBuffer key{};
    packing.pack_start(key);
    bool added = false;
    table.insert(key.data(), table.hash(key.data()), added);
    nodes.push_back(Node{-1, Input::none, {}});
    nodes.back().next.fill(dead_state);

    std::int32_t goal_parent = -2;
    Input goal_via = Input::none;
    qp6::LevelState parent = base;
    qp6::LevelState s = base;
    KeyBuffer parent_key{};
    CellChanges changes;
    // The successors of one state: all six steps first, then their lookups,
    // whose waits for memory then overlap.
    struct Successor {
        std::int32_t target;
        std::uint64_t hash;
        KeyBuffer key;
    };
    constexpr std::int32_t unknown = -3;
    std::array<Successor, all_inputs.size()> next;
    for (std::size_t at = 0; at < table.size(); ++at) {
        if (table.size() >= options.state_limit) {
            result.state_limit_reached = true;
            break;
        }
        packing.unpack(table.key(at), parent);
        packing.copy_unpacked(parent, s);
        // Words past the key are 0, as the cells of a longer key would be.
        std::copy_n(table.key(at), table.words(), parent_key.data());
        std::fill(parent_key.begin() + static_cast<std::ptrdiff_t>(table.words()), parent_key.end(),
                  0);
        for (std::size_t k = 0; k < all_inputs.size(); ++k) {
            apply(s, all_inputs[k], fx);
            find_changes(parent.level_grid, s.level_grid, changes);
            Successor& n = next[k];
            if (s.level_complete) {
                n.target = goal_state;
                if (goal_parent == -2) {
                    goal_parent = static_cast<std::int32_t>(at);
                    goal_via = all_inputs[k];
                }
            } else if (s.died) {
                n.target = dead_state;
            } else {
                // The key of the parent, with the cells this step changed.
                n.target = unknown;
                n.key = parent_key;
                packing.repack(s, changes, n.key);
            }
            restore(parent, changes, s);
        }
        // A cell that no step had changed before makes every key longer.
        table.widen(packing.words());
        for (Successor& n : next)
            if (n.target == unknown) {
                n.hash = table.hash(n.key.data());
                table.prefetch(n.hash);
            }
        const std::size_t words = table.words();
        for (std::size_t k = 0; k < next.size(); ++k) {
            Successor& n = next[k];
            if (n.target == unknown) {
                // Keys often repeat among the six (a key that does nothing).
                for (std::size_t j = 0; j < k && n.target == unknown; ++j)
                    if (next[j].target >= 0 && same_key(next[j].key, n.key, words))
                        n.target = next[j].target;
            }
            if (n.target == unknown) {
                n.target = table.insert(n.key.data(), n.hash, added);
                if (added) {
                    nodes.push_back(Node{static_cast<std::int32_t>(at), all_inputs[k], {}});
                    nodes.back().next.fill(dead_state);
                }
            }
            nodes[at].next[k] = n.target;
        }
        if (goal_parent != -2 && !options.count_traps) break;
    }
    result.states = table.size();
    for (std::size_t state = 0; state < table.size(); ++state) {
        const auto* key = reinterpret_cast<const unsigned char*>(table.key(state));
        if (key[key_x] <= 20 && key[key_y] <= 9) result.stood_on[key[key_y]][key[key_x]] = true;
    }
    result.solvable = goal_parent != -2;
    if (result.solvable) {
        std::vector<Input> path{goal_via};
        for (std::int32_t n = goal_parent; n > 0; n = nodes[static_cast<std::size_t>(n)].parent)
            path.push_back(nodes[static_cast<std::size_t>(n)].via);
        result.solution.assign(path.rbegin(), path.rend());
    }
    if (options.count_traps && !result.state_limit_reached) {
        const std::vector<char> good = can_finish(nodes);
        for (char g : good)
            if (!g) ++result.traps;
        measure_risk(nodes, table, good, goal_parent, result);
    }
    return result;
}

std::vector<SolveResult> solve_levels(const std::vector<common::Grid>& levels,
                                      const SolveOptions& options) {
    std::vector<SolveResult> results(levels.size());
    // The later levels are the larger searches: start them first, so that
    // no large one is left to run alone at the end.
    std::vector<std::exception_ptr> failed(levels.size());
    std::atomic<std::size_t> taken{0};
    auto work = [&] {
        for (std::size_t i; (i = taken.fetch_add(1)) < levels.size();) {
            const std::size_t n = levels.size() - 1 - i;
            try {
                results[n] = solve_level(levels[n], options);
            } catch (...) {
                failed[n] = std::current_exception();
            }
        }
    };
    const std::size_t threads = std::min(levels.size(), usable_cores());
    std::vector<std::thread> pool;
    try {
        for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had (a user at their process limit): the
        // ones made, and this one, take every level all the same.
    }
    work();
    for (std::thread& t : pool) t.join();
    for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);
    return results;
}

void append_script(const std::vector<Input>& inputs, std::vector<std::string>& lines) {
    for (Input input : inputs) {
        if (input != Input::none) lines.push_back(std::string("key ") + input_name(input));
        lines.push_back("polls 1");
    }
}

}  // namespace qp6solve
