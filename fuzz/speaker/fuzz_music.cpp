// Any bytes as music strings (split at newlines, as successive PLAY calls),
// parsed and run through the note queue with the clock moving and tones
// cutting in: nothing may crash, hang or leave the queue inconsistent.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pc/speaker/speaker_model.h"

// Passes each line of the input to the music parser with one MusicState carried across lines,
// queues the notes of lines that parse, and moves an invented clock forward in between. After the
// last line the clock jumps to the end of whatever is still sounding, and the model must then be
// idle.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double now = 0;
    // The hook holds now by reference, so each report is checked against the clock at that moment:
    // it may lie in the past, not in the future.
    pc::speaker::SpeakerModel model{pc::speaker::SpeakerHooks{[&](double hz, double at) {
                                                                  if (hz < 0 || at > now + 1e-9)
                                                                      std::abort();
                                                              },
                                                              {}}};
    pc::music::MusicState state;
    int runs = 0;
    model.attach(1, [&] { ++runs; });
    model.set_event_state(pc::EventState::enabled);
    std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    // With <= the empty piece after a final newline, or of empty input, still gets its pass; the
    // last pass leaves start at size + 1.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::vector<pc::music::Note> notes;
        std::string piece = text.substr(start, end - start);
        if (pc::music::parse_music(piece, state, notes)) {
            for (const auto& n : notes)
                if (n.hz < 65 || n.hz > 7902 || !(n.length_ms > 0) || n.sounding_ms > n.length_ms)
                    std::abort();
            model.queue(notes, now);
        }
        if (!piece.empty() && piece[0] == 'T') model.start_tone(440, 55, now, "tone");
        // The piece's length moves the clock by 0 to 699 ms: 20 characters give 740 % 700 = 40.
        now += static_cast<double>(piece.size() * 37 % 700);
        model.update(now);
        if (model.take_event()) ++runs;
        start = end + 1;
    }
    double end = model.busy() ? model.drained_at() : now;
    if (end < now - 1e-9) std::abort();
    // A tone can outlast the queued notes, so the later of the two ends counts.
    if (model.tone().active) end = std::max(end, model.tone().end_ms);
    now = end;
    model.update(now);
    if (model.busy() || model.tone().active) std::abort();
    return 0;
}
