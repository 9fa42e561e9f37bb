// Reading and checking an episode's folder (see episode.h).
#include "common/episode.h"

#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "pc/dos/host_io.h"

namespace common {

namespace {

namespace fs = std::filesystem;

// Folds only the ASCII letters, so matching does not depend on the locale; bytes above 127 have to
// match exactly.
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// The plain file of `dir` named `want` in any letter case (the exact name
// first); empty when there is none.
std::string find_file(const fs::path& dir, const std::string& want) {
    // The error_code overloads keep a filesystem failure from throwing: a folder that cannot be
    // listed gives no match, just like a folder without the file.
    std::error_code ec;
    if (fs::is_regular_file(dir / want, ec)) return want;
    // Entries come in no fixed order, so when two names differ from the wanted one only in case,
    // either may be returned. A caller must use the returned spelling, since the host may tell
    // cases apart.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (same_name(name, want) && it->is_regular_file(ec)) return name;
    }
    return "";
}

// A map or a level is a few hundred bytes, its pictures' names included:
// a file far larger is none, and is not read on.
constexpr size_t most_file_bytes = 1u << 20;

// Lines ended by CR LF or LF; a DOS end-of-file mark (26) ends the text.
// What kept the file from being read, or "".
std::string read_lines(const std::string& path, std::vector<std::string>& lines) {
    std::string text;
    int error = 0;
    const auto read = pc::hostfile::read_bounded(path, most_file_bytes,
                                                 pc::hostfile::Streams::refused, text, error);
    if (read != pc::hostfile::ReadResult::ok)
        return pc::hostfile::read_problem(read, error, most_file_bytes);
    // Cut before the split, so rows or names after the mark do not count as lines.
    const size_t mark = text.find('\x1a');
    if (mark != std::string::npos) text.resize(mark);
    lines.clear();
    size_t at = 0;
    // A line end closes a line and does not open another: "A", CR LF, "B", LF gives two lines,
    // while an empty line in the middle is kept. The last line needs no line end.
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return "";
}

std::string byte_text(unsigned char c) {
    std::string s = "byte " + std::to_string(c);
    // Only visible ASCII is shown as itself: 65 gives byte 65 ("A"), but a blank gives just byte
    // 32, as do control codes and bytes above 126 with their own numbers.
    if (c >= 33 && c < 127) s += std::string(" (\"") + static_cast<char>(c) + "\")";
    return s;
}

std::string at_line(const std::string& label, size_t line) {
    return label + ":" + std::to_string(line) + ": ";
}

// The user-art names of a level's lines after its rows, read as the game
// reads them: list items, several to a line when commas part them, a quoted
// item to its closing quote; at most ten, an empty item still a slot. Each
// comes with its line number.
std::vector<std::pair<std::string, size_t>> picture_names(const std::vector<std::string>& lines) {
    std::vector<std::pair<std::string, size_t>> names;
    // Index 9 is the tenth line, the first one after the rows.
    for (size_t i = 9; i < lines.size() && names.size() < 10; ++i) {
        const std::string& line = lines[i];
        size_t at = 0;
        // The test comes at the end so that an empty line still yields one empty item and uses up
        // a slot.
        do {
            while (at < line.size() && line[at] == ' ') ++at;
            std::string item;
            if (at < line.size() && line[at] == '"') {
                // Commas between the quotes belong to the name. Without a closing quote the item
                // is the rest of the line.
                const size_t close = line.find('"', at + 1);
                item = line.substr(at + 1,
                                   close == std::string::npos ? std::string::npos : close - at - 1);
                // Text between the closing quote and the next comma is skipped. With no such comma
                // this is npos, which ends the line.
                at = close == std::string::npos ? line.size() : line.find(',', close);
            } else {
                const size_t comma = line.find(',', at);
                item = line.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                while (!item.empty() && item.back() == ' ') item.pop_back();
                at = comma;
            }
            names.emplace_back(item, i + 1);
            // Steps over the comma. Since the loop also accepts a position equal to the line's
            // length, "A," gives "A" and then an empty item; an unclosed quote ends one past the
            // length and adds nothing.
            if (at != std::string::npos) ++at;
        } while (at != std::string::npos && at <= line.size() && names.size() < 10);
    }
    return names;
}

// A picture name that stays in the folder: no directory, no drive, not "."
// or "..".
bool plain_name(const std::string& name) {
    // An empty name passes here; read_level skips empty slots before it asks. The colon rules out
    // drive prefixes such as "C:".
    return name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

// Needs e.folder and the level's entry in e.level_files set beforehand. The grid is filled row by
// row, so after a failure it may hold only the rows before the bad one.
bool read_level(const Episode& e, int n, Grid& grid, std::string& problem) {
    const std::string& label = e.level_files[static_cast<size_t>(n)];
    std::vector<std::string> lines;
    if (const std::string why = read_lines(e.level_files[static_cast<size_t>(n)], lines);
        !why.empty()) {
        problem = label + ": " + why;
        return false;
    }
    // More than nine lines are fine, since the rest hold picture names.
    if (lines.size() < 9) {
        problem =
            label + ": holds " + std::to_string(lines.size()) + " lines; a level has nine rows";
        return false;
    }
    for (size_t i = 0; i < 9; ++i) {
        const std::string& row = lines[i];
        // Exact, unlike the map's rows: a short level row is refused and not filled with blanks.
        if (row.size() != 20) {
            problem = at_line(label, i + 1) + "a row has 20 cells, this one has " +
                      std::to_string(row.size());
            return false;
        }
        for (size_t x = 0; x < 20; ++x) {
            // Made unsigned so that codes above 127 do not turn negative in the test and in the
            // message.
            const auto c = static_cast<unsigned char>(row[x]);
            if (!level_file_code(c)) {
                problem = at_line(label, i + 1) + "column " + std::to_string(x + 1) + ": " +
                          byte_text(c) + " is not a tile code";
                return false;
            }
        }
        grid.set_row(static_cast<int>(i + 1), row);
    }
    for (const auto& [name, line] : picture_names(lines)) {
        if (name.empty()) continue;
        if (!plain_name(name)) {
            problem = at_line(label, line) + "the picture \"" + name +
                      "\" lies outside the episode's folder; name a picture beside the level";
            return false;
        }
        // The picture only has to exist as a plain file, in any letter case; its contents are not
        // read here.
        if (find_file(e.folder, name).empty()) {
            problem = at_line(label, line) + "the picture " + name + " is not in the folder";
            return false;
        }
    }
    return true;
}

// Fills the map, the start and the level count, on which read_episode bases its search for level
// files. After a failure these fields may be partly set.
bool read_map(Episode& e, std::string& problem) {
    const std::string& label = e.map_file;
    std::vector<std::string> lines;
    if (const std::string why = read_lines(e.map_file, lines); !why.empty()) {
        problem = label + ": " + why;
        return false;
    }
    while (lines.size() > 9 && lines.back().empty()) lines.pop_back();
    // Empty lines after the ninth have been dropped by now, but an empty line among the first nine
    // counts as a row of blanks.
    if (lines.size() != 9) {
        problem = label + ": holds " + std::to_string(lines.size()) + " rows; a map has nine";
        return false;
    }
    int starts = 0;
    std::map<char, int> entrances;
    for (size_t i = 0; i < 9; ++i) {
        // A row that a text editor cut short ends in blanks.
        std::string row = lines[i];
        // Has to come before the resize, which would otherwise cut a longer row to 20 cells
        // without a message.
        if (row.size() > 20) {
            problem = at_line(label, i + 1) + "a row has at most 20 cells, this one has " +
                      std::to_string(row.size());
            return false;
        }
        row.resize(20, ' ');
        for (size_t x = 0; x < 20; ++x) {
            const char c = row[x];
            const bool entrance = c >= 'A' && c <= 'L';
            if (!entrance && std::string("-=0! ").find(c) == std::string::npos) {
                problem = at_line(label, i + 1) + "column " + std::to_string(x + 1) + ": " +
                          byte_text(static_cast<unsigned char>(c)) +
                          " is not a map character (\"-\", \"A\" to \"L\", \"=\", \"0\", \"!\" "
                          "or blank)";
                return false;
            }
            if (entrance) ++entrances[c];
            // Each "!" overwrites the position; the count check after the scan makes sure that the
            // position kept is the only one.
            if (c == '!') {
                ++starts;
                e.start_x = static_cast<int>(x + 1);
                e.start_y = static_cast<int>(i + 1);
            }
        }
        e.map.set_row(static_cast<int>(i + 1), row);
    }
    if (starts != 1) {
        problem =
            label + (starts == 0 ? ": no start \"!\"; a map has one"
                                 : ": " + std::to_string(starts) + " starts \"!\"; a map has one");
        return false;
    }
    // Also guards the rbegin below, which needs at least one entry.
    if (entrances.empty()) {
        problem = label + ": no entrance (the letters A to L)";
        return false;
    }
    // The map is sorted by letter, so its last key is the highest entrance. With A, B and D this
    // gives 4, and the loop below then reports C as missing.
    e.levels = entrances.rbegin()->first - 'A' + 1;
    for (int n = 1; n <= e.levels; ++n) {
        const char letter = entrance_letter(n);
        const int count = entrances.count(letter) ? entrances[letter] : 0;
        if (count == 0) {
            problem = label + ": no entrance " + std::string(1, letter) + " though the map has " +
                      std::string(1, entrance_letter(e.levels)) +
                      "; entrances run from A without a gap";
            return false;
        }
        if (count > 1) {
            problem = label + ": entrance " + std::string(1, letter) + " is there " +
                      std::to_string(count) + " times; each level has one entrance";
            return false;
        }
    }
    return true;
}

// Left, right, above, below: step_off takes the first path cell in this order, so changing it
// changes where the figure is taken to stand after a level.
constexpr int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
using Cell = std::pair<int, int>;

// Reading beyond the edge gives no_tile, so callers can look at all four neighbours of a border
// cell without checking the range themselves.
TileCode map_at(const Grid& map, int x, int y) {
    if (x < 1 || x > 20 || y < 1 || y > 9) return no_tile;
    return map.at(x, y);
}

// After a level: the first path cell left, right, above or below, or the
// entrance itself when there is none.
Cell step_off(const Grid& map, Cell at) {
    for (int d = 0; d < 4; ++d)
        if (map_at(map, at.first + dx[d], at.second + dy[d]) == '-')
            return {at.first + dx[d], at.second + dy[d]};
    return at;
}

// The entrances the figure can walk onto from `from` over path cells.
std::set<char> reachable(const Grid& map, Cell from) {
    // A breadth-first walk. An entrance is noted but not queued, so the walk does not pass through
    // it: an entrance that lies only behind another one is not found. The starting cell is not
    // tested, as it may be an entrance itself.
    std::set<char> found;
    std::set<Cell> seen{from};
    std::deque<Cell> queue{from};
    while (!queue.empty()) {
        const Cell c = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4; ++d) {
            const Cell n{c.first + dx[d], c.second + dy[d]};
            const TileCode t = map_at(map, n.first, n.second);
            if (t >= 'A' && t <= 'L') found.insert(static_cast<char>(t));
            // A cell is marked as seen when it is queued, so it enters the queue once and loops in
            // the path come to an end.
            if (t == '-' && seen.insert(n).second) queue.push_back(n);
        }
    }
    return found;
}

std::string cell_text(Cell c) {
    return "(" + std::to_string(c.first) + ", " + std::to_string(c.second) + ")";
}

}  // namespace

