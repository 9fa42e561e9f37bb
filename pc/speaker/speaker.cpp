// The PC speaker of the emulated PC: SOUND, PLAY, ON PLAY and the bell, on the
// program's own thread. The behaviour lives in SpeakerModel; this file ties it
// to the machine's clock, trace and sound output, and keeps the music-event
// handler from running inside an operation or inside itself.
#include "pc/internal.h"
#include "pc/machine/due.h"
#include "pc/pc.h"
#include "pc/speaker/audio_timing.h"
#include "pc/speaker/music.h"
#include "pc/speaker/speaker_model.h"

namespace pc {

namespace {

constexpr double ticks_per_second = 18.2;
// What the speaker can play (BASIC's SOUND range).
constexpr double lowest_hz = 37;
constexpr double highest_hz = 32767;
constexpr double longest_ticks = 65535;
constexpr double bell_hz = 800;
constexpr double bell_ms = 250;

struct SpeakerMachine {
    speaker::SpeakerModel model{speaker::SpeakerHooks{
        [](double hz, double at_ms) {
            audio::set_output_lateness(detail::now_ms() - at_ms);
            detail::speaker_output(hz);
            audio::set_output_lateness(0);
        },
        [](const std::string& line, double at_ms) { detail::trace(line, at_ms); },
    }};
    music::MusicState music;
    bool in_handler = false;
    int operations = 0;  // > 0 while sound/play/bell wait inside themselves
};

// Built once, out of line: the accessor stays a test and a load.
[[gnu::noinline]] SpeakerMachine* build_machine() {
    static SpeakerMachine m;
    return &m;
}
SpeakerMachine& machine() {
    static SpeakerMachine* const m = build_machine();
    return *m;
}

// Marks a waiting operation so the music handler is held until it returns,
// also when the wait is cut short by the program's end.
struct OperationGuard {
    OperationGuard() { ++machine().operations; }
    ~OperationGuard() { --machine().operations; }
    OperationGuard(const OperationGuard&) = delete;
    OperationGuard& operator=(const OperationGuard&) = delete;
};

// Waits for the tone or the notes of the model to reach t, even if the
// clock's own servicing does not advance the speaker.
void wait_for(double t) {
    detail::wait_until(t);
    machine().model.update(detail::now_ms());
}

void play_tone(double hz, double ms, const std::string& trace_line) {
    SpeakerMachine& m = machine();
    OperationGuard guard;
    double now = detail::now_ms();
    m.model.start_tone(hz, ms, now, trace_line);
    wait_for(now + ms);
}

// The next moment the speaker has something to do (a note starts or ends, a
// tone ends, a raised music event waits to run); +inf when it is idle.
const core::DueMoment next_speaker_change{[] {
    const SpeakerMachine& m = machine();
    const speaker::MusicEvent& e = m.model.event();
    // a raised event runs at the next operation: nothing to sleep for
    if (e.pending && e.state == EventState::enabled && e.handler) return detail::now_ms();
    return m.model.next_due();
}};

}  // namespace

void sound(double hz, double ticks) {
    detail::service();
    if (!(hz >= lowest_hz && hz <= highest_hz) || !(ticks >= 0 && ticks <= longest_ticks)) {
        raise_error(err_illegal_function_call);
        return;
    }
    if (ticks == 0) return;
    double ms = ticks * 1000.0 / ticks_per_second;
    play_tone(hz, ms, "tone " + speaker::trace_number(hz) + " " + speaker::trace_number(ms));
}

void play(const std::string& text) {
    detail::service();
    SpeakerMachine& m = machine();
    std::vector<music::Note> notes;
    if (!music::parse_music(text, m.music, notes)) {
        raise_error(err_illegal_function_call);
        return;
    }
    OperationGuard guard;
    for (const music::Note& n : notes) {
        // a full queue makes the program wait for room, as the BIOS buffer did
        while (m.model.waiting() >= speaker::queue_capacity) wait_for(m.model.next_start());
        m.model.queue({n}, detail::now_ms());
    }
    if (!m.music.background) {
        while (m.model.busy()) wait_for(m.model.drained_at());
    }
}

void on_play(int threshold, std::function<void()> handler) {
    detail::service();
    if (threshold < speaker::lowest_threshold || threshold > speaker::highest_threshold) {
        raise_error(err_illegal_function_call);
        return;
    }
    machine().model.attach(threshold, std::move(handler));
}

void play_event(EventState state) {
    detail::service();
    machine().model.set_event_state(state);
}

void bell() {
    // Printing character 7 rings the bell from inside print: the music
    // handler must not run there, so it waits for the next operation.
    OperationGuard guard;
    detail::service();
    play_tone(bell_hz, bell_ms, "bell");
}

namespace detail {

void speaker_reset() {
    SpeakerMachine& m = machine();
    m.model.reset(detail::now_ms());
    m.model.set_tick(1000.0 / 18.2);  // the timer interrupt that feeds the speaker
    m.music = music::MusicState{};
    m.in_handler = false;
}

void speaker_update() {
    machine().model.update(now_ms());
}

void speaker_dispatch_event() {
    SpeakerMachine& m = machine();
    if (m.in_handler || m.operations > 0) return;
    std::function<void()> handler = m.model.take_event();
    if (!handler) return;
    struct HandlerGuard {
        bool& flag;
        explicit HandlerGuard(bool& f) : flag(f) { flag = true; }
        ~HandlerGuard() { flag = false; }
    } guard(m.in_handler);
    handler();
}

}  // namespace detail

}  // namespace pc
