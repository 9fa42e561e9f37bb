// The small screen, palette, mouse and pacing helpers shared by the game's
// screens: the mouse call, the menu's framed buttons, palette entries,
// centred text, the calibrated step delay and the page wait.
#include "game/screen/screen.h"

#include <array>
#include <cmath>

namespace qp6 {

namespace {

struct ButtonRect {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

struct HelperState {
    MouseReading last;
    std::array<ButtonRect, 7> buttons{};  // ids 1..6
};
HelperState helpers;

constexpr int highlight_colour = 10;
constexpr int after_highlight_colour = 15;

}  // namespace

std::int32_t step_delay_count = 0;

MouseReading mouse(int function) {
    const pc::MouseRegisters regs = pc::mouse(function);
    helpers.last = MouseReading{regs.buttons, regs.x, regs.y};
    return helpers.last;
}

const MouseReading& last_mouse() {
    return helpers.last;
}

void draw_button(int x1, int y1, int x2, int y2, const std::string& label, int id) {
    if (id >= 1 && id <= 6) helpers.buttons[static_cast<size_t>(id)] = ButtonRect{x1, x2, y1, y2};

    const int inner = x2 - x1 - 1;
    const std::string bar = inner > 0 ? std::string(static_cast<size_t>(inner), '\xCD') : "";
    pc::locate(y1, x1);
    pc::print("\xC9" + bar + "\xBB");
    for (int r = y1 + 1; r <= y2 - 1; ++r) {
        pc::locate(r, x1);
        pc::print("\xBA");
        pc::locate(r, x2);
        pc::print("\xBA");
    }
    pc::locate(y2, x1);
    pc::print("\xC8" + bar + "\xBC");

    const double length = static_cast<double>(label.size());
    const int row = static_cast<int>(std::floor(y1 + (y2 - y1) / 2.0));
    const int column = static_cast<int>(std::floor(x1 + (x2 - x1) / 2.0 - length / 2.0)) + 1;
    pc::locate(row, column);
    bool highlight_next = false;
    for (char c : label) {
        if (c == '!') {
            highlight_next = true;
            continue;
        }
        if (highlight_next) pc::color(highlight_colour);
        pc::print(std::string(1, c));
        if (highlight_next) {
            pc::color(after_highlight_colour);
            highlight_next = false;
        }
    }
}

int hit_button(int column, int row) {
    int result = 0;
    for (int id = 1; id <= 6; ++id) {
        const ButtonRect& b = helpers.buttons[static_cast<size_t>(id)];
        if (b.left <= column && column <= b.right && b.top <= row && row <= b.bottom) result = id;
    }
    return result;
}

void set_palette(int index, double red, double green, double blue) {
    pc::out_port(0x3C8, static_cast<int>(std::nearbyint(index)));
    pc::out_port(0x3C9, static_cast<int>(std::nearbyint(red)));
    pc::out_port(0x3C9, static_cast<int>(std::nearbyint(green)));
    pc::out_port(0x3C9, static_cast<int>(std::nearbyint(blue)));
}

void print_centred(const std::string& text, int& row) {
    // nearbyint under the default rounding mode sends halves to the even side.
    const int column =
        static_cast<int>(std::nearbyint(40.0 - static_cast<double>(text.size()) / 2.0));
    if (row == 0) row = pc::cursor_row();
    pc::locate(row, column);
    pc::print_line(text);
}

void print_centred(const std::string& text, int&& row) {
    int r = row;
    print_centred(text, r);
}

void calibrate_delay() {
    // Steps 1 and 2 (wait for a tick boundary, then count clock reads until the
    // next tick) are what the emulated PC answers with clock_reads_per_tick():
    // its clock only moves through delays and polls, so it cannot be raced.
    const std::int32_t reads_per_tick = pc::clock_reads_per_tick();
    step_delay_count = static_cast<std::int32_t>(std::lround(20.0 * reads_per_tick));
}

void step_delay() {
    pc::count_loop(step_delay_count);
}

std::string wait_yes_no() {
    std::string answer;
    do {
        answer = pc::wait_key();
        if (answer.size() == 1 && answer[0] >= 'a' && answer[0] <= 'z')
            answer[0] = static_cast<char>(answer[0] - 'a' + 'A');
    } while (answer != "Y" && answer != "N");
    return answer;
}

void wait_key_or_click() {
    MouseReading m;
    std::string key;
    do {
        m = mouse(3);
        key = pc::inkey();
    } while (key.empty() && m.buttons == 0);
    if (m.buttons != 0) {
        while (mouse(3).buttons != 0) {
        }
    }
}

std::string number_text(int value) {
    if (value < 0) return "-" + std::to_string(-static_cast<long>(value)) + " ";
    return " " + std::to_string(value) + " ";
}

}  // namespace qp6
