// Parsing the art source. The format is described at the top of
// data/art/sprites.txt; the parser enforces it strictly so that a slip in
// the art shows as a message, not as a wrong picture.
#include "tools/qp6/art_source.h"

#include <map>
#include <sstream>
#include <vector>

#include "common/picture.h"
#include "tools/qp6/tool_files.h"

namespace qp6tool {

namespace {

// Turns the text of an art source into pictures in two passes. The first keeps the meaningful
// lines together with their numbers in the file, so that messages point to the right place once
// comments and blank lines are gone. The second walks the kept lines with one index: a palette
// line adds a symbol to a map, and a sprite line takes the twenty kept lines after it as rows and
// looks their symbols up. A symbol must therefore be defined above the first row that uses it. The
// first fault ends the parse with a ToolError.
struct SourceLine {
    int number;
    std::string text;
};

// Splits at runs of white space of any length, so text of nothing but white space gives an empty
// list.
std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Takes one to four digits and no sign, so the value is at most 9999 and cannot overflow. "007"
// gives 7; "-1" and "12345" are refused, and out is then left as it was.
bool parse_int(const std::string& s, int& out) {
    if (s.empty() || s.size() > 4) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// The sprite file is read line by line, so a colour whose character is a
// line end cannot be stored there.
bool is_line_end_colour(int colour) {
    int code = common::encode_colour(colour);
    return code == '\n' || code == '\r';
}

}  // namespace

ArtSet parse_art_source(const std::string& text, const std::string& file, bool whole_set) {
    // Meaningful lines only, with their numbers, trailing blanks and CR cut.
    std::vector<SourceLine> lines;
    {
        std::istringstream in(text);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            while (!line.empty() &&
                   (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
                line.pop_back();
            if (line.empty() || line[0] == ';') continue;
            lines.push_back({number, line});
        }
    }

    ArtSet art;
    std::map<char, int> palette;
    // The number that the next sprite line must carry; next_sprite - 1 sprites have been read in
    // full.
    int next_sprite = 1;
    size_t i = 0;
    while (i < lines.size()) {
        const SourceLine& line = lines[i];
        auto words = words_of(line.text);
        // A line of other white space (a form feed, a vertical tab) has no
        // words: it falls to the message below.
        if (!words.empty() && words[0] == "palette") {
            int colour = 0;
            // The symbol must be a single byte, so a character that UTF-8 stores in several bytes
            // is refused here.
            if (words.size() != 3 || words[1].size() != 1 || !parse_int(words[2], colour)) {
                throw ToolError(file, line.number, "expected \"palette SYMBOL COLOUR\"");
            }
            char symbol = words[1][0];
            // A row that began with ";" would have been dropped as a comment, and blanks at the
            // end of a row would have been trimmed away.
            if (symbol < 33 || symbol > 126 || symbol == ';') {
                throw ToolError(file, line.number,
                                "a symbol is one printable character other than blank and \";\"");
            }
            // Only the upper end needs a test, since parse_int gives no negative numbers.
            if (colour > 250) {
                throw ToolError(file, line.number, "colour " + words[2] + " is outside 0..250");
            }
            if (is_line_end_colour(colour)) {
                throw ToolError(
                    file, line.number,
                    "colour " + words[2] +
                        " is stored as a line end and cannot be used in the sprite file");
            }
            // A later line for the same symbol changes its colour from there on. Sprites already
            // read keep theirs, because they hold colours and not symbols.
            palette[symbol] = colour;
            ++i;
        } else if (!words.empty() && words[0] == "sprite") {
            int number = 0;
            if (words.size() != 3 || !parse_int(words[1], number)) {
                throw ToolError(file, line.number, "expected \"sprite NUMBER NAME\"");
            }
            // This comes before the order check, so that a 37th sprite is reported as one too many
            // and not by "expected sprite 37".
            if (next_sprite > art_sprite_count) {
                throw ToolError(file, line.number,
                                "there are only " + std::to_string(art_sprite_count) + " sprites");
            }
            if (number != next_sprite) {
                throw ToolError(file, line.number,
                                "expected sprite " + std::to_string(next_sprite));
            }
            ArtSprite& sprite = art[static_cast<size_t>(number)];
            sprite.name = words[2];
            sprite.picture.width = common::sprite_width;
            sprite.picture.height = common::sprite_height;
            sprite.picture.pixels.assign(static_cast<size_t>(common::picture_line_length), 0);
            ++i;
            for (int y = 0; y < common::sprite_height; ++y, ++i) {
                // A row is one word. A sprite that is short of rows is thus noticed at the next
                // "palette" or "sprite" line, which has several words, or at the end of the text,
                // where the message falls back on the sprite's own line.
                if (i >= lines.size() || words_of(lines[i].text).size() != 1) {
                    int at = i < lines.size() ? lines[i].number : line.number;
                    throw ToolError(file, at,
                                    "sprite " + std::to_string(number) + " needs 20 rows, found " +
                                        std::to_string(y));
                }
                const SourceLine& row = lines[i];
                if (row.text.size() != static_cast<size_t>(common::sprite_width)) {
                    throw ToolError(
                        file, row.number,
                        "a row has 16 symbols, this one has " + std::to_string(row.text.size()));
                }
                for (int x = 0; x < common::sprite_width; ++x) {
                    char symbol = row.text[static_cast<size_t>(x)];
                    auto found = palette.find(symbol);
                    if (found == palette.end()) {
                        throw ToolError(file, row.number,
                                        std::string("symbol \"") + symbol + "\" in column " +
                                            std::to_string(x + 1) + " has no palette line");
                    }
                    // Pixels are stored row by row from the top: x = 2 in row y = 1 goes to index
                    // 1 * 16 + 2 = 18.
                    sprite.picture.pixels[static_cast<size_t>(y * common::sprite_width + x)] =
                        static_cast<std::uint8_t>(found->second);
                }
            }
            ++next_sprite;
        } else {
            throw ToolError(file, line.number,
                            "expected a \"palette\" or \"sprite\" line, a comment or a blank line");
        }
    }
    // After 35 sprites next_sprite is 36, which is still too few for a whole set; after all 36 it
    // is 37 and passes. Otherwise one sprite is enough, and only the starting value 1 is refused.
    if (whole_set ? next_sprite <= art_sprite_count : next_sprite == 1) {
        throw ToolError(file, 0,
                        "ends after " + std::to_string(next_sprite - 1) + " sprites; " +
                            (whole_set ? std::to_string(art_sprite_count) : std::string("1")) +
                            (whole_set ? " are needed" : " is needed"));
    }
    return art;
}

}  // namespace qp6tool
