// A small program on the emulated PC that exercises the speaker, one scenario
// per command tail, for the end-to-end tests through the headless harness.
#include <sstream>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace {

std::vector<std::string> split_tokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::istringstream in(text);
    for (std::string t; in >> t;) tokens.push_back(t);
    return tokens;
}

// Waits for the queue to drain: a foreground string with no notes.
void drain() {
    pc::play("MF");
}

// One pass of a tune fed one token per queue-low event, then a marker tone
// when the last note has finished.
void one_pass(const std::string& prefix, const std::string& text) {
    std::vector<std::string> tokens = split_tokens(text);
    size_t position = 0;
    bool done = false;
    auto refill = [&] {
        if (position < tokens.size()) {
            pc::play(prefix);
            pc::play(tokens[position++]);
        } else {
            done = true;
        }
    };
    // as the game does: attached, enabled and at once suspended; a direct
    // refill starts the tune, and the event it raises is remembered
    pc::on_play(1, refill);
    pc::play_event(pc::EventState::enabled);
    pc::play_event(pc::EventState::suspended);
    refill();
    pc::play_event(pc::EventState::enabled);
    while (!done) pc::inkey();
    drain();
    pc::sound(1000, 1);
}

void preempt() {
    pc::play("MBO4L4CDE");
    for (int i = 0; i < 100; ++i) pc::inkey();
    pc::sound(2000, 9.1);
    pc::sound(3000, 1.82);
    drain();
}

void inside() {
    pc::on_play(1, [] { pc::bell(); });
    pc::play_event(pc::EventState::enabled);
    pc::play("MFL4CC");
    pc::sound(2000, 1);
}

void errors() {
    int count = 0;
    pc::set_error_handler([&](int e) {
        if (e != pc::err_illegal_function_call) pc::end_program(100 + e);
        ++count;
    });
    pc::play("MBO2L8");
    pc::play("X");
    pc::play("O9C");
    pc::sound(20, 1);
    pc::sound(40000, 1);
    pc::sound(440, -1);
    pc::on_play(0, [] {});
    pc::on_play(33, [] {});
    pc::play("C");
    drain();
    pc::end_program(count);
}

}  // namespace

int main(int argc, char** argv) {
    return pc::run(argc, argv, "speaker probe", [] {
        const std::string& tail = pc::command_tail();
        if (tail == " tune1") one_pass("MBO1L2", "C D E D C F G D C G C G B F G L4DC");
        if (tail == " tune2")
            one_pass("MBO4L16", "G G G G D D D D C C E E F F G G F F A A B B G G B B G G B B L8C");
        if (tail == " preempt") preempt();
        if (tail == " inside") inside();
        if (tail == " errors") errors();
        if (tail == " prompt") pc::wait_key();  // idles until a key comes
    });
}
