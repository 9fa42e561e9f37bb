// The speaker model: the note queue on a clock passed in, tones that pause it,
// and the queue-low event's three states.
#include "pc/speaker/speaker_model.h"

#include <algorithm>
#include <cmath>

namespace pc::speaker {

std::string trace_number(double value) {
    return std::to_string(std::llround(value));
}

SpeakerModel::SpeakerModel(SpeakerHooks hooks) : hooks_(std::move(hooks)) {}

void SpeakerModel::reset(double now) {
    waiting_.clear();
    current_.reset();
    idle_since_ms_ = 0;
    tone_ = ToneState{};
    event_ = MusicEvent{};
    if (hooks_.output) hooks_.output(0, now);
}

// An idle speaker takes a queued note at the next timer tick, as the PC's
// timer interrupt does, not inside the call that queued it: by then the
// program may have enabled the queue-low event that the note raises.
double SpeakerModel::first_start(double now) const {
    if (tick_ms_ <= 0) return now;
    return (std::floor(now / tick_ms_) + 1) * tick_ms_;
}

void SpeakerModel::queue(const std::vector<music::Note>& notes, double now) {
    update(now);
    if (!busy()) idle_since_ms_ = std::max(idle_since_ms_, first_start(now));
    waiting_.insert(waiting_.end(), notes.begin(), notes.end());
    update(now);
}

double SpeakerModel::next_start() const {
    if (!tone_.active) return current_ ? current_->end_ms : idle_since_ms_;
    // the tone holds the playing note back by its whole length, and an idle
    // queue until it ends
    if (current_) return current_->end_ms + (tone_.end_ms - tone_.start_ms);
    return std::max(idle_since_ms_, tone_.end_ms);
}

double SpeakerModel::next_due() const {
    if (tone_.active) return tone_.end_ms;
    if (current_) return current_->sounding ? current_->sound_end_ms : current_->end_ms;
    if (!waiting_.empty()) return idle_since_ms_;
    return HUGE_VAL;
}

double SpeakerModel::drained_at() const {
    double t = next_start();
    for (const auto& n : waiting_) t += n.length_ms;
    return t;
}

void SpeakerModel::update(double now) {
    if (tone_.active) {
        if (now < tone_.end_ms) return;
        finish_tone();
    }
    for (;;) {
        if (current_) {
            if (current_->sounding && now >= current_->sound_end_ms) {
                current_->sounding = false;
                if (hooks_.output) hooks_.output(0, current_->sound_end_ms);
            }
            if (now < current_->end_ms) break;
            idle_since_ms_ = current_->end_ms;
            current_.reset();
        }
        if (waiting_.empty() || idle_since_ms_ > now) break;
        start_next(idle_since_ms_, now);
    }
}

void SpeakerModel::start_next(double at, double now) {
    music::Note note = waiting_.front();
    std::size_t before = waiting_.size();
    waiting_.pop_front();
    if (before == static_cast<std::size_t>(event_.threshold)) raise_event();
    PlayingNote p;
    p.note = note;
    p.start_ms = at;
    p.sound_end_ms = at + note.sounding_ms;
    p.end_ms = at + note.length_ms;
    p.sounding = now < p.sound_end_ms;
    current_ = p;
    if (hooks_.trace)
        hooks_.trace("note " + trace_number(note.hz) + " " + trace_number(note.sounding_ms), at);
    if (p.sounding && hooks_.output) hooks_.output(note.hz, at);
}

void SpeakerModel::start_tone(double hz, double ms, double now, const std::string& trace_line) {
    update(now);
    if (tone_.active) {
        // a new tone cuts the one sounding short
        tone_.end_ms = now;
        finish_tone();
    }
    tone_.active = true;
    tone_.start_ms = now;
    tone_.end_ms = now + ms;
    if (hooks_.trace) hooks_.trace(trace_line, now);
    if (hooks_.output) hooks_.output(hz, now);
}

void SpeakerModel::finish_tone() {
    double pause = tone_.end_ms - tone_.start_ms;
    double ended = tone_.end_ms;
    tone_ = ToneState{};
    if (current_) {
        current_->start_ms += pause;
        current_->sound_end_ms += pause;
        current_->end_ms += pause;
    } else {
        idle_since_ms_ = std::max(idle_since_ms_, ended);
    }
    if (hooks_.output) hooks_.output(current_ && current_->sounding ? current_->note.hz : 0, ended);
}

void SpeakerModel::attach(int threshold, std::function<void()> handler) {
    event_.threshold = threshold;
    event_.handler = std::move(handler);
}

void SpeakerModel::set_event_state(EventState state) {
    event_.state = state;
    // a disabled event forgets what was raised while suspended
    if (state == EventState::disabled) event_.pending = false;
}

void SpeakerModel::raise_event() {
    if (!event_.handler || event_.state == EventState::disabled) return;
    event_.pending = true;
}

std::function<void()> SpeakerModel::take_event() {
    if (!event_.pending || event_.state != EventState::enabled || !event_.handler) return {};
    event_.pending = false;
    return event_.handler;
}

}  // namespace pc::speaker
