// The sprite editor's rules: everything the drawing screen decides that does
// not itself touch the screen, the mouse or the files.
#include "spriteeditor/picture_rules.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace pixshop {

// NaN fails every comparison, so the negated first test catches it too: it comes back as
// -1000000000 and never reaches the cast to int.
int round_colour(double value) {
    // Clamp first so a wild value still reaches the drawing call, which then
    // reports it as out of range, instead of overflowing the conversion.
    if (!(value > -1e9)) return -1000000000;
    if (value > 1e9) return 1000000000;
    double whole = std::floor(value);
    double fraction = value - whole;
    // A half goes up only from an odd whole part: 7.5 has whole 7 and becomes 8, while 6.5 stays
    // 6. Because floor rounds downwards, the fraction is never negative: -1.5 splits into -2 and
    // 0.5 and stays -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
    return static_cast<int>(whole);
}

int cursor_colour(double pixel_value) {
    int c = round_colour(pixel_value);
    // The test is on the rounded colour, so a pixel of 0.5 counts as 0 and one of 247.5 as 248;
    // both give 31.
    if (c == 0 || c == 16 || c > 247) return 31;
    return c;
}

// Column x moves to 17 - x (picture_width + 1), so 1 and 16 change places. The copy is needed:
// without it columns 9 to 16 would be read after they had been overwritten.
void flip_horizontal(Picture& picture) {
    Picture old = picture;
    for (int y = 1; y <= picture_height; ++y)
        for (int x = 1; x <= picture_width; ++x) picture.at(17 - x, y) = old.at(x, y);
}

// The same with rows: 21 is picture_height + 1, so row 1 goes to row 20, again read from an
// untouched copy.
void flip_vertical(Picture& picture) {
    Picture old = picture;
    for (int y = 1; y <= picture_height; ++y)
        for (int x = 1; x <= picture_width; ++x) picture.at(x, 21 - y) = old.at(x, y);
}

int swap_colour(Picture& picture, double original, double replacement) {
    int changed = 0;
    for (double& v : picture.values) {
        // The stored values are compared exactly, not as drawn: a pixel of 7.5 shows as 8 but is
        // not changed by a swap of 8.
        if (v == original) {
            v = replacement;
            ++changed;
        }
    }
    return changed;
}

// A typed colour such as 249.5 must not step past 250 (or below 0): drawing
// it would fail and end the program with the picture unsaved.
double colour_up(double colour) {
    // From 249 the step gives 250; from 249.5 it would give 250.5, so the colour stays at 249.5.
    return colour + 1 <= highest_offered_colour ? colour + 1 : colour;
}

double colour_down(double colour) {
    return colour - 1 >= 0 ? colour - 1 : colour;
}

std::optional<double> colour_from_answer(const std::string& answer) {
    if (answer.empty()) return std::nullopt;
    double value = number_value(answer);
    // The limits apply before rounding, so 250.4 is refused. Text without a number counts as 0 and
    // therefore selects colour 0; only an empty answer or a value out of range changes nothing.
    if (value > highest_offered_colour || value < 0) return std::nullopt;
    return value;
}

std::optional<PixelPlace> magnified_pixel_at(int mouse_x, int mouse_y) {
    // Division truncates towards zero, so without this test a reading of -5 would fall in column
    // 1.
    if (mouse_x < 0 || mouse_y < 0) return std::nullopt;
    // A magnified pixel is 16 by 8 mouse units: x 255 is still column 16, and 256 is column 17,
    // outside the picture.
    int column = mouse_x / 16 + 1;
    int row = mouse_y / 8 + 1;
    if (column > picture_width || row > picture_height) return std::nullopt;
    return PixelPlace{column, row};
}

std::optional<int> chooser_colour_at(int mouse_x, int mouse_y) {
    if (mouse_x < 0 || mouse_y < 0) return std::nullopt;
    int column = mouse_x / 16 + 1;
    int row = mouse_y / 8 + 1;
    // Each row of the chooser holds 39 colours, counted from 0. A reading of (100, 20) is column
    // 7, row 3, which gives 39 * 2 + 6 = 84.
    int value = 39 * (row - 1) + (column - 1);
    if (value > highest_offered_colour) return std::nullopt;
    return value;
}

double number_value(const std::string& text) {
    size_t i = 0;
    auto blank = [&](size_t k) {
        return k < text.size() && (text[k] == ' ' || text[k] == '\t' || text[k] == '\n');
    };
    while (blank(i)) ++i;
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        number += text[i++];
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            number += text[i++];
            digits = true;
        }
    }
    if (!digits) return 0;
    if (i < text.size() && std::strchr("EeDd", text[i]) != nullptr) {
        // The exponent is gathered apart and added only if it has digits, so "5E" reads as 5. It
        // is written with "e" because strtod does not know the D form: "1D2" becomes "1e2".
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) exponent += text[j++];
        bool exponent_digits = false;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            exponent += text[j++];
            exponent_digits = true;
        }
        if (exponent_digits) number += exponent;
    }
    double value = std::strtod(number.c_str(), nullptr);
    // A number too large for a double, such as 1e999, gives 0 instead of infinity.
    return std::isfinite(value) ? value : 0;
}

std::string shown_number(double value) {
    std::string sign = value < 0 ? "-" : " ";
    double magnitude = std::fabs(value);
    char digits[64];
    // Whole numbers below 1e15 are shown in full; the rest get seven significant digits, so
    // 3.14159265 shows as 3.141593.
    if (magnitude == std::floor(magnitude) && magnitude < 1e15) {
        std::snprintf(digits, sizeof digits, "%.0f", magnitude);
    } else {
        std::snprintf(digits, sizeof digits, "%.7g", magnitude);
    }
    std::string body = digits;
    if (body.size() > 1 && body[0] == '0' && body[1] == '.') body.erase(0, 1);
    return sign + body + " ";
}

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace pixshop