// Drops slashes at the end of the folder, so "EP" and "EP/" both give "EP/MAP.TXT".
std::string episode_file_label(const Episode& episode, const std::string& name) {
    std::string folder = episode.folder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + "/" + name;
}

// Checks run from the folder to the map, then to the presence of the level files, then to their
// contents, because the map decides how many levels there must be. The first problem ends the
// reading.
bool read_episode(const std::string& folder, Episode& e, std::string& problem) {
    // Clears what an earlier episode left behind. The folder argument must not refer to a string
    // inside e, as this would empty it before it is copied.
    e = Episode{};
    e.folder = folder;
    std::error_code ec;
    if (folder.empty() || !fs::exists(folder, ec)) {
        problem = (folder.empty() ? std::string("\"\"") : folder) + ": no such folder";
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        problem = folder + ": not a folder";
        return false;
    }
    // The game opens the files through its DOS names, which cannot hold these.
    for (unsigned char c : folder) {
        if (c < 32 || std::string("\"*?<>|").find(static_cast<char>(c)) != std::string::npos) {
            problem = folder + ": the game cannot open a folder whose path holds " + byte_text(c);
            return false;
        }
    }
    const std::string map_name = find_file(folder, episode_map_name);
    if (map_name.empty()) {
        problem = episode_file_label(e, episode_map_name) + ": not found";
        return false;
    }
    e.map_file = episode_file_label(e, map_name);
    if (!read_map(e, problem)) return false;

    // Runs to the highest possible level and not just to e.levels, so that surplus files are
    // noticed: with entrances A to C, a 4.LEV is refused.
    for (int n = 1; n <= episode_max_levels; ++n) {
        const std::string want = std::to_string(n) + ".LEV";
        const std::string found = find_file(folder, want);
        if (n <= e.levels && found.empty()) {
            problem = episode_file_label(e, want) + ": not found (the map's entrance " +
                      std::string(1, entrance_letter(n)) + " leads to it)";
            return false;
        }
        if (n > e.levels && !found.empty()) {
            problem = episode_file_label(e, found) + ": the map has no entrance " +
                      std::string(1, entrance_letter(n)) + " for it";
            return false;
        }
        if (n <= e.levels) e.level_files[static_cast<size_t>(n)] = episode_file_label(e, found);
    }
    // Contents are read only once the set of files is complete, so a missing 3.LEV is reported
    // before a bad row in 1.LEV.
    for (int n = 1; n <= e.levels; ++n)
        if (!read_level(e, n, e.level_grids[static_cast<size_t>(n)], problem)) return false;
    return true;
}

