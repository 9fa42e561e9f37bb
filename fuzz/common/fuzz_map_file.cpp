// Fuzzes the map file reader.
#include "common/map_file.h"
#include "fuzz/fuzz_support.h"

// Stores the input as MAP.QP6 in the scratch directory, then has read_map parse it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::enter_scratch_directory();
    fuzzsupport::write_input("MAP.QP6", data, size);
    common::MapFile map;
    common::read_map(map);
    return 0;
}
