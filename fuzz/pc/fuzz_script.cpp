// Fuzzes the input-script parser and player: any bytes either load as a
// script or are refused with a message; a loaded one plays without harm.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "pc/backends/headless/headless.h"
#include "pc/core.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const std::string path = (fuzzsupport::scratch_dir() / "script.txt").string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::string error;
    auto& m = pc::core::machine();
    const pc::core::Options defaults = pc::core::in_process_options();
    auto clock = std::make_unique<pc::detail::HeadlessBackend>(12 * 3600, defaults.idle_limit_s);
    pc::detail::HeadlessBackend& virtual_clock = *clock;
    m.backend = std::move(clock);
    m.settings.snapshot_dir = fuzzsupport::scratch_dir().string();
    if (pc::core::load_script(path, error)) {
        // Play it with no snapshots written: drop snap lines' effect by
        // pointing them at a scratch name space.
        for (auto& line : m.script.lines)
            if (line.kind == pc::core::ScriptLine::Kind::snap) line.text = "qp6-fuzz-snap";
        for (int step = 0; step < 64 && !m.script.used_up(); ++step) {
            virtual_clock.advance(1000);
            ++m.keyboard_reads;
            pc::core::run_due_script_lines();
            pc::core::input().keys.clear();
        }
    }
    return 0;
}
