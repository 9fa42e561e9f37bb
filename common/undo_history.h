// The editors' undo and redo: a bounded history of steps, each the document
// as it was before one user action and as that action left it. Both editors
// keep whole copies (a level grid or a 16 x 20 picture is small), so undoing
// any kind of action is one assignment, and what changed is found by
// comparing the two.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

namespace common {

// How an action showed its change on the screen, so that undoing it shows
// the change back the same way.
enum class StepRedraw { changed_cells, whole_screen };

template <typename Document>
class UndoHistory {
  public:
    // Deep enough for a long session; the oldest step goes first.
    static constexpr std::size_t depth = 100;

    struct Step {
        Document before;
        Document after;
        StepRedraw redraw = StepRedraw::changed_cells;
    };

    // A new, loaded or imported document: nothing to undo or redo.
    void clear() {
        done_.clear();
        undone_.clear();
        open_.reset();
    }

    // One finished action. An action that changed nothing is no step.
    void record(const Document& before, const Document& after, StepRedraw redraw) {
        close_open_step();
        if (before == after) return;
        push({before, after, redraw});
    }

    // An action made of many readings (a drag of the left button): begun
    // once, then ended when the button comes up. Any other action ends it
    // first.
    void begin_open_step(const Document& before) {
        if (!open_) open_ = Step{before, before, StepRedraw::changed_cells};
    }
    bool open_step() const { return open_.has_value(); }
    void update_open_step(const Document& now) {
        if (open_) open_->after = now;
    }
    void close_open_step() {
        if (!open_) return;
        Step step = *open_;
        open_.reset();
        if (!(step.before == step.after)) push(step);
    }

    // The step to take back (its `before` is the document to restore), or
    // nothing when there is none; it moves to the redo side.
    std::optional<Step> undo() {
        close_open_step();
        if (done_.empty()) return std::nullopt;
        Step step = done_.back();
        done_.pop_back();
        undone_.push_back(step);
        return step;
    }
    // The step to do again (its `after` is the document to restore).
    std::optional<Step> redo() {
        close_open_step();
        if (undone_.empty()) return std::nullopt;
        Step step = undone_.back();
        undone_.pop_back();
        done_.push_back(step);
        return step;
    }

  private:
    void push(const Step& step) {
        done_.push_back(step);
        if (done_.size() > depth) done_.pop_front();
        undone_.clear();  // a new action ends what could be redone
    }

    std::deque<Step> done_;
    std::deque<Step> undone_;
    std::optional<Step> open_;
};

}  // namespace common