// Expects an episode that read_episode accepted: the start must lie on the map, and the entrances
// must run from A without a gap, since the bit sets below use the letter as the bit number.
std::vector<std::string> map_route_problems(const Episode& e) {
    const std::string& label = e.map_file;
    Grid map = e.map;
    // The start becomes plain path in this copy, so the figure can cross it again or step off onto
    // it; e.map keeps its "!".
    map.at(e.start_x, e.start_y) = '-';
    std::map<char, Cell> doors;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x)
            if (map.at(x, y) >= 'A' && map.at(x, y) <= 'L')
                doors[static_cast<char>(map.at(x, y))] = {x, y};

    std::vector<std::string> problems;
    // With no level done yet, each entrance out of reach gets its own line. The sets below are
    // tried only when there is none.
    const std::set<char> open = reachable(map, {e.start_x, e.start_y});
    for (const auto& [letter, cell] : doors)
        if (!open.count(letter))
            problems.push_back(label + ": entrance " + std::string(1, letter) + " at " +
                               cell_text(cell) + " cannot be reached from the start");
    if (!problems.empty()) return problems;

    // Every set of completed levels, from where the figure then stands: the
    // step-off cell of each level done (any of them may be the last).
    const unsigned all = 1u << doors.size();
    // Bit 0 stands for A, bit 1 for B and so on. With three entrances this runs from 1 to 7, and 5
    // means that A and C are done. Twelve entrances make 4095 sets.
    for (unsigned done = 1; done < all; ++done) {
        Grid now = map;
        for (const auto& [letter, cell] : doors)
            if (done & (1u << (letter - 'A'))) now.at(cell.first, cell.second) = '=';
        // Each level in the set is tried as the one finished last, since that decides which cell
        // the figure goes on from.
        for (const auto& [last, last_cell] : doors) {
            if (!(done & (1u << (last - 'A')))) continue;
            const Cell from = step_off(now, last_cell);
            const std::set<char> left = reachable(now, from);
            for (const auto& [letter, cell] : doors) {
                // Completed entrances need not be reached again; only those still open count.
                if ((done & (1u << (letter - 'A'))) || left.count(letter)) continue;
                // A single letter has length 1, while two or more, such as "A, C", are longer; the
                // message picks "is" or "are" by that.
                std::string done_text;
                for (const auto& [d, c] : doors)
                    if (done & (1u << (d - 'A')))
                        done_text += (done_text.empty() ? "" : ", ") + std::string(1, d);
                problems.push_back(
                    label + ": entrance " + std::string(1, letter) + " is cut off once " +
                    done_text + " " + (done_text.size() > 1 ? "are" : "is") +
                    " done and the figure steps off " + std::string(1, last) + " at " +
                    cell_text(from) + "; a completed entrance blocks the way");
                // Stops at the first set that fails, so this stage adds at most one line.
                return problems;
            }
        }
    }
    return problems;
}

}  // namespace common
