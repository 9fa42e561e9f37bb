// Fuzzes the reader of QUILPAP6.CFG: any bytes as the file. The reader may
// only raise the errors a short or odd file can cause, and two plain
// integers separated by a comma must come back as they were written.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enter_scratch_directory();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream("QUILPAP6.CFG", std::ios::binary | std::ios::trunc) << text;
    qp6::game.sound_effects = 77;
    qp6::game.music = 77;
    qp6::read_configuration();

    static const std::regex plain(R"(^ *(-?[0-9]{1,4}) *, *(-?[0-9]{1,4}) *(\r?\n)?$)");
    std::smatch m;
    if (std::regex_match(text, m, plain)) {
        if (qp6::game.sound_effects != std::stoi(m[1].str()) ||
            qp6::game.music != std::stoi(m[2].str()))
            std::abort();
    }
    return 0;
}
