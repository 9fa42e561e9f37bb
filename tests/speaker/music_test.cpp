// The music notation: the note table and the parsing of the subset.
#include "pc/speaker/music.h"

#include <gtest/gtest.h>

namespace {

using pc::music::MusicState;
using pc::music::Note;
using pc::music::note_frequency;
using pc::music::parse_music;

struct TableCase {
    char letter;
    int octave;
    int hz;
};

TEST(NoteTable, OctavesOneAndFourMatchTheFigures) {
    // Each octave down halves the octave 6 figure, and the result is rounded to whole hertz: C is
    // 4186 / 4 = 1046.5, so 1047, in octave 4, and 4186 / 64 = 65.4, so 65, in octave 0.
    const TableCase cases[] = {
        {'C', 1, 131},
        {'D', 1, 147},
        {'E', 1, 165},
        {'F', 1, 175},
        {'G', 1, 196},
        {'A', 1, 220},
        {'B', 1, 247},
        {'C', 4, 1047},
        {'D', 4, 1175},
        {'E', 4, 1319},
        {'F', 4, 1397},
        {'G', 4, 1568},
        {'A', 4, 1760},
        {'B', 4, 1976},
        // the ends of the range: octave 6 is the table itself, octave 0 the lowest
        {'C', 6, 4186},
        {'B', 6, 7902},
        {'C', 0, 65},
        {'B', 0, 123},
    };
    for (const auto& c : cases)
        EXPECT_EQ(note_frequency(c.letter, c.octave), c.hz) << c.letter << c.octave;
}

// Zero is the answer for no such note; octaves 7 and -1 lie just outside the range 0 to 6.
TEST(NoteTable, RejectsWhatIsNoNote) {
    EXPECT_EQ(note_frequency('H', 4), 0);
    EXPECT_EQ(note_frequency('C', 7), 0);
    EXPECT_EQ(note_frequency('C', -1), 0);
}

TEST(Notation, L4DCQueuesTwoQuarterNotes) {
    MusicState s;
    // The string names no octave, so the pitches below come from this one.
    s.octave = 1;
    std::vector<Note> notes;
    ASSERT_TRUE(parse_music("L4DC", s, notes));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].hz, 147);
    EXPECT_EQ(notes[1].hz, 131);
    for (const Note& n : notes) {
        // A whole note lasts 2000 ms here, so L4 gives 500, of which seven eighths, 437.5, sound.
        EXPECT_DOUBLE_EQ(n.length_ms, 500);
        EXPECT_DOUBLE_EQ(n.sounding_ms, 437.5);
    }
}

TEST(Notation, PrefixQueuesNothingAndCarriesOverToTheNextString) {
    MusicState s;
    std::vector<Note> notes;
    ASSERT_TRUE(parse_music("MBO1L2", s, notes));
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(s.background);
    ASSERT_TRUE(parse_music("C", s, notes));
    // Parsing appends: the C queued before stays in front, and this G still takes octave 1 from
    // the first string.
    ASSERT_TRUE(parse_music("mf g", s, notes));  // either case, blanks ignored
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].hz, 131);
    EXPECT_DOUBLE_EQ(notes[0].length_ms, 1000);
    EXPECT_EQ(notes[1].hz, 196);
    EXPECT_FALSE(s.background);
}

TEST(Notation, TextOutsideTheSubsetChangesNothing) {
    // "O4 L" and "CDEFGABH" begin well and fail at the end, so a parser that applied its work as
    // it went would leave an octave or seven notes behind. The twenty-digit length is too large
    // for a 64-bit integer.
    const char* bad[] = {
        "X",  "O7", "O", "L0",   "L65", "C#",  "C+", "C-",   "C4",       "C.",
        "MN", "ML", "M", "T120", "P4",  "N10", ">C", "O4 L", "CDEFGABH", "L99999999999999999999C"};
    for (const char* text : bad) {
        // A fresh state for each string keeps one failure from hiding in the next.
        MusicState s;
        s.octave = 2;
        s.length = 8;
        std::vector<Note> notes;
        EXPECT_FALSE(parse_music(text, s, notes)) << text;
        EXPECT_TRUE(notes.empty()) << text;
        EXPECT_EQ(s.octave, 2) << text;
        EXPECT_EQ(s.length, 8) << text;
        EXPECT_FALSE(s.background) << text;
    }
}

}  // namespace
