// The music notation of the PC speaker: the subset of BASIC's PLAY language
// the programs use (MB, MF, On, Ln, the notes A to G), turned into notes.
#pragma once

#include <string>
#include <vector>

namespace pc::music {

// One note as the speaker plays it: it sounds for sounding_ms and is silent
// for the rest of length_ms.
struct Note {
    int hz = 0;
    double length_ms = 0;
    double sounding_ms = 0;
};

// What one string leaves set for the next: octave, length and mode carry over.
struct MusicState {
    int octave = 4;           // 0..6
    int length = 4;           // a note lasts 1/length of a whole note
    bool background = false;  // MB: queue and go on; MF: wait for the notes
};

constexpr int lowest_octave = 0;
constexpr int highest_octave = 6;
constexpr int longest_length = 1;
constexpr int shortest_length = 64;
// Tempo 120 quarter notes a minute.
constexpr double whole_note_ms = 2000.0;
constexpr double sounding_fraction = 7.0 / 8.0;

// Frequency of note letter ('A'..'G') in octave 0..6: the octave-6 figure
// divided by 2^(6 - octave), rounded to the nearest Hz with halves up.
// Returns 0 for anything else.
int note_frequency(char letter, int octave);

// A note of 1/length of a whole note at the given frequency.
Note make_note(int hz, int length);

// Parses one string. Blanks are ignored and letters may be either case. On
// success appends the notes and updates state. On text outside the subset
// (including a missing or out-of-range number) returns false and leaves both
// untouched, so a bad string has no effect at all.
bool parse_music(const std::string& text, MusicState& state, std::vector<Note>& notes);

}  // namespace pc::music
