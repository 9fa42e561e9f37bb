// Fixture files for end-to-end runs of the game: a sprite file whose every
// picture is one solid colour (so a snapshot pixel names the sprite drawn),
// a level file, a map file and the configuration.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "tests/support/harness_run.h"

namespace qp6test {

// The colour of fixture sprite n, as the game's bank builds it: lines 1..36
// are solid 100 + n; 37..41 are the bank's own solid colours; 42 and 43 are
// lines 25 and 26 again.
int sprite_colour(int sprite);

// Plain rows 1..9 of a level or the map (row 0 unused), 20 characters each.
using PlainRows = std::array<std::string, 10>;

// A level whose start "m" at (1, 8) stands beside an open exit at (2, 8), on
// a floor of bricks: Right completes it, R gives it up.
PlainRows exit_beside_start_level();

// Text of a file as a DOS program writes it: each line ended by CR LF.
std::string dos_lines(const std::vector<std::string>& lines);

std::string sprites_file();
std::string levels_file(const std::array<PlainRows, 13>& levels);  // levels 1..12
std::string map_file(const PlainRows& rows);
// Nine plain rows and up to ten user-art names.
std::string user_level_file(const PlainRows& rows, const std::vector<std::string>& art = {});
// A picture file of one solid colour.
std::string picture_file(int colour);

// The files of a complete game directory: sprites.qp6, levels.qp6 (every
// level the exit-beside-start level), MAP.QP6 from map_rows and
// QUILPAP6.CFG with the two settings.
std::map<std::string, std::string> game_files(const PlainRows& map_rows, int sound_effects = 2,
                                              int music = 0);
// The same with levels 1..12 of their own.
std::map<std::string, std::string> game_files(const PlainRows& map_rows,
                                              const std::array<PlainRows, 13>& levels,
                                              int sound_effects = 2, int music = 0);
// Every level the exit-beside-start level.
std::array<PlainRows, 13> exit_beside_start_levels();

// One harness script, a line at a time. Every key is followed by a pause, so
// each screen has read it before the next one comes.
class Script {
  public:
    Script& key(const std::string& name);  // a key by its script word ("Up", "Esc", "q")
    Script& keys(const std::vector<std::string>& names);
    Script& type(const std::string& text);  // the characters, then Enter
    Script& snap(const std::string& name);
    Script& wait(int ms);
    Script& close();  // the window closed (or a signal), as the user would
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// Runs the game headless in a scratch directory holding files.
HarnessResult run_game(const Script& script, const std::map<std::string, std::string>& files,
                       const std::vector<std::string>& args = {});

// The palette index at pixel (x, y) of a 320x200 index snapshot.
int pixel(const std::vector<unsigned char>& idx, int x, int y);
// The colour in the middle of map or level cell (x, y).
int cell_colour(const std::vector<unsigned char>& idx, int x, int y);

}  // namespace qp6test
