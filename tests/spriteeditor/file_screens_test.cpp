// The start screen, loading and saving end to end: PIXSHOP run headless in a
// scratch directory, judged by its snapshots and the files it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/spriteeditor/pixshop_run.h"

namespace pixshop_test {
namespace {

// The current directory's line (C:\...) is left out: it holds the scratch
// directory's name, which no test controls.
bool screen_has(const qp6test::HarnessResult& r, const std::string& snap, const std::string& text) {
    for (const auto& line : r.snap_text(snap)) {
        if (line.size() > 2 && line[1] == ':' && line[2] == '\\') continue;
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

// Rows count from 1, so row 23 is lines[22]. A row past the end of the snapshot gives an empty
// string, which fails the caller's comparison instead of reading out of range; row 0 must not be
// asked for.
std::string row_text(const qp6test::HarnessResult& r, const std::string& snap, int row) {
    auto lines = r.snap_text(snap);
    return row <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(row - 1)] : "";
}

// The text attribute of the first cell of the line holding text.
std::string attribute_of_line(const qp6test::HarnessResult& r, const std::string& snap,
                              const std::string& text) {
    auto lines = r.snap_text(snap);
    auto attrs = r.snap_attr(snap);
    // Text and attribute rows are walked in step, and the shorter list sets the end. An attribute
    // takes two characters, so substr(0, 2) is column 1, wherever in the row the text was found.
    for (size_t i = 0; i < lines.size() && i < attrs.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return attrs[i].substr(0, 2);
    return "";
}

std::string trimmed_right(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// 320 values make a whole picture, 16 pixels across by 20 down, in row order.
std::vector<int> solid(int colour) {
    return std::vector<int>(320, colour);
}

TEST(StartScreen, ListsPictureFilesOrSaysThereAreNone) {
    Script s;
    s.snap("start");
    auto none = run_pixshop(s);
    EXPECT_TRUE(screen_has(none, "start", "OWL Sprite Editor Version 2.2"));
    EXPECT_TRUE(screen_has(none, "start", "No .PIC files in this directory."));
    EXPECT_TRUE(screen_has(none, "start", "change drive :"));
    EXPECT_TRUE(screen_has(
        none, "start",
        "Filename (no ext.) or hit ENTER for new file or . to change directory or : to"));

    // The same script runs again with one picture and one other file, so the listing has something
    // to show and something to leave out.
    auto some = run_pixshop(s, {{"TREE.PIC", picture_file_of(solid(2))}, {"notes.txt", "x\r\n"}});
    EXPECT_TRUE(screen_has(some, "start", "TREE"));
    EXPECT_FALSE(screen_has(some, "start", "NOTES"));
    EXPECT_FALSE(screen_has(some, "start", "No .PIC files"));
    // The first digit is the background and the second the text colour: yellow, light green and
    // light cyan, all on black.
    EXPECT_EQ(attribute_of_line(some, "start", "OWL Sprite Editor"), "0E");
    EXPECT_EQ(attribute_of_line(some, "start", "TREE"), "0A");
    EXPECT_EQ(attribute_of_line(some, "start", "change drive :"), "0B");
}

TEST(Files, NewPictureSavedAsTree) {
    Script s = new_picture();
    // The blanks reach the editor as Space keys, yet the file must come out as TREE.pic, so the
    // answer has to be trimmed before the extension is added.
    s.snap("new").key("s").type("  TREE  ").snap("saved");
    auto r = run_pixshop(s);
    // Finding the text at position 0 makes this a prefix test; whatever follows on the row is left
    // unchecked.
    EXPECT_EQ(row_text(r, "new", 23).rfind("Current picture is not saved", 0), 0u);
    EXPECT_EQ(trimmed_right(row_text(r, "saved", 23)), "Current file is TREE.pic");
    ASSERT_TRUE(r.has_file("TREE.pic"));
    EXPECT_EQ(r.file("TREE.pic"), picture_file_of(solid(0)));
}

TEST(Files, SaveNamesThatNameNoFileAreBadNamesAndThePictureStaysUnsaved) {
    for (const std::string answer : {"", "..", "C:", "SUB\\"}) {
        Script s = new_picture();
        s.key("c").type("7").key("Space").key("s").type(answer).snap("error").key("Enter").snap(
            "after");
        s.key("Esc");
        auto r = run_pixshop(s, {{"SUB/x", ""}});
        EXPECT_EQ(r.exit_status, 0) << answer << ": the program went on to its Esc";
        EXPECT_TRUE(screen_has(r, "error", "Unexplainable error - code 64 ")) << answer;
        EXPECT_TRUE(screen_has(r, "error", "Picture not saved. Press a key...")) << answer;
        EXPECT_EQ(row_text(r, "after", 23).rfind("Current picture is not saved", 0), 0u) << answer;
        EXPECT_EQ(screen_of(r, "after").preview(1, 1), 7) << answer;
        EXPECT_FALSE(r.has_file(".pic")) << answer;
        EXPECT_FALSE(r.has_file("...pic")) << answer;
        EXPECT_FALSE(r.has_file("SUB/.pic")) << answer;
    }
}

TEST(Files, AFailedSaveGoesBackToThePictureWhichAGoodNameThenSaves) {
    const std::string old_file = picture_file_of(solid(3));
    Script s = new_picture();
    s.key("c").type("7").key("Space").key("Right").key("s").type("LOCKED").snap("error");
    s.key("Enter");
    s.snap("back").key("s").type("GOOD").snap("saved").key("Esc");
    auto r = run_pixshop(s, {{"LOCKED.pic", old_file}}, {{"LOCKED.pic", 0444}});
    EXPECT_EQ(r.exit_status, 0) << "the failed save ended nothing; Esc ended the program";
    EXPECT_TRUE(screen_has(r, "error", "Unexplainable error - code 70 "));
    Screen back = screen_of(r, "back");
    EXPECT_EQ(back.preview(1, 1), 7);
    EXPECT_EQ(back.cell(1, 1), 7) << "the magnified picture is drawn again";
    EXPECT_EQ(row_text(r, "back", 23).rfind("Current picture is not saved", 0), 0u);
    EXPECT_EQ(trimmed_right(row_text(r, "saved", 23)), "Current file is GOOD.pic");
    EXPECT_EQ(r.file("LOCKED.pic"), old_file);
    std::vector<int> drawn = solid(0);
    drawn[0] = 7;
    EXPECT_EQ(r.file("GOOD.pic"), picture_file_of(drawn));
}

TEST(Files, EveryOfferedColourSurvivesLoadAndSave) {
    std::vector<int> colours(320);
    // Pixels 0 to 250 take each offered colour once, and the remaining 69 start over at 0: pixel
    // 251 is colour 0, pixel 319 colour 68.
    for (int k = 0; k < 320; ++k) colours[static_cast<size_t>(k)] = k % 251;
    const std::string fixture = picture_file_of(colours);
    Script s;
    s.type("ALL").snap("loaded").key("s").type("COPY").snap("saved");
    auto r = run_pixshop(s, {{"ALL.PIC", fixture}});
    Screen loaded = screen_of(r, "loaded");
    // Pixels run row by row, so k = 17 is looked for at x = 2, y = 2.
    for (int k = 0; k < 320; ++k)
        EXPECT_EQ(loaded.preview(k % 16 + 1, k / 16 + 1), k % 251) << "pixel " << k;
    EXPECT_EQ(row_text(r, "loaded", 23).rfind("Current file is ALL.pic", 0), 0u);
    ASSERT_TRUE(r.has_file("COPY.pic"));
    EXPECT_EQ(r.file("COPY.pic"), fixture);  // 9 and 12 (line feed, return) included
}

TEST(Files, DrawnLineBreakColoursComeBackFromTheEditorsOwnFile) {
    Script s = new_picture();
    // A colour is stored as its number plus one, so 9 and 12 become the bytes 10 and 13, line feed
    // and carriage return, inside the quoted line.
    s.key("c").type("9").key("Space").key("Right").key("c").type("12").key("Space");
    s.key("s").type("BREAKS").key("l").type("BREAKS").snap("back");
    auto r = run_pixshop(s);
    Screen back = screen_of(r, "back");
    EXPECT_EQ(back.preview(1, 1), 9);
    EXPECT_EQ(back.preview(2, 1), 12);
    EXPECT_EQ(back.preview(3, 1), 0);
}

TEST(Files, QuotedLineIsReadWholeWithCommasAndLeadingBlanks) {
    struct Case {
        const char* name;
        int first, second;  // colour 31 is a blank, 43 a comma
    };
    const Case cases[] = {{"BLANK", 31, 43}, {"COMMA", 43, 31}};
    for (const Case& c : cases) {
        std::vector<int> colours = solid(1);
        // Colours 31 and 43 are stored as bytes 32 and 44, a blank and a comma. The two cases put
        // each of them directly after the opening quote in turn.
        colours[0] = c.first;
        colours[1] = c.second;
        // Index 319 is pixel (16, 20); finding 5 there shows that the line was neither cut short
        // nor shifted.
        colours[319] = 5;
        Script s;
        s.type(c.name).snap("loaded");
        auto r = run_pixshop(s, {{std::string(c.name) + ".PIC", picture_file_of(colours)}});
        Screen loaded = screen_of(r, "loaded");
        EXPECT_EQ(loaded.preview(1, 1), c.first) << c.name;
        EXPECT_EQ(loaded.preview(2, 1), c.second) << c.name;
        EXPECT_EQ(loaded.preview(3, 1), 1) << c.name;
        EXPECT_EQ(loaded.preview(16, 20), 5) << c.name;
    }
}

TEST(Files, Colours252And253ComeBackAs25And33) {
    Script s = new_picture();
    // The first Space draws pixel (1, 1) in the starting colour 7. The swaps then turn that 7 into
    // 253 and the untouched zeros into 252.
    s.key("Space").key("n").type("7").type("253").key("n").type("0").type("252");
    s.key("s").type("ODD").key("l").type("ODD").snap("back");
    auto r = run_pixshop(s);
    Screen back = screen_of(r, "back");
    // Stored plus one, 253 becomes byte 254 and 252 becomes byte 253. Those two bytes already
    // stand for colours 33 and 25, so that is what loading gives.
    EXPECT_EQ(back.preview(1, 1), 33);
    EXPECT_EQ(back.preview(2, 1), 25);
    EXPECT_EQ(back.preview(16, 20), 25);
}

TEST(Files, ShortPictureLineEndsWithError5) {
    Script s;
    s.type("SHORT");
    // The quoted line holds 100 characters where a picture needs 320. The script takes no snapshot
    // named "final"; the harness supplies that one.
    auto r = run_pixshop(s, {{"SHORT.PIC", "\"" + std::string(100, '\x02') + "\"\r\n"}});
    EXPECT_NE(r.exit_status, 0);
    EXPECT_TRUE(
        screen_has(r, "final", "Unexplainable error - code 5 . If this error keeps on occurring"));
}

TEST(Files, MissingNameIsReportedThenTheReadEndsTheProgram) {
    Script s;
    s.type("NOSUCH");
    // TREE.PIC is present, so the "No .PIC files" message below must come from looking for NOSUCH
    // and not from an empty directory.
    auto r = run_pixshop(s, {{"TREE.PIC", picture_file_of(solid(2))}});
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_TRUE(screen_has(r, "final", "Loading file..."));
    EXPECT_TRUE(screen_has(r, "final", "No .PIC files in this directory."));
    EXPECT_TRUE(screen_has(r, "final", "Unexplainable error - code 52 "));
}

TEST(Directories, DotListsSubdirectoriesAndDotDotGoesBack) {
    const std::map<std::string, std::string> files = {
        {"TOP.PIC", picture_file_of(solid(2))},
        {"ART/CAT.PIC", picture_file_of(solid(3))},
    };
    Script s;
    s.type(".").snap("asked").type("ART").snap("inside");
    s.type(".").type("..").snap("outside");
    // An empty answer to the directory question stays where it is, so TOP must still be listed.
    s.type(".").type("").snap("kept");
    auto r = run_pixshop(s, files);
    EXPECT_TRUE(screen_has(r, "asked", "ART"));
    EXPECT_TRUE(
        screen_has(r, "asked", "Please enter a directory name. You can also type .. to change to"));
    EXPECT_TRUE(screen_has(r, "asked", "the previous directory."));
    EXPECT_TRUE(screen_has(r, "asked", "Change to which directory? :"));
    EXPECT_TRUE(screen_has(r, "inside", "CAT"));
    EXPECT_FALSE(screen_has(r, "inside", "TOP"));
    EXPECT_TRUE(screen_has(r, "outside", "TOP"));
    EXPECT_TRUE(screen_has(r, "kept", "TOP"));
    EXPECT_TRUE(screen_has(r, "kept", "OWL Sprite Editor Version 2.2"));
}

TEST(Directories, ManySubdirectoriesArePagedAndLoadingWorksInside) {
    std::map<std::string, std::string> files;
    // A directory comes into being through the file placed in it. The 40 names run from D100 to
    // D139, all of one length, so they sort in number order.
    for (int i = 0; i < 40; ++i) files["D" + std::to_string(100 + i) + "/X.TXT"] = "x\r\n";
    files["D139/CAT.PIC"] = picture_file_of(solid(3));
    Script s;
    // Space and x both turn the page, showing that the pause is not tied to one particular key.
    s.type(".").snap("page1").key("Space").snap("page2").key("x").snap("page3");
    s.type("D139").type("CAT").snap("cat");
    auto r = run_pixshop(s, files);
    EXPECT_TRUE(screen_has(r, "page1", "D100"));
    EXPECT_FALSE(screen_has(r, "page1", "D139"));
    // The question must wait until the last page, or the keys meant for paging would be taken as
    // part of the answer.
    EXPECT_FALSE(screen_has(r, "page1", "Change to which directory?"));
    EXPECT_TRUE(screen_has(r, "page2", "D120"));
    EXPECT_FALSE(screen_has(r, "page2", "D139"));
    EXPECT_TRUE(screen_has(r, "page3", "D139"));
    EXPECT_TRUE(screen_has(r, "page3", "Change to which directory? :"));
    EXPECT_EQ(screen_of(r, "cat").preview(8, 8), 3);
}

TEST(Drives, DriveAnswerAsksForALetter) {
    // The letter is sent with key and not type, because the prompt acts on a single key; an Enter
    // after it would answer the start screen's filename question.
    for (const char* key : {"c", "1"}) {  // the one drive there is; no letter at all
        Script s;
        s.type(":").snap("asked").key(key).snap("back");
        auto r = run_pixshop(s, {{"TREE.PIC", picture_file_of(solid(2))}});
        EXPECT_TRUE(screen_has(r, "asked", "Press a drive letter :")) << key;
        EXPECT_TRUE(screen_has(r, "back", "OWL Sprite Editor Version 2.2")) << key;
        EXPECT_TRUE(screen_has(r, "back", "TREE")) << key;
        EXPECT_FALSE(screen_has(r, "back", "Press a drive letter")) << key;
    }
    // Drive a is not there, and unlike the keys above it ends the program with error 71.
    Script s;
    s.type(":").key("a");
    auto r = run_pixshop(s);
    EXPECT_NE(r.exit_status, 0);
    EXPECT_TRUE(
        screen_has(r, "final", "Unexplainable error - code 71 . If this error keeps on occurring"));
}

}  // namespace
}  // namespace pixshop_test
