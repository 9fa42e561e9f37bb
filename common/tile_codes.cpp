// The one table of tile codes: what kind each byte is and which classes of
// the move table it belongs to.
#include "common/tile_codes.h"

namespace common {

// Sorts a cell's code into a kind by ranges and single characters, and answers yes-or-no questions
// about that code for the rules. The functions share no state and can be called in any order. Only
// level_file_code builds on tile_kind; the move classes and is_teleport test the raw code
// themselves, so a new or changed code has to be entered in each list it concerns.
TileKind tile_kind(TileCode code) {
    // Codes must come from unsigned bytes, as Grid::set_row reads them: byte 255 widened from a
    // signed char would be -1 and pass for no_tile.
    if (code == no_tile) return TileKind::no_tile;
    if (code >= 85 && code <= 94) return TileKind::teleport;
    // Two codes for each lever number: lever_of_switchable turns 65 and 66 into 0, and 83 and 84
    // into 9.
    if (code >= 65 && code <= 84) return TileKind::switchable_brick;
    if (code >= '0' && code <= '9') return TileKind::lever;
    if (code >= 200 && code <= 209) return TileKind::user_art;
    switch (code) {
        case ' ':
            return TileKind::empty;
        case '#':
            return TileKind::brick;
        case 'b':
            return TileKind::disappearing_brick;
        case 'f':
            return TileKind::disappearing_ladder;
        case 'h':
            return TileKind::hidden_ladder;
        case 'l':
            return TileKind::ladder;
        case 'u':
            return TileKind::one_way_ladder_up;
        case 'd':
            return TileKind::one_way_ladder_down;
        case '<':
            return TileKind::one_way_brick_left;
        case '>':
            return TileKind::one_way_brick_right;
        case '-':
            return TileKind::crumbling_bridge;
        case 'i':
            return TileKind::icy_brick;
        case 'v':
            return TileKind::falling_brick;
        case 'x':
            return TileKind::fire;
        case '%':
            return TileKind::disk;
        case 'o':
            return TileKind::energy_cube;
        case 'e':
            return TileKind::exit;
        case 'm':
            return TileKind::start;
        case '+':
            return TileKind::pushable_block;
        case 170:
        case 219:
        case 'a':
            return TileKind::blinking_decoration;
        case 156:
        case '*':
        case '$':
            return TileKind::decoration;
        case '|':
            return TileKind::lever_up;
        // Code 95, one past the last teleport code 94, so widening that range would swallow it.
        case '_':
            return TileKind::lever_down;
        default:
            return TileKind::other;
    }
}

// Returns string literals, which live as long as the program and must not be freed.
const char* tile_kind_name(TileKind kind) {
    switch (kind) {
        case TileKind::no_tile:
            return "no tile";
        case TileKind::empty:
            return "empty";
        case TileKind::brick:
            return "brick";
        case TileKind::disappearing_brick:
            return "disappearing brick";
        case TileKind::disappearing_ladder:
            return "disappearing ladder";
        case TileKind::hidden_ladder:
            return "hidden ladder";
        case TileKind::ladder:
            return "ladder";
        case TileKind::one_way_ladder_up:
            return "one-way ladder up";
        case TileKind::one_way_ladder_down:
            return "one-way ladder down";
        case TileKind::one_way_brick_left:
            return "one-way brick left";
        case TileKind::one_way_brick_right:
            return "one-way brick right";
        case TileKind::crumbling_bridge:
            return "crumbling bridge";
        case TileKind::icy_brick:
            return "icy brick";
        case TileKind::falling_brick:
            return "falling brick";
        case TileKind::fire:
            return "fire";
        case TileKind::disk:
            return "disk";
        case TileKind::energy_cube:
            return "energy cube";
        case TileKind::exit:
            return "exit";
        case TileKind::start:
            return "start point";
        case TileKind::teleport:
            return "teleport";
        case TileKind::pushable_block:
            return "pushable block";
        case TileKind::switchable_brick:
            return "switchable brick";
        case TileKind::lever:
            return "lever";
        case TileKind::blinking_decoration:
            return "blinking decoration";
        case TileKind::decoration:
            return "decoration";
        case TileKind::user_art:
            return "user art";
        case TileKind::lever_up:
            return "lever up";
        case TileKind::lever_down:
            return "lever down";
        // Listed although it has no word: without a default label, a compiler that checks enum
        // switches can point out a kind left out here.
        case TileKind::other:
            break;
    }
    return nullptr;
}

// Works by exclusion, so a kind newly added to tile_kind counts as valid in a level file unless it
// is also ruled out here. The blank passes, since it is a kind of its own.
bool level_file_code(TileCode code) {
    TileKind kind = tile_kind(code);
    return kind != TileKind::no_tile && kind != TileKind::other && kind != TileKind::lever_up &&
           kind != TileKind::lever_down;
}

// Switchable bricks (65..84) fall to the default and give false, even those that start as brick,
// because the code alone does not tell their present state.
bool holds_figure_up(TileCode code, bool exit_open) {
    switch (code) {
        case '#':
        case 'i':
        case '-':
        case '<':
        case '>':
        case 'v':
        case '+':
            return true;
        // A closed exit carries the figure like a brick; once open it no longer does.
        case 'e':
            return !exit_open;
        default:
            return false;
    }
}

// Everything else, no tile included, can be stepped down onto.
bool can_step_down_from_ladder(TileCode code, bool exit_open) {
    // Gives the opposite of holds_figure_up for every code but 'u', where both are false: that
    // ladder does not hold the figure up, yet cannot be stepped down onto. Keep the two lists in
    // step.
    switch (code) {
        case '+':
        case 'v':
        case '>':
        case '<':
        case '-':
        case 'i':
        case 'u':
        case '#':
            return false;
        case 'e':
            return exit_open;
        default:
            return true;
    }
}

// no_tile is not passable here, unlike the blank, so cells outside the field give false.
bool plain_passable(TileCode code) {
    return code == ' ' || code == 'b' || code == '|' || code == '_';
}

// Same range as in tile_kind. teleport_number gives 0..9 only for codes that pass this test: 85
// becomes 0 and 94 becomes 9, but 84 would become -1.
bool is_teleport(TileCode code) {
    return code >= 85 && code <= 94;
}

}  // namespace common
