// Fuzzes the user level reader and the layout written back from it.
#include "common/level_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::enter_scratch_directory();
    fuzzsupport::write_input("FUZZ.LEV", data, size);
    common::UserLevel level;
    if (common::read_user_level("fuzz.lev", level))
        common::user_level_lines(level.rows, level.names);
    return 0;
}
