// Fixture files for end-to-end runs of the game.
#include "tests/map/game_fixture.h"

#include "common/level_file.h"
#include "common/scramble.h"

namespace qp6test {

namespace {

// Each character holds the palette index plus one, so colour 101 is stored as character 102. The
// 320 characters are one per pixel of a 16 by 20 cell.
std::string solid_picture_line(int colour) {
    return std::string(320, static_cast<char>(colour + 1));
}

}  // namespace

int sprite_colour(int sprite) {
    // Tests compare these numbers with snapshot pixels, so the default branch must stay in step
    // with sprites_file(), which writes line n in colour 100 + n.
    switch (sprite) {
        case 37:
            return 29;
        case 38:
            return 20;
        case 39:
            return 9;
        case 40:
            return 10;
        case 41:
            return 0;
        case 42:
            return 100 + 25;
        case 43:
            return 100 + 26;
        default:
            return 100 + sprite;
    }
}

PlainRows exit_beside_start_level() {
    PlainRows rows;
    // Rows count from 1 but characters in a row from 0, so cell (x, y) is rows[y][x - 1]. Row 0
    // stays an empty string.
    for (int y = 1; y <= 9; ++y) rows[static_cast<size_t>(y)] = std::string(20, ' ');
    rows[8] = "me                  ";
    rows[9] = std::string(20, '#');
    return rows;
}

std::string dos_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string sprites_file() {
    std::vector<std::string> lines;
    for (int n = 1; n <= 36; ++n) lines.push_back(solid_picture_line(100 + n));
    return dos_lines(lines);
}

std::string levels_file(const std::array<PlainRows, 13>& levels) {
    std::vector<std::string> lines;
    for (size_t n = 1; n <= 12; ++n) {
        // Each level is scrambled by itself and adds nine lines with no separator, 108 in all.
        // Element 0 of the levels is never read.
        const auto stored = common::scramble(levels[n]);
        for (size_t y = 1; y <= 9; ++y) lines.push_back(stored[y]);
    }
    return dos_lines(lines);
}

std::string map_file(const PlainRows& rows) {
    const auto stored = common::scramble(rows);
    // Starting at begin() + 1 drops the unused row 0, so the file's first line is row 1.
    return dos_lines(std::vector<std::string>(stored.begin() + 1, stored.end()));
}

std::string user_level_file(const PlainRows& rows, const std::vector<std::string>& art) {
    std::array<std::string, 10> names;
    // Names past the tenth are dropped, and slots without a name stay empty.
    for (size_t i = 0; i < art.size() && i < names.size(); ++i) names[i] = art[i];
    return dos_lines(common::user_level_lines(rows, names));
}

std::string picture_file(int colour) {
    return dos_lines({"\"" + solid_picture_line(colour) + "\""});
}

std::array<PlainRows, 13> exit_beside_start_levels() {
    std::array<PlainRows, 13> levels;
    for (size_t n = 1; n <= 12; ++n) levels[n] = exit_beside_start_level();
    return levels;
}

std::map<std::string, std::string> game_files(const PlainRows& map_rows,
                                              const std::array<PlainRows, 13>& levels,
                                              int sound_effects, int music) {
    // The configuration holds one number a line, sound effects before music; the defaults give "2"
    // and then "0".
    return {
        {"sprites.qp6", sprites_file()},
        {"levels.qp6", levels_file(levels)},
        {"MAP.QP6", map_file(map_rows)},
        {"QUILPAP6.CFG", dos_lines({std::to_string(sound_effects), std::to_string(music)})},
    };
}

std::map<std::string, std::string> game_files(const PlainRows& map_rows, int sound_effects,
                                              int music) {
    return game_files(map_rows, exit_beside_start_levels(), sound_effects, music);
}

// Long enough for a map pass, a level's step and its set-up to take a key.
constexpr int key_pause_ms = 400;
constexpr int title_ms = 1500;

Script& Script::key(const std::string& name) {
    // One call adds two script lines: key("P") appends "key P" and "wait 400".
    text_ += "key " + name + "\n";
    return wait(key_pause_ms);
}

Script& Script::keys(const std::vector<std::string>& names) {
    for (const std::string& name : names) key(name);
    return *this;
}

Script& Script::type(const std::string& text) {
    // A blank is sent by its key name, since each character becomes the name in a "key" line.
    // Every character costs a full pause, so type("mylevel") with its Enter takes eight pauses,
    // 3200 ms.
    for (char c : text) key(c == ' ' ? std::string("Space") : std::string(1, c));
    return key("Enter");
}

Script& Script::snap(const std::string& name) {
    // No pause is added here; the picture is settled only because the key or wait before it has
    // already paused.
    text_ += "snap " + name + "\n";
    return *this;
}

Script& Script::wait(int ms) {
    text_ += "wait " + std::to_string(ms) + "\n";
    return *this;
}

Script& Script::close() {
    text_ += "close\n";
    return wait(key_pause_ms);
}

HarnessResult run_game(const Script& script, const std::map<std::string, std::string>& files,
                       const std::vector<std::string>& args) {
    HarnessRun run;
    run.program = program_path("quilpap6");
    run.args = args;
    // The title fades in and out before anything reads a key; a snapshot
    // must not be taken during it.
    run.script = "wait " + std::to_string(title_ms) + "\n" + script.text();
    run.files = files;
    run.env["QP6_NO_MOUSE"] = "1";
    // A short step delay keeps the title's fade and the levels' steps brief;
    // every key still waits for the screen that reads it.
    run.env["QP6_STEP_DELAY"] = "10";
    run.idle_limit_s = 3;
    return run_headless(run);
}

int pixel(const std::vector<unsigned char>& idx, int x, int y) {
    // Only the combined index is checked, so x must lie in 0 to 319. An empty or short snapshot
    // gives -1, which equals no palette index, so a colour comparison fails instead of reading
    // past the end.
    const size_t at = static_cast<size_t>(y * 320 + x);
    return at < idx.size() ? idx[at] : -1;
}

int cell_colour(const std::vector<unsigned char>& idx, int x, int y) {
    // Cells count from 1 and are 16 by 20 pixels. Cell (8, 4) starts at (112, 60), so its middle
    // is pixel (120, 70).
    return pixel(idx, 16 * (x - 1) + 8, 20 * (y - 1) + 10);
}

}  // namespace qp6test
