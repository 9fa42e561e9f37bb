// Breadth-first search over level states. A state is what the rules read
// from one step to the next: the level grid, the figure's cell and pose, the
// direction of the last step (ice reads it) and the disks collected. Deaths
// are dead ends; a completed level is the goal. After the search, a search
// backwards from the goal tells the traps, and from them the risky places.
#include "tools/solver/solver.h"

#include <array>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/mechanics/mechanics.h"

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

// 180 cells, then x, y, pose, direction, disks collected (two bytes).
constexpr std::size_t key_size = 180 + 6;
using Key = std::string;

Key make_key(const qp6::LevelState& s) {
    Key key(key_size, '\0');
    std::size_t i = 0;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x) key[i++] = static_cast<char>(s.level_grid.at(x, y) & 0xff);
    key[i++] = static_cast<char>(s.player.player_x);
    key[i++] = static_cast<char>(s.player.player_y);
    key[i++] = static_cast<char>(s.player.pose);
    key[i++] = static_cast<char>(s.direction);
    key[i++] = static_cast<char>(s.disks_collected & 0xff);
    key[i++] = static_cast<char>((s.disks_collected >> 8) & 0xff);
    return key;
}

// Cells that held no tile stay no tile: the key stores them as byte 0xff,
// which no level row can hold besides, so keep a mask of them.
void load_key(std::string_view key, const common::Grid& no_tile_mask, qp6::LevelState& s) {
    std::size_t i = 0;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x) {
            const auto byte = static_cast<unsigned char>(key[i++]);
            s.level_grid.at(x, y) =
                no_tile_mask.at(x, y) == common::no_tile ? common::no_tile : byte;
        }
    s.player.player_x = static_cast<unsigned char>(key[i++]);
    s.player.player_y = static_cast<unsigned char>(key[i++]);
    s.player.pose = static_cast<unsigned char>(key[i++]);
    s.direction = static_cast<qp6::Direction>(key[i++]);
    const int lo = static_cast<unsigned char>(key[i++]);
    const int hi = static_cast<unsigned char>(key[i++]);
    s.disks_collected = static_cast<std::int16_t>(lo | (hi << 8));
}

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
void measure_risk(const std::vector<Node>& nodes, const std::vector<std::string_view>& keys,
                  const std::vector<char>& good, std::int32_t goal_parent, SolveResult& result) {
    auto cell_of = [&](std::size_t state) {
        return std::pair<int, int>(static_cast<unsigned char>(keys[state][180]),
                                   static_cast<unsigned char>(keys[state][181]));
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

}  // namespace

SolveResult solve_level(const common::Grid& source, const SolveOptions& options) {
    SolveResult result;
    qp6::DiscardEffects fx;
    qp6::LevelState base;
    qp6::build_level(base, source, false, fx);
    const common::Grid mask = base.level_grid;

    // Every key once, back to back in blocks that never move, so the index
    // can refer to them instead of holding a copy of each.
    std::deque<std::string> blocks;
    constexpr std::size_t keys_per_block = 4096;
    std::vector<std::string_view> keys;
    std::vector<Node> nodes;
    std::unordered_map<std::string_view, std::int32_t> index;
    auto add = [&](const Key& key, std::int32_t parent, Input via) -> std::int32_t {
        const auto found = index.find(std::string_view(key));
        if (found != index.end()) return found->second;
        if (blocks.empty() || blocks.back().size() + key_size > blocks.back().capacity()) {
            blocks.emplace_back();
            blocks.back().reserve(key_size * keys_per_block);
        }
        std::string& block = blocks.back();
        const std::size_t at = block.size();
        block.append(key);
        const std::string_view stored(block.data() + at, key_size);
        const auto id = static_cast<std::int32_t>(keys.size());
        keys.push_back(stored);
        Node node{parent, via, {}};
        node.next.fill(dead_state);
        nodes.push_back(node);
        index.emplace(stored, id);
        return id;
    };
    add(make_key(base), -1, Input::none);

    std::int32_t goal_parent = -2;
    Input goal_via = Input::none;
    qp6::LevelState s = base;
    for (std::size_t at = 0; at < keys.size(); ++at) {
        if (keys.size() >= options.state_limit) {
            result.state_limit_reached = true;
            break;
        }
        for (std::size_t k = 0; k < all_inputs.size(); ++k) {
            s = base;
            load_key(keys[at], mask, s);
            apply(s, all_inputs[k], fx);
            std::int32_t target;
            if (s.level_complete) {
                target = goal_state;
                if (goal_parent == -2) {
                    goal_parent = static_cast<std::int32_t>(at);
                    goal_via = all_inputs[k];
                }
            } else if (s.died) {
                target = dead_state;
            } else {
                target = add(make_key(s), static_cast<std::int32_t>(at), all_inputs[k]);
            }
            nodes[at].next[k] = target;
        }
        if (goal_parent != -2 && !options.count_traps) break;
    }
    result.states = keys.size();
    for (std::string_view key : keys) {
        const auto x = static_cast<unsigned char>(key[180]);
        const auto y = static_cast<unsigned char>(key[181]);
        if (x <= 20 && y <= 9) result.stood_on[y][x] = true;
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
        measure_risk(nodes, keys, good, goal_parent, result);
    }
    return result;
}

void append_script(const std::vector<Input>& inputs, std::vector<std::string>& lines) {
    for (Input input : inputs) {
        if (input != Input::none) lines.push_back(std::string("key ") + input_name(input));
        lines.push_back("polls 1");
    }
}

}  // namespace qp6solve
