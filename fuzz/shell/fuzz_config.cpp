// Fuzzes the reader of QUILPAP6.CFG: any bytes as the file. The reader may
// only raise the errors a short or odd file can cause, and two plain
// integers separated by a comma must come back as they were written.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "game/session/game_state.h"
#include "game/shell/shell.h"
#include "pc/pc.h"

namespace {

void enter_scratch_directory() {
    static bool done = false;
    if (done) return;
    done = true;
    fuzzsupport::enter_scratch_directory();
    // Errors are recorded and the reader goes on, as after a key on the
    // error screen.
    pc::set_error_handler([](int n) {
        if (n != pc::err_overflow && n != pc::err_bad_file_number && n != pc::err_input_past_end &&
            n != pc::err_file_not_found)
            std::abort();
    });
}

// Blanks, an optional "-" and 1 to 4 digits, blanks; true with its value.
bool take_integer(const std::string& text, size_t& i, int& value) {
    while (i < text.size() && text[i] == ' ') ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    const size_t digits = i;
    value = 0;
    while (i < text.size() && i - digits < 5 && text[i] >= '0' && text[i] <= '9')
        value = value * 10 + (text[i++] - '0');
    if (i == digits || i - digits > 4) return false;
    if (negative) value = -value;
    while (i < text.size() && text[i] == ' ') ++i;
    return true;
}

// "A,B" with blanks around either and an optional line end: two integers
// as the setup program writes them (checked in one pass, as a regular
// expression would check it, but without recursion on a long run of blanks).
bool two_plain_integers(const std::string& text, int& first, int& second) {
    size_t i = 0;
    if (!take_integer(text, i, first) || i >= text.size() || text[i] != ',') return false;
    ++i;
    if (!take_integer(text, i, second)) return false;
    const std::string rest = text.substr(i);
    return rest.empty() || rest == "\n" || rest == "\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enter_scratch_directory();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream("QUILPAP6.CFG", std::ios::binary | std::ios::trunc) << text;
    qp6::game.sound_effects = 77;
    qp6::game.music = 77;
    qp6::read_configuration();

    int first = 0, second = 0;
    if (two_plain_integers(text, first, second)) {
        if (qp6::game.sound_effects != first || qp6::game.music != second) std::abort();
    }
    return 0;
}
