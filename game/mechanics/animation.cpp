// The animated tiles: fire, the exit and the one-way bricks change picture on
// fixed counts of steps, three decorations blink at random moments. Only
// drawing; the level grid never changes here.
#include "game/mechanics/mechanics.h"

namespace qp6 {

namespace {

constexpr TileCode byte_170 = 170;
constexpr TileCode byte_219 = 219;

// A random draw of the animation: the integer part of r x range is 1.
bool chance(Effects& fx, int range) {
    return static_cast<int>(fx.random() * range) == 1;
}

}  // namespace

void animate_tiles(LevelState& s, Effects& fx) {
    AnimationCounters& c = s.animation;
    // 1, 2: the counters.
    ++c.fire;
    ++c.exit;
    ++c.arrow;
    if (c.blink_170 > 0) ++c.blink_170;
    if (c.blink_a > 0) ++c.blink_a;
    if (c.blink_219 > 0) ++c.blink_219;
    // 3: a blink ends after three steps.
    if (c.blink_170 == 4) {
        c.blink_170 = 0;
        draw_every(s, byte_170, sprite::blink_170, fx);
    }
    if (c.blink_a == 4) {
        c.blink_a = 0;
        draw_every(s, 'a', sprite::blink_a, fx);
    }
    if (c.blink_219 == 4) {
        c.blink_219 = 0;
        draw_every(s, byte_219, sprite::blink_219, fx);
    }
    // 4 to 6: fire, exit, one-way bricks.
    if (c.fire == 20) draw_every(s, 'x', sprite::fire_alternate, fx);
    if (c.fire == 40) {
        c.fire = 0;
        draw_every(s, 'x', sprite::fire, fx);
    }
    if (c.exit == 10) draw_every(s, 'e', sprite::exit_alternate, fx);
    if (c.exit == 20) {
        c.exit = 0;
        draw_every(s, 'e', sprite::exit, fx);
    }
    if (c.arrow == 10) {
        draw_every(s, '<', sprite::one_way_left_alternate, fx);
        draw_every(s, '>', sprite::one_way_right_alternate, fx);
    }
    if (c.arrow == 20) {
        c.arrow = 0;
        draw_every(s, '<', sprite::one_way_left, fx);
        draw_every(s, '>', sprite::one_way_right, fx);
    }
    // 7 to 9: a new blink; three random draws every step. Discarded effects
    // draw nothing, so they need no random numbers either.
    if (fx.discarded) return;
    if (chance(fx, 50) && c.blink_170 == 0 && s.blinker) {
        draw_every(s, byte_170, sprite::blink_170_alternate, fx);
        c.blink_170 = 1;
    }
    if (chance(fx, 50) && c.blink_a == 0) {
        draw_every(s, 'a', sprite::blink_a_alternate, fx);
        c.blink_a = 1;
    }
    if (chance(fx, 10) && c.blink_219 == 0) {
        draw_every(s, byte_219, sprite::blink_219_alternate, fx);
        c.blink_219 = 1;
    }
}

}  // namespace qp6
