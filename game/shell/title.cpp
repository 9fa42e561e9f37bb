// The title: a green fade-in of the empty screen, the logo written in the
// background's own colour, then a fade to black that brings the logo out.
#include <array>
#include <string>

#include "game/screen/screen.h"
#include "game/shell/shell.h"
#include "pc/pc.h"

namespace qp6 {

namespace {

constexpr int logo_colour = 253;

// Code page 437 block characters.
constexpr char full = '\xDB';   // 219
constexpr char lower = '\xDC';  // 220
constexpr char upper = '\xDF';  // 223

// The block letters of "QUILL", five rows, drawn with '#' full, ',' lower
// half and '\'' upper half; translated to the block characters on output.
constexpr std::array<const char*, 5> banner = {{
    ",''',  #   # '#' #    #",
    "#   #  #   #  #  #    #",
    "#   #  #   #  #  #    #",
    "# ',#  #   #  #  #    #",
    " '''',  '''  ''' '''' ''''",
}};

std::string blocks(const char* drawing) {
    std::string out;
    for (const char* p = drawing; *p != '\0'; ++p) {
        switch (*p) {
            case '#':
                out += full;
                break;
            case ',':
                out += lower;
                break;
            case '\'':
                out += upper;
                break;
            default:
                out += *p;
                break;
        }
    }
    return out;
}

void fade_step_wait() {
    pc::count_loop(step_delay_count / 3);
}

void write_row(int row, const std::string& text) {
    pc::locate(row, 1);
    pc::print(text);
}

void draw_logo() {
    pc::color(logo_colour);
    pc::locate(2, 4);
    pc::print("OWL presents");

    for (int i = 0; i < 5; ++i) {
        std::string row = (i == 0 ? "THE " : "    ") + blocks(banner[static_cast<size_t>(i)]);
        if (i == 4) row += " PAPERS";
        write_row(5 + i, row);
    }

    const std::string pad15(15, ' ');
    write_row(12, std::string(16, ' ') + std::string(4, lower) + " ");
    write_row(13, pad15 + full);
    write_row(14, pad15 + full);
    write_row(15, pad15 + full + std::string(4, upper) + lower);
    write_row(16, pad15 + full + "    " + full);
    write_row(17, pad15 + full + "    " + full);
    write_row(18, pad15 + upper + std::string(4, lower) + upper + std::string(13, ' ') + "v1.1");

    write_row(21, "            Back to Earth");
}

}  // namespace

void show_title() {
    for (int g = 1; g <= 63; ++g) {  // 1
        set_palette(0, 0, g, 0);
        fade_step_wait();
    }
    draw_logo();                     // 2
    for (int g = 63; g >= 0; --g) {  // 3
        set_palette(0, 0, g, 0);
        fade_step_wait();
    }
}

}  // namespace qp6
