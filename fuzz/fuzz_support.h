// What every fuzz target that reads files does: work in a scratch directory
// of its own (under $TMPDIR, removed when the fuzzer exits), and record
// errors and continue, as a player pressing a key on the error screen would.
//
// The target changes directory, so its LLVMFuzzerInitialize (below) first
// makes every path on the command line absolute: a relative corpus folder
// still works, and crash files land where the fuzzer was started, not in
// the scratch directory that is removed.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace fuzzsupport {

namespace fs = std::filesystem;

struct Scratch {
    fs::path dir;
    ~Scratch() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

inline Scratch& scratch() {
    static Scratch s;
    return s;
}

// The scratch directory, made on first use.
inline const fs::path& scratch_dir() {
    Scratch& s = scratch();
    if (s.dir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "qp6-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        s.dir = pattern;
    }
    return s.dir;
}

inline void enter_scratch_directory() {
    static bool done = false;
    if (done) return;
    done = true;
    ::setenv("QP6_DISPLAY", "headless", 1);
    if (chdir(scratch_dir().c_str()) != 0) std::abort();
    pc::set_error_handler([](int) {});
}

inline void write_input(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// libFuzzer's flags that name a file or folder.
inline bool names_a_path(const std::string& flag) {
    for (const char* f : {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                          "-merge_control_file=", "-features_dir=", "-mutation_graph_file="})
        if (flag.rfind(f, 0) == 0) return true;
    return false;
}

}  // namespace fuzzsupport

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    namespace fs = std::filesystem;
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    bool artifact_prefix = false;
    for (int i = 0; i < *argc; ++i) {
        std::string a = (*argv)[i];
        if (i > 0 && !a.empty() && a[0] != '-') {
            a = fs::absolute(a).string();
        } else if (fuzzsupport::names_a_path(a)) {
            const std::size_t eq = a.find('=') + 1;
            const std::string value = a.substr(eq);
            if (a.rfind("-artifact_prefix=", 0) == 0) artifact_prefix = true;
            if (!value.empty()) a = a.substr(0, eq) + fs::absolute(value).string();
        }
        args.push_back(a);
    }
    if (!artifact_prefix) args.push_back("-artifact_prefix=" + fs::current_path().string() + "/");
    for (auto& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(args.size());
    *argv = pointers.data();
    return 0;
}
