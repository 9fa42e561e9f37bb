// The tile-code table: kinds of the codes with edge cases, and the four
// classes of the move table.
#include "common/tile_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace common {
namespace {

struct KindCase {
    TileCode code;
    TileKind kind;
};

// The rows pin both ends of the ranges as well as single codes. "T" (84) is the last switchable
// brick and "U" (85) the first teleport, so a bound that is off by one shows up as a wrong kind.
// Byte 0 is an ordinary unused code, distinct from no_tile.
TEST(TileKind, EveryCodeOfTheTable) {
    const KindCase cases[] = {
        {no_tile, TileKind::no_tile},
        {' ', TileKind::empty},
        {'#', TileKind::brick},
        {'b', TileKind::disappearing_brick},
        {'f', TileKind::disappearing_ladder},
        {'h', TileKind::hidden_ladder},
        {'l', TileKind::ladder},
        {'u', TileKind::one_way_ladder_up},
        {'d', TileKind::one_way_ladder_down},
        {'<', TileKind::one_way_brick_left},
        {'>', TileKind::one_way_brick_right},
        {'-', TileKind::crumbling_bridge},
        {'i', TileKind::icy_brick},
        {'v', TileKind::falling_brick},
        {'x', TileKind::fire},
        {'%', TileKind::disk},
        {'o', TileKind::energy_cube},
        {'e', TileKind::exit},
        {'m', TileKind::start},
        {'U', TileKind::teleport},
        {'[', TileKind::teleport},
        {'^', TileKind::teleport},
        {'+', TileKind::pushable_block},
        {'A', TileKind::switchable_brick},
        {'H', TileKind::switchable_brick},  // a lever-3 brick, not a ladder
        {'T', TileKind::switchable_brick},
        {'0', TileKind::lever},
        {'9', TileKind::lever},
        {170, TileKind::blinking_decoration},
        {219, TileKind::blinking_decoration},
        {'a', TileKind::blinking_decoration},
        {156, TileKind::decoration},
        {'*', TileKind::decoration},
        {'$', TileKind::decoration},
        {200, TileKind::user_art},
        {209, TileKind::user_art},
        {'|', TileKind::lever_up},
        {'_', TileKind::lever_down},
        // Neighbours of the ranges and bytes no level uses.
        {'_' + 1, TileKind::other},  // 96, just past the teleports' "^" and "_"
        {199, TileKind::other},
        {210, TileKind::other},
        {'/', TileKind::other},
        {':', TileKind::other},
        {'@', TileKind::other},
        {'L', TileKind::switchable_brick},
        {'z', TileKind::other},
        {0, TileKind::other},
        {255, TileKind::other},
    };
    // EXPECT lets the loop go on, so one run names every code with a wrong kind.
    for (const auto& c : cases) {
        EXPECT_EQ(tile_kind(c.code), c.kind) << "code " << c.code;
    }
}

// Teleports count up from "U" (85): "[" is 91, which gives 6, and "^" is 94, which gives 9.
// Switchable bricks take two letters a lever from "A" (65): "H" is 7 letters on, and 7 / 2 gives
// lever 3; "T" is 19 on, which gives lever 9. An even distance is the lever's first letter, an odd
// one its second.
TEST(TileCodes, LeversTeleportsAndSwitchableBricks) {
    EXPECT_EQ(teleport_number('^'), 9);
    EXPECT_EQ(teleport_number('['), 6);
    EXPECT_EQ(teleport_number('U'), 0);
    // "B" is lever 0's second letter and starts as brick; "C" is lever 1's
    // first and starts empty.
    EXPECT_EQ(lever_of_switchable('B'), 0);
    EXPECT_TRUE(switchable_starts_as_brick('B'));
    EXPECT_EQ(lever_of_switchable('C'), 1);
    EXPECT_FALSE(switchable_starts_as_brick('C'));
    EXPECT_EQ(lever_of_switchable('H'), 3);
    EXPECT_EQ(lever_of_switchable('T'), 9);
    EXPECT_TRUE(switchable_starts_as_brick('T'));
    EXPECT_FALSE(switchable_starts_as_brick('S'));
}

// Membership over every byte and no tile, against the lists of the move
// table written out once more here.
TEST(TileClasses, MembershipOverAllCodes) {
    const std::string holds = "#i-<>v+";
    // The same codes as in holds, with "u" added: an upward ladder stops a step down but doesn't
    // hold the figure up. The order of the characters has no meaning.
    const std::string blocks_step_down = "+v><-iu#";
    const std::string passable = " b|_";
    // Starts at -1 to take in the value that is no byte. The code >= 0 guards below keep it out of
    // the string searches, where the cast to char would turn it into byte 255.
    for (int code = -1; code <= 255; ++code) {
        auto t = static_cast<TileCode>(code);
        // Searching a std::string leaves out its terminator, so code 0 is rightly found in none of
        // the lists.
        bool in_holds = code >= 0 && holds.find(static_cast<char>(code)) != std::string::npos;
        bool in_blocks =
            code >= 0 && blocks_step_down.find(static_cast<char>(code)) != std::string::npos;
        bool in_passable = code >= 0 && passable.find(static_cast<char>(code)) != std::string::npos;
        for (bool exit_open : {false, true}) {
            // The exit is the one code whose answer depends on exit_open: closed, it holds the
            // figure up and blocks the step down; open, it does neither.
            bool exit_closed_here = code == 'e' && !exit_open;
            EXPECT_EQ(holds_figure_up(t, exit_open), in_holds || exit_closed_here)
                << "code " << code << " exit_open " << exit_open;
            // Phrased the other way round from the list: the function says that the step is
            // allowed, the list names what forbids it.
            EXPECT_EQ(can_step_down_from_ladder(t, exit_open), !in_blocks && !exit_closed_here)
                << "code " << code << " exit_open " << exit_open;
        }
        EXPECT_EQ(plain_passable(t), in_passable) << "code " << code;
        EXPECT_EQ(is_teleport(t), code >= 85 && code <= 94) << "code " << code;
    }
}

TEST(Grid, BorderHoldsNoTile) {
    // A new grid needs no clear() before use. Row 0 and column 0 are real cells that can be read,
    // so code looking above row 1 or left of column 1 gets no_tile.
    Grid g;
    for (int x = 0; x <= 20; ++x) EXPECT_EQ(g.at(x, 0), no_tile);
    for (int y = 0; y <= 9; ++y) EXPECT_EQ(g.at(0, y), no_tile);
    // The far corner, column 20 of row 9, shows that the largest coordinates are in range and that
    // clear() reaches them.
    g.at(20, 9) = '#';
    EXPECT_EQ(g.at(20, 9), '#');
    g.clear();
    EXPECT_EQ(g.at(20, 9), no_tile);
}

}  // namespace
}  // namespace common
