// What every fuzz target of the shared formats does first: work in a scratch
// directory, and record errors and continue, as a player pressing a key on
// the error screen would.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "pc/pc.h"

namespace fuzzsupport {

inline void enter_scratch_directory() {
    static bool done = false;
    if (done) return;
    done = true;
    ::setenv("QP6_DISPLAY", "headless", 1);
    char pattern[] = "/tmp/qp6-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
    pc::set_error_handler([](int) {});
}

inline void write_input(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzzsupport
