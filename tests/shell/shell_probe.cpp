// A test program built from the game's own objects (all but its main): it
// runs the shell operations named on its command line one after another, so
// that the error screens, the music and the endings can be driven directly
// through the headless harness.
//
// Commands (words of the command tail):
//   entry            program entry (handler, music event, delay, tunes)
//   err N            raise run-time error N; prints "continued N" if it returns
//   read             read a number from file 1 (unopened: error 52)
//   ctx N / ulf N / nul N    error context, user-level flag, no-user-levels flag
//   music N / effects N      the two settings
//   tune N / refill / enable / suspend / disable
//   S map|level / M map|level   the two keys
//   key              wait for one key (lets the clock and the music run)
//   config           read QUILPAP6.CFG
//   setup            run the setup program and read the file again
//   lives N          set the lives
//   show             print "effects=E music=M" on stdout
//   lose N / win     set score N and show an ending, then the restart loop
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "game/session/game_state.h"
#include "game/session/music.h"
#include "game/session/restart.h"
#include "game/shell/shell.h"
#include "pc/pc.h"

namespace {

void report(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

qp6::Screen screen_word(const std::string& w) {
    return w == "map" ? qp6::Screen::world_map : qp6::Screen::level;
}

void probe() {
    std::istringstream in(pc::command_tail());
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        auto next_int = [&] { return i + 1 < words.size() ? std::stoi(words[++i]) : 0; };
        auto next_word = [&] { return i + 1 < words.size() ? words[++i] : std::string(); };
        if (w == "entry") {
            qp6::program_entry();
        } else if (w == "err") {
            const int n = next_int();
            pc::raise_error(n);
            report("continued " + std::to_string(n));
        } else if (w == "setup") {
            qp6::run_setup();
        } else if (w == "config") {
            qp6::read_configuration();
        } else if (w == "lives") {
            qp6::game.lives = static_cast<std::int16_t>(next_int());
        } else if (w == "read") {
            double value = 0;
            pc::read_file_number(1, value);
            report("read done");
        } else if (w == "ctx") {
            qp6::game.error_context = static_cast<std::int16_t>(next_int());
        } else if (w == "ulf") {
            qp6::game.user_level_flag = static_cast<std::int16_t>(next_int());
        } else if (w == "nul") {
            qp6::game.no_user_levels = static_cast<std::int16_t>(next_int());
        } else if (w == "music") {
            qp6::game.music = static_cast<std::int16_t>(next_int());
        } else if (w == "effects") {
            qp6::game.sound_effects = static_cast<std::int16_t>(next_int());
        } else if (w == "tune") {
            qp6::select_tune(next_int());
        } else if (w == "refill") {
            qp6::refill();
        } else if (w == "enable") {
            qp6::music_enable();
        } else if (w == "suspend") {
            qp6::music_suspend();
        } else if (w == "disable") {
            qp6::music_disable();
        } else if (w == "S") {
            qp6::toggle_sound_key(screen_word(next_word()));
        } else if (w == "M") {
            qp6::toggle_music_key(screen_word(next_word()));
        } else if (w == "key") {
            pc::wait_key();
        } else if (w == "pal") {  // pal INDEX R G B: a DAC entry, as the game sets one
            const int index = next_int(), r = next_int(), g = next_int(), b = next_int();
            pc::out_port(0x3C8, index);
            for (int v : {r, g, b}) pc::out_port(0x3C9, v);
        } else if (w == "show") {
            report("effects=" + std::to_string(qp6::game.sound_effects) +
                   " music=" + std::to_string(qp6::game.music));
        } else if (w == "lose" || w == "win") {
            if (w == "lose") qp6::game.score = static_cast<std::int16_t>(next_int());
            try {
                qp6::show_ending(w == "lose");
            } catch (const qp6::RestartEntry&) {
                report("restart entry");
            }
            qp6::restart_loop();
        } else {
            report("unknown command " + w);
        }
    }
    report("probe done");
}

}  // namespace

int main(int argc, char** argv) {
    return pc::run(argc, argv, "QUILPAP6", probe);
}
