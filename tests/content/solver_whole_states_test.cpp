// The solver's packed search against a plain one: a breadth-first search
// that keeps every state whole (all 180 cells and the figure) in a std::map,
// slow and plainly right. On levels where many cells change in one step
// (a lever that switches a wall), blocks fall, bridges crumble and bricks
// vanish, both must find the same states, traps and shortest way; and the
// levels searched side by side must give what each gives alone. (The
// answers for the shipped levels are held in docs/levels.md, which the
// solver's table must match.)
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/mechanics/mechanics.h"
#include "tests/content/content_data.h"
#include "tools/solver/solver.h"

namespace qp6content {
namespace {

using qp6solve::Input;

constexpr std::array<Input, 6> inputs = {Input::none, Input::left, Input::right,
                                         Input::up,   Input::down, Input::space};

struct Plain {
    std::size_t states = 0;
    std::size_t traps = 0;
    bool solvable = false;
    std::size_t steps = 0;
};

// Every cell and the figure, two bytes a value.
using WholeState = std::string;

WholeState whole(const qp6::LevelState& s) {
    std::vector<std::int16_t> values;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x) values.push_back(s.level_grid.at(x, y));
    values.insert(values.end(), {s.player.player_x, s.player.player_y, s.player.pose,
                                 static_cast<std::int16_t>(s.direction), s.disks_collected});
    return WholeState(reinterpret_cast<const char*>(values.data()), values.size() * 2);
}

void load(const WholeState& w, qp6::LevelState& s) {
    std::vector<std::int16_t> values(w.size() / 2);
    std::memcpy(values.data(), w.data(), w.size());
    std::size_t i = 0;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x) s.level_grid.at(x, y) = values[i++];
    s.player.player_x = values[i++];
    s.player.player_y = values[i++];
    s.player.pose = values[i++];
    s.direction = static_cast<qp6::Direction>(values[i++]);
    s.disks_collected = values[i++];
}

qp6::Direction direction_of(Input input) {
    switch (input) {
        case Input::up:
            return qp6::Direction::up;
        case Input::down:
            return qp6::Direction::down;
        case Input::left:
            return qp6::Direction::left;
        case Input::right:
            return qp6::Direction::right;
        default:
            return qp6::Direction::none;
    }
}

Plain plain_search(const common::Grid& level) {
    qp6::DiscardEffects fx;
    qp6::LevelState base;
    qp6::build_level(base, level, false, fx);
    std::map<WholeState, std::size_t> number;
    std::vector<WholeState> states{whole(base)};
    std::vector<std::size_t> depth{0};
    std::vector<std::vector<std::size_t>> from(1);  // predecessors
    std::vector<char> good(1, 0);                   // can reach the exit
    std::vector<std::size_t> finishing;
    number[states[0]] = 0;
    Plain r;
    for (std::size_t at = 0; at < states.size(); ++at) {
        for (Input input : inputs) {
            qp6::LevelState s = base;
            load(states[at], s);
            qp6::set_step_input(s, direction_of(input), input == Input::space ? ' ' : 0);
            qp6::player_step(s, fx);
            if (s.level_complete) {
                if (!r.solvable) r.steps = depth[at] + 1;
                r.solvable = true;
                finishing.push_back(at);
                continue;
            }
            if (s.died) continue;
            const WholeState w = whole(s);
            auto [it, fresh] = number.emplace(w, states.size());
            if (fresh) {
                states.push_back(w);
                depth.push_back(depth[at] + 1);
                from.emplace_back();
                good.push_back(0);
            }
            from[it->second].push_back(at);
        }
    }
    for (std::size_t q = 0; q < finishing.size(); ++q) {
        if (good[finishing[q]]) continue;
        good[finishing[q]] = 1;
        for (std::size_t p : from[finishing[q]]) finishing.push_back(p);
    }
    r.states = states.size();
    for (char g : good)
        if (!g) ++r.traps;
    return r;
}

std::vector<common::Grid> fixtures() {
    return {
        // A lever that switches a wall of fourteen bricks at once, twice over.
        grid_of_rows({"####################",  //
                      "#                  #",  //
                      "#  ABABABABABABAB  #",  //
                      "#  BABABABABABABA  #",  //
                      "#                  #",  //
                      "#                  #",  //
                      "#    ll            #",  //
                      "#m 0 ll 1    A e   #",  //
                      "####################"}),
        // A block to push into a hole, ice, a ladder, a disappearing ladder
        // and brick, crumbling bridges, a falling brick, teleports, disks and
        // a cube; the last row is short, its last cell holds no tile.
        grid_of_rows({"####################",  //
                      "#####      v  ######",  //
                      "#####%o  l   %######",  //
                      "#####f###l--#b######",  //
                      "#####    l    ######",  //
                      "#####U   l  U ######",  //
                      "#####    l+   ######",  //
                      "#####m + l   e######",  //
                      "######ii ##########"}),
    };
}

TEST(SolverSearch, FindsWhatAPlainSearchOfWholeStatesFinds) {
    const std::vector<common::Grid> levels = fixtures();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const Plain plain = plain_search(levels[i]);
        const qp6solve::SolveResult r = qp6solve::solve_level(levels[i]);
        EXPECT_GT(plain.states, 50u) << "too small to tell";
        EXPECT_EQ(r.states, plain.states);
        EXPECT_EQ(r.traps, plain.traps);
        EXPECT_EQ(r.solvable, plain.solvable);
        EXPECT_EQ(r.solution.size(), plain.steps);
    }
}

TEST(SolverSearch, LevelsSideBySideGiveWhatEachGivesAlone) {
    std::vector<common::Grid> levels = fixtures();
    const std::vector<common::Grid> shipped = shipped_levels();
    ASSERT_GE(shipped.size(), 5u);
    levels.push_back(shipped[0]);
    levels.push_back(shipped[4]);
    const std::vector<qp6solve::SolveResult> together = qp6solve::solve_levels(levels);
    ASSERT_EQ(together.size(), levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const qp6solve::SolveResult alone = qp6solve::solve_level(levels[i]);
        EXPECT_EQ(together[i].states, alone.states);
        EXPECT_EQ(together[i].traps, alone.traps);
        EXPECT_EQ(together[i].solution, alone.solution);
        EXPECT_EQ(together[i].risky_steps, alone.risky_steps);
        EXPECT_EQ(together[i].risky_cells.size(), alone.risky_cells.size());
    }
}

// A process that may start no thread at all (a user at the limit of the
// processes they may run) still gets every answer, from the thread it has.
TEST(SolverSearch, LevelsSideBySideWithoutThreadsToSpare) {
    const std::vector<common::Grid> levels = fixtures();
    std::vector<std::size_t> alone;
    for (const common::Grid& level : levels) alone.push_back(qp6solve::solve_level(level).states);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The limit binds no privileged process: the search runs as nobody.
        constexpr uid_t nobody = 65534;
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(77);
        const rlimit one{1, 1};
        if (::setrlimit(RLIMIT_NPROC, &one) != 0) ::_exit(77);
        try {
            const std::vector<qp6solve::SolveResult> together = qp6solve::solve_levels(levels);
            for (std::size_t i = 0; i < levels.size(); ++i)
                if (together[i].states != alone[i]) ::_exit(1);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot limit the processes";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: other answers than each level alone; 2: a failure";
}

}  // namespace
}  // namespace qp6content
