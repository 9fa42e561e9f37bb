// The kept run: a game on the world map that outlives the program, in the
// player's QUILPAP6.SAV (the levels completed, lives, score and the figure's
// place), so that a stray Escape or a closed window does not cost a whole
// run. On with the keep_run setting; never for a cheat-mode run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qp6 {

struct KeptRun {
    std::array<std::int16_t, 13> completion{};  // levels 1..12; 1 completed
    std::int16_t lives = 0;
    std::int16_t score = 0;
    int map_x = 0;  // the figure's cell and facing code on the map
    int map_y = 0;
    int facing = 0;
};

// The file's name: in the current directory (where QUILPAP6.CFG is read),
// or in the folder of the episode being played, whose run is its own.
extern const std::string kept_run_name;
std::string kept_run_file();

// Runs are kept: the keep_run setting is on and cheat mode is off.
bool keeping_runs();

// The file's lines for a run, and the run a file's lines hold (nothing for
// lines that are not a kept run of this game).
std::vector<std::string> kept_run_lines(const KeptRun& run);
// `levels` is the game's number of levels (an episode may have fewer than
// twelve): a run with all of them done, or one past them, is none.
std::optional<KeptRun> parse_kept_run(const std::vector<std::string>& lines, int levels = 12);

// The kept run, if there is a sound one. A file that cannot be read or is
// not a kept run is reported on stderr (once a program run) and ignored.
std::optional<KeptRun> read_kept_run();
// Replaces the file with this run; a failure is reported on stderr (once a
// program run) and play goes on.
void write_kept_run(const KeptRun& run);
// Removes the file, if there is one: no run is kept.
void discard_kept_run();
// Says on stderr that the file held a run that does not fit this game.
void report_foreign_kept_run();

// While a run is kept, a closed window or a signal does not end the
// program at once: the map or the level sees it, keeps the run and ends.
void guard_kept_run_on_close(bool on);
bool kept_run_close_asked();

}  // namespace qp6
