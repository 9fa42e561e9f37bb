// A small level in plain rows, a recording of every effect, and a driver
// that feeds keys the way the in-level loop does, one per step.
#pragma once

#include <string>
#include <vector>

#include "game/mechanics/mechanics.h"

namespace qp6test {

using qp6::Direction;
using qp6::LevelState;
using qp6::TileCode;

// Every effect in the order it happened.
struct Event {
    enum Kind { draw, draw_xor, user_art, tone, delay, random, overflow } kind;
    int a = 0;  // sprite, slot, hz or delay count
    int x = 0;
    int y = 0;
    double ticks = 0;
    bool operator==(const Event&) const = default;
};

class RecordingEffects final : public qp6::Effects {
  public:
    std::vector<Event> events;
    std::vector<double> randoms;  // handed out in turn, then 0
    size_t next_random = 0;

    void draw(int sprite, int x, int y) override { events.push_back({Event::draw, sprite, x, y}); }
    void draw_xor(int sprite, int x, int y) override {
        events.push_back({Event::draw_xor, sprite, x, y});
    }
    void draw_user_art(int slot, int x, int y) override {
        events.push_back({Event::user_art, slot, x, y});
    }
    void tone(int hz, double ticks) override { events.push_back({Event::tone, hz, 0, 0, ticks}); }
    void step_delay(int count) override { events.push_back({Event::delay, count}); }
    double random() override {
        events.push_back({Event::random});
        return next_random < randoms.size() ? randoms[next_random++] : 0.0;
    }
    void overflow() override { events.push_back({Event::overflow}); }

    void clear() { events.clear(); }
    std::vector<int> tones() const {
        std::vector<int> out;
        for (const Event& e : events)
            if (e.kind == Event::tone) out.push_back(e.a);
        return out;
    }
    int delays() const {
        int n = 0;
        for (const Event& e : events)
            if (e.kind == Event::delay) n += e.a;
        return n;
    }
    int count(Event::Kind kind) const {
        int n = 0;
        for (const Event& e : events)
            if (e.kind == kind) ++n;
        return n;
    }
    // Draws of sprite at (x, y), opaque ones only.
    bool drew(int sprite, int x, int y) const {
        for (const Event& e : events)
            if (e.kind == Event::draw && e.a == sprite && e.x == x && e.y == y) return true;
        return false;
    }
    // Index of the first matching event, or -1.
    int find(const Event& wanted) const {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i] == wanted) return static_cast<int>(i);
        return -1;
    }
    std::vector<Event> draws_at(int x, int y) const {
        std::vector<Event> out;
        for (const Event& e : events)
            if ((e.kind == Event::draw || e.kind == Event::draw_xor) && e.x == x && e.y == y)
                out.push_back(e);
        return out;
    }
};

// Rows 1.. of a level; each row is padded to 20 blanks, missing rows are
// blank. Characters are taken as bytes.
inline qp6::Grid source_of(const std::vector<std::string>& rows) {
    qp6::Grid g;
    for (int y = 1; y <= 9; ++y) {
        std::string row =
            static_cast<size_t>(y) <= rows.size() ? rows[static_cast<size_t>(y - 1)] : "";
        row.resize(20, ' ');
        for (int x = 1; x <= 20; ++x)
            g.at(x, y) = static_cast<unsigned char>(row[static_cast<size_t>(x - 1)]);
    }
    return g;
}

// The level grid as nine rows of 20 characters ('?' for no tile).
inline std::vector<std::string> grid_rows(const LevelState& s) {
    std::vector<std::string> out;
    for (int y = 1; y <= 9; ++y) {
        std::string row;
        for (int x = 1; x <= 20; ++x) {
            TileCode c = s.level_grid.at(x, y);
            row += c == qp6::no_tile ? '?' : static_cast<char>(c);
        }
        out.push_back(row);
    }
    return out;
}

// A level being played with recorded effects.
struct Play {
    LevelState state;
    RecordingEffects fx;
    int steps = 0;

    explicit Play(const std::vector<std::string>& rows, bool sound = true) {
        state.sound_effects = sound ? 1 : 2;
        qp6::build_level(state, source_of(rows), false, fx);
        fx.clear();
    }

    // One pass of the loop: 'l' 'r' 'u' 'd' 'e' are the cursor keys and End,
    // '.' is no key, anything else is that key itself (space, 'L', 'C').
    void step(char k) {
        Direction d = Direction::none;
        std::uint8_t key = 0;
        switch (k) {
            case 'l':
                d = Direction::left;
                break;
            case 'r':
                d = Direction::right;
                break;
            case 'u':
                d = Direction::up;
                break;
            case 'd':
                d = Direction::down;
                break;
            case 'e':
                d = Direction::end;
                break;
            case '.':
                break;
            default:
                key = static_cast<std::uint8_t>(k);
                break;
        }
        qp6::set_step_input(state, d, key);
        qp6::player_step(state, fx);
        ++steps;
    }
    // Keys one per step, stopping when the level ends.
    void keys(const std::string& ks) {
        for (char k : ks) {
            if (state.level_ended()) return;
            step(k);
        }
    }
    int x() const { return state.player.player_x; }
    int y() const { return state.player.player_y; }
    int pose() const { return state.player.pose; }
    char at(int x, int y) const { return static_cast<char>(state.level_grid.at(x, y)); }
};

}  // namespace qp6test
