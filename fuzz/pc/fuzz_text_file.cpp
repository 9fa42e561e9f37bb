// Fuzzes the DOS text-file readers: any file content read as lines, list
// items and numbers, in an order the data chooses, never crashes or hangs.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_support.h"
#include "pc/pc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const std::string name = (fuzzsupport::scratch_dir() / "text.txt").string();
    static bool once = [] {
        pc::set_error_handler([](int) {});
        return true;
    }();
    (void)once;
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (!pc::open(1, name, pc::OpenMode::input)) return 0;
    std::string s;
    double d = 0;
    for (size_t i = 0; i < 4 * size + 4 && !pc::eof(1); ++i) {
        switch ((size ? data[i % size] : 0) % 3) {
            case 0:
                pc::read_file_line(1, s);
                break;
            case 1:
                pc::read_file_item(1, s);
                break;
            default:
                pc::read_file_number(1, d);
                break;
        }
    }
    pc::close(1);
    return 0;
}
