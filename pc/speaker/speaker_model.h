// The PC speaker's behaviour, apart from the machine it runs in: one voice
// shared by effect tones and a background queue of notes, and the queue-low
// event. Time is passed in (ms), output and trace go out through hooks, so it
// runs the same on the virtual clock, the real clock and in tests.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pc/speaker/music.h"
#include "pc/pc.h"

namespace pc::speaker {

struct SpeakerHooks {
    // The voice changes to hz (0 = silence); at_ms is the moment the change
    // belongs to, which update() may reach a little after it.
    std::function<void(double hz, double at_ms)> output;
    // "tone HZ MS", "note HZ MS", "bell", with the moment the sound starts
    // (a note taken by update() a little after its start keeps its own time).
    std::function<void(const std::string&, double at_ms)> trace;
};

// The note being played: sounding until sound_end_ms, then silent until end_ms.
struct PlayingNote {
    music::Note note;
    double start_ms = 0;
    double sound_end_ms = 0;
    double end_ms = 0;
    bool sounding = false;
};

// The effect tone that holds the voice; the queue stands still meanwhile.
struct ToneState {
    bool active = false;
    double start_ms = 0;
    double end_ms = 0;
};

// The queue-low event: raised when the number of waiting notes drops from
// threshold to threshold - 1.
struct MusicEvent {
    int threshold = 1;
    std::function<void()> handler;
    EventState state = EventState::disabled;
    bool pending = false;
};

constexpr int lowest_threshold = 1;
constexpr int highest_threshold = 32;
constexpr std::size_t queue_capacity = 32;  // waiting notes; a fuller queue makes play wait

class SpeakerModel {
  public:
    explicit SpeakerModel(SpeakerHooks hooks);

    void reset(double now = 0);
    // Notes queued into an idle speaker wait for the next tick of this
    // length (0: they start at once).
    void set_tick(double ms) { tick_ms_ = ms; }

    // Adds notes behind those already queued; an idle queue starts at now.
    void queue(const std::vector<music::Note>& notes, double now);
    // Starts notes whose time has come up to now, raising the event as the
    // waiting count drops; ends a tone whose time is up and resumes the music.
    void update(double now);

    std::size_t waiting() const { return waiting_.size(); }
    // A note is playing (sounding or in its silent part) or waiting.
    bool busy() const { return current_.has_value() || !waiting_.empty(); }
    // When everything queued will have finished (valid while busy).
    double drained_at() const;
    // When the next waiting note starts.
    double next_start() const;
    // The next moment update() has something to do (a tone's end, a note's
    // sounding part or whole length running out, a queued note's start); +inf
    // when the speaker is idle. Lets a waiting program sleep until then.
    double next_due() const;

    // Takes the voice for ms from now; the queued music pauses and resumes
    // after it where it stood.
    void start_tone(double hz, double ms, double now, const std::string& trace_line);
    const ToneState& tone() const { return tone_; }
    const std::optional<PlayingNote>& current() const { return current_; }

    void attach(int threshold, std::function<void()> handler);
    void set_event_state(EventState state);
    const MusicEvent& event() const { return event_; }
    // The handler to run now, if the event is pending and enabled; taking it
    // clears the pending mark.
    std::function<void()> take_event();

  private:
    void raise_event();
    void finish_tone();
    void start_next(double at, double now);
    double first_start(double now) const;

    SpeakerHooks hooks_;
    std::deque<music::Note> waiting_;
    std::optional<PlayingNote> current_;
    double idle_since_ms_ = 0;  // where the next note starts when none plays
    ToneState tone_;
    MusicEvent event_;
    double tick_ms_ = 0;
};

// A whole number for trace lines.
std::string trace_number(double value);

}  // namespace pc::speaker
