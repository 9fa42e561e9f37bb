// The sprite editor's rules, apart from any drawing: colour rounding and
// limits, the cursor's colour, flips, the colour swap, where a mouse reading
// falls, and the number forms of typed and shown values.
#pragma once

#include <optional>
#include <string>

#include "spriteeditor/editor_state.h"

namespace pixshop {

// Nearest whole number, halves to the even neighbour (7.5 -> 8, 6.5 -> 6).
int round_colour(double value);

// The colour the cursor's shade is drawn in: the pixel's own, except where
// that would hide it (black, 16 and the dark end of the palette) it is 31.
int cursor_colour(double pixel_value);

void flip_horizontal(Picture& picture);
void flip_vertical(Picture& picture);
// Every pixel equal to original becomes replacement; returns how many did.
int swap_colour(Picture& picture, double original, double replacement);

// "+" and "-": the colour after the key, kept within 0..250.
double colour_up(double colour);
double colour_down(double colour);

// The colour prompt's answer (already trimmed): the new current colour, or
// nothing when it leaves the colour as it is.
std::optional<double> colour_from_answer(const std::string& answer);

// A left-button reading (driver x 0..639, y 0..199) over the magnified
// picture gives the pixel it is on; elsewhere nothing.
struct PixelPlace {
    int x;
    int y;
};
std::optional<PixelPlace> magnified_pixel_at(int mouse_x, int mouse_y);
// A reading in the colour chooser gives the colour of its cell, or nothing
// when the cell holds no colour (below the rows or past 250).
std::optional<int> chooser_colour_at(int mouse_x, int mouse_y);

// BASIC's VAL: leading number of the text, 0 when there is none.
double number_value(const std::string& text);
// A number as this program shows it: sign place ("-" or a blank), digits,
// a trailing blank (" 7 ", "-2 ", " .5 ").
std::string shown_number(double value);
// Leading and trailing blanks dropped.
std::string trimmed(const std::string& text);

}  // namespace pixshop
