// The game's small shared screen, palette, mouse and pacing helpers.
#pragma once

#include <cstdint>
#include <string>

#include "pc/pc.h"

namespace qp6 {

// The mouse call: function 0..3; the last values read stay available.
struct MouseReading {
    int buttons = 0;
    int x = 0;
    int y = 0;
};
MouseReading mouse(int function);
const MouseReading& last_mouse();

// Text-mode buttons of the main menu (ids 1..6) and their hit test.
void draw_button(int x1, int y1, int x2, int y2, const std::string& label, int id);
int hit_button(int column, int row);

void set_palette(int index, double red, double green, double blue);
// Centres text on a row (0 = the cursor's row, and row is set to it).
void print_centred(const std::string& text, int& row);
void print_centred(const std::string& text, int&& row);

// The step delay count (32-bit), measured once at start-up.
extern std::int32_t step_delay_count;
void calibrate_delay();
void step_delay();
// Waits for a key or a complete click; the key is discarded.
void wait_key_or_click();
// Waits for Y or N, in either case (other keys do nothing): "Y" or "N".
std::string wait_yes_no();

// A number as shown on screen: a blank (or "-"), the digits, a blank.
std::string number_text(int value);

}  // namespace qp6
