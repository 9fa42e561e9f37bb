// Random levels of every tile code played with random keys: the figure never
// leaves the field, and nothing is drawn or written outside it.
#include <gtest/gtest.h>

#include <random>

#include "tests/mechanics/fixture.h"

namespace qp6test {
namespace {

// Every tile code a level may hold, and the play-only lever codes.
const std::string alphabet = std::string(" #bfhludi<>-vx%oem+*$a|_UVW^ABST0139") +
                             static_cast<char>(170) + static_cast<char>(219) +
                             static_cast<char>(156) + static_cast<char>(201);

// Checks the position of each draw and ignores the other effects. Nothing is recorded, which keeps
// thousands of levels cheap.
class BoundsEffects final : public qp6::Effects {
  public:
    // Counted instead of asserted on the spot, because the effect calls come from inside
    // player_step; the test reads the total after the level.
    int outside = 0;
    void draw(int, int x, int y) override { check(x, y); }
    void draw_xor(int, int x, int y) override { check(x, y); }
    void draw_user_art(int, int x, int y) override { check(x, y); }
    void tone(int, double) override {}
    void step_delay(int) override {}
    // A constant, so chance inside the mechanics does not vary; the variety comes from the
    // generator in the test.
    double random() override { return 0.0; }
    void overflow() override {}

  private:
    void check(int x, int y) {
        if (!qp6::inside_field(x, y)) ++outside;
    }
};

TEST(FieldBounds, RandomLevelsAndKeysStayInsideTheField) {
    // The fixed seed gives the same levels and keys on every run, so the level and step in a
    // failure message lead back to the same case.
    std::mt19937 random(12345);
    const char keys[] = {'l', 'r', 'u', 'd', 'e', ' ', '.', 'C', 'L'};
    for (int level = 0; level < 3000; ++level) {
        std::vector<std::string> rows(9);
        for (auto& row : rows)
            for (int x = 0; x < 20; ++x) row += alphabet[random() % alphabet.size()];
        // Mostly one start cell, sometimes none.
        if (level % 7 != 0) rows[random() % 9][random() % 20] = 'm';
        // Play builds the level with its own recorder; the steps below draw into bounds instead.
        Play play(rows);
        play.state.cheat_mode = level % 5 == 0;
        BoundsEffects bounds;
        // An ended level must not be stepped further, the same rule Play::keys follows.
        for (int n = 0; n < 200 && !play.state.level_ended(); ++n) {
            // Play::step would send the effects to its own recorder, so the input is set by hand.
            // The old direction has to be saved before it is cleared, or previous_direction would
            // be none in every step.
            play.state.previous_direction = play.state.direction;
            play.state.direction = qp6::Direction::none;
            play.state.key = 0;
            switch (char k = keys[random() % std::size(keys)]) {
                case 'l':
                    play.state.direction = qp6::Direction::left;
                    break;
                case 'r':
                    play.state.direction = qp6::Direction::right;
                    break;
                case 'u':
                    play.state.direction = qp6::Direction::up;
                    break;
                case 'd':
                    play.state.direction = qp6::Direction::down;
                    break;
                case 'e':
                    play.state.direction = qp6::Direction::end;
                    break;
                // No key: direction stays none and key stays 0, as set above.
                case '.':
                    break;
                default:
                    play.state.key = static_cast<std::uint8_t>(k);
                    break;
            }
            qp6::player_step(play.state, bounds);
            // Checked after each step, so a failure names the first step that left the field.
            ASSERT_TRUE(qp6::inside_field(play.x(), play.y()))
                << "level " << level << " step " << n << " at " << play.x() << "," << play.y();
        }
        ASSERT_EQ(bounds.outside, 0) << "level " << level;
    }
}

}  // namespace
}  // namespace qp6test
