// QUILPAP6.SAV: the kept run's text file, its reading and writing through
// the PC's files (whose failures stay off the game's screens), and the
// close guard that lets the map or a level keep the run before the end.
#include "game/session/kept_run.h"

#include <cstdio>
#include <cstdlib>

#include "game/session/game_state.h"
#include "pc/pc.h"

namespace qp6 {

const std::string kept_run_name = "QUILPAP6.SAV";

std::string kept_run_file() {
    return game.run_file(kept_run_name);
}

namespace {

constexpr int levels_kept = 12;
const std::string signature = "QUILPAP6 RUN 1";
constexpr int kept_file_number = 1;
constexpr int error_context_kept_run = 3;

struct KeptRunState {
    // A file that could not be used, and a run that could not be kept, are
    // each told once a program run: the next map entry would say it again.
    bool reading_told = false;
    bool keeping_told = false;
    bool guarded = false;  // closes wait for the map or the level
};
KeptRunState kept;

void report(bool& told, const std::string& what) {
    if (told) return;
    told = true;
    std::fprintf(stderr, "quilpap6: %s: %s\n", kept_run_file().c_str(), what.c_str());
}

// Runs one file operation with its failures noted instead of shown; gives
// the error number, 0 when it went well.
template <typename Operation>
int quietly(Operation operation) {
    const std::int16_t context = game.error_context;
    game.error_context = error_context_kept_run;
    game.kept_run_error = 0;
    operation();
    game.error_context = context;
    return game.kept_run_error;
}

// "KEY value": the value when the line is that key and one blank.
std::optional<std::string> value_of(const std::string& line, const std::string& key) {
    if (line.size() <= key.size() + 1 || line.compare(0, key.size(), key) != 0 ||
        line[key.size()] != ' ')
        return std::nullopt;
    return line.substr(key.size() + 1);
}

// A whole number of plain digits within lo..hi.
bool whole_number(const std::string& text, long lo, long hi, long& out) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::strtol(text.c_str(), nullptr, 10);
    return out >= lo && out <= hi;
}

// Blank-separated whole numbers, exactly as many as `out` holds.
bool numbers(const std::string& text, const std::array<std::pair<long, long>, 3>& ranges,
             std::array<long, 3>& out) {
    size_t from = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t blank = text.find(' ', from);
        const bool last = i + 1 == out.size();
        if (last != (blank == std::string::npos)) return false;
        const std::string word = text.substr(from, last ? std::string::npos : blank - from);
        if (!whole_number(word, ranges[i].first, ranges[i].second, out[i])) return false;
        from = blank + 1;
    }
    return true;
}

}  // namespace

bool keeping_runs() {
    return pc::flag_setting("keep_run") && game.cheat_mode == 0;
}

std::vector<std::string> kept_run_lines(const KeptRun& run) {
    std::string levels;
    for (int n = 1; n <= levels_kept; ++n)
        levels += run.completion[static_cast<size_t>(n)] == 1 ? '1' : '0';
    return {
        signature,
        "LEVELS " + levels,
        "LIVES " + std::to_string(run.lives),
        "SCORE " + std::to_string(run.score),
        "PLACE " + std::to_string(run.map_x) + " " + std::to_string(run.map_y) + " " +
            std::to_string(run.facing),
    };
}

std::optional<KeptRun> parse_kept_run(const std::vector<std::string>& given, int levels_played) {
    // Blank lines at the end are what an editor may leave; nothing else is.
    std::vector<std::string> lines = given;
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.size() != 5 || lines[0] != signature) return std::nullopt;

    KeptRun run;
    const auto levels = value_of(lines[1], "LEVELS");
    if (!levels || levels->size() != levels_kept) return std::nullopt;
    int done = 0;
    for (int n = 1; n <= levels_kept; ++n) {
        const char c = (*levels)[static_cast<size_t>(n - 1)];
        if (c != '0' && c != '1') return std::nullopt;
        run.completion[static_cast<size_t>(n)] = c == '1' ? 1 : 0;
        if (c == '1' && n > levels_played) return std::nullopt;
        done += c == '1';
    }
    // A finished game, or one without lives, has had its ending.
    if (done == levels_played) return std::nullopt;

    long lives = 0, score = 0;
    const auto lives_text = value_of(lines[2], "LIVES");
    const auto score_text = value_of(lines[3], "SCORE");
    if (!lives_text || !whole_number(*lives_text, 1, 32767, lives)) return std::nullopt;
    if (!score_text || !whole_number(*score_text, 0, 32767, score)) return std::nullopt;
    run.lives = static_cast<std::int16_t>(lives);
    run.score = static_cast<std::int16_t>(score);

    std::array<long, 3> place{};
    const auto place_text = value_of(lines[4], "PLACE");
    if (!place_text || !numbers(*place_text, {{{1, 20}, {1, 9}, {1, 4}}}, place))
        return std::nullopt;
    run.map_x = static_cast<int>(place[0]);
    run.map_y = static_cast<int>(place[1]);
    run.facing = static_cast<int>(place[2]);
    return run;
}

std::optional<KeptRun> read_kept_run() {
    // No file is the usual case and no failure.
    if (pc::matching_files(kept_run_file()).empty()) return std::nullopt;
    std::vector<std::string> lines;
    const int error = quietly([&] {
        if (!pc::open(kept_file_number, kept_run_file(), pc::OpenMode::input)) return;
        // Past the signature and five lines it is no kept run whatever follows.
        for (std::string line; lines.size() <= 8 && !pc::eof(kept_file_number);) {
            if (!pc::read_file_line(kept_file_number, line)) break;
            lines.push_back(line);
        }
        pc::close(kept_file_number);
    });
    if (error != 0) {
        report(kept.reading_told,
               "could not be read (error " + std::to_string(error) + "); it is ignored");
        return std::nullopt;
    }
    std::optional<KeptRun> run = parse_kept_run(lines, game.built_in_levels);
    if (!run) report(kept.reading_told, "is not a kept run of this game; it is ignored");
    return run;
}

void report_foreign_kept_run() {
    report(kept.reading_told, "holds a run of another map; it is ignored");
}

void write_kept_run(const KeptRun& run) {
    const int error = quietly([&] { pc::write_file_atomic(kept_run_file(), kept_run_lines(run)); });
    if (error != 0)
        report(kept.keeping_told,
               "the run could not be kept (error " + std::to_string(error) + ")");
}

void discard_kept_run() {
    if (pc::matching_files(kept_run_file()).empty()) return;
    const int error = quietly([&] { pc::kill_file(kept_run_file()); });
    if (error != 0)
        report(kept.keeping_told, "could not be removed (error " + std::to_string(error) + ")");
}

void guard_kept_run_on_close(bool on) {
    kept.guarded = on;
    if (on)
        pc::set_close_guard([] { return true; });
    else
        pc::set_close_guard({});
}

bool kept_run_close_asked() {
    return kept.guarded && pc::close_requested();
}

}  // namespace qp6
