// Fuzzes the built-in level file reader and the unscrambling of its levels.
#include "common/level_file.h"
#include "common/scramble.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::enter_scratch_directory();
    fuzzsupport::write_input("levels.qp6", data, size);
    common::LevelTable table;
    common::read_built_in_levels(table);
    common::Grid grid;
    for (size_t n = 1; n <= 12; ++n) common::unscramble(table[n], grid);
    return 0;
}
