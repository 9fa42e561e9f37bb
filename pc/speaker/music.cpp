// The music notation subset: parsing strings into notes of the equal-tempered
// scale at tempo 120.
#include "pc/speaker/music.h"

#include <cctype>

namespace pc::music {

namespace {

// Octave 6, C D E F G A B.
constexpr int octave6_hz[7] = {4186, 4699, 5274, 5588, 6272, 7040, 7902};

int letter_index(char letter) {
    switch (letter) {
        case 'C':
            return 0;
        case 'D':
            return 1;
        case 'E':
            return 2;
        case 'F':
            return 3;
        case 'G':
            return 4;
        case 'A':
            return 5;
        case 'B':
            return 6;
        default:
            return -1;
    }
}

// Reads an unsigned decimal number at text[pos]; false when there is none.
// Stops growing at a large value so a long digit string cannot overflow.
bool read_number(const std::string& text, size_t& pos, int& value) {
    size_t start = pos;
    long v = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        if (v < 100000) v = v * 10 + (text[pos] - '0');
        ++pos;
    }
    if (pos == start) return false;
    value = static_cast<int>(v);
    return true;
}

void skip_blanks(const std::string& text, size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
}

}  // namespace

int note_frequency(char letter, int octave) {
    int i = letter_index(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    if (i < 0 || octave < lowest_octave || octave > highest_octave) return 0;
    int divisor = 1 << (highest_octave - octave);
    // round(t / d) with halves up, in integers: floor((2t + d) / 2d)
    return (2 * octave6_hz[i] + divisor) / (2 * divisor);
}

Note make_note(int hz, int length) {
    Note n;
    n.hz = hz;
    n.length_ms = whole_note_ms / length;
    n.sounding_ms = n.length_ms * sounding_fraction;
    return n;
}

bool parse_music(const std::string& text, MusicState& state, std::vector<Note>& notes) {
    MusicState s = state;
    std::vector<Note> parsed;
    size_t pos = 0;
    for (;;) {
        skip_blanks(text, pos);
        if (pos >= text.size()) break;
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos++])));
        if (c == 'M') {
            skip_blanks(text, pos);
            if (pos >= text.size()) return false;
            char m = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos++])));
            if (m == 'B') {
                s.background = true;
            } else if (m == 'F') {
                s.background = false;
            } else {
                return false;
            }
        } else if (c == 'O' || c == 'L') {
            skip_blanks(text, pos);
            int n = 0;
            if (!read_number(text, pos, n)) return false;
            if (c == 'O') {
                if (n < lowest_octave || n > highest_octave) return false;
                s.octave = n;
            } else {
                if (n < longest_length || n > shortest_length) return false;
                s.length = n;
            }
        } else if (letter_index(c) >= 0) {
            parsed.push_back(make_note(note_frequency(c, s.octave), s.length));
        } else {
            return false;
        }
    }
    state = s;
    notes.insert(notes.end(), parsed.begin(), parsed.end());
    return true;
}

}  // namespace pc::music
