// Fuzzes the picture file reader and the user-art loading.
#include "common/picture.h"
#include "fuzz/fuzz_support.h"

// Stores the input as ART.PIC, decodes and re-encodes its line if the read succeeds, then loads it
// as user art under a lower-case name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::enter_scratch_directory();
    fuzzsupport::write_input("ART.PIC", data, size);
    std::string line;
    if (common::read_picture_file("ART.PIC", line)) {
        pc::Image p = common::decode_picture_line(line, false);
        common::encode_picture_line(p);
    }
    static common::UserArtBank art;
    // The remainder keeps the slot within the bank's ten entries: size 23 gives slot 3.
    common::load_user_art(static_cast<int>(size % 10), "art.pic", art);
    return 0;
}
