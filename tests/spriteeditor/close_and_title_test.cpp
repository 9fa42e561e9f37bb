// PIXSHOP and the window's close: a picture changed since it was loaded,
// saved or begun is not lost to it (the level editor's question, and N to
// go back and save first); and the host title naming the picture and the
// pixel under the pointer, read from the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/spriteeditor/pixshop_run.h"

namespace pixshop_test {
namespace {

const std::string question = "Current picture is not saved!! Exit anyway? [Y/N]:";

bool shows(const qp6test::HarnessResult& r, const std::string& snap, const std::string& text) {
    for (const std::string& line : r.snap_text(snap))
        if (line.find(text) != std::string::npos) return true;
    return false;
}

bool traced(const qp6test::HarnessResult& r, const std::string& event) {
    for (const std::string& line : r.trace)
        if (line.find(' ') != std::string::npos && line.substr(line.find(' ') + 1) == event)
            return true;
    return false;
}

// A whole picture: the first pixels given, the rest black.
std::string picture_starting(std::vector<int> colours) {
    colours.resize(16 * 20, 0);
    return picture_file_of(colours);
}

// A new picture with the cursor's pixel drawn in the current colour 7.
Script changed_picture() {
    return new_picture().wait(300).key("Space").wait(100);
}

TEST(PixshopClose, AChangedPictureAsksFirst) {
    struct Case {
        const char* name;
        Script script;
        bool asked;
        std::string saved;  // a file the run leaves, or ""
    };
    const Case cases[] = {
        {"Y leaves without saving", changed_picture().close().wait(600).snap("q").key("y"), true,
         ""},
        {"N goes back; saved there, the next close ends at once",
         changed_picture()
             .close()
             .wait(600)
             .snap("q")
             .key("n")
             .wait(300)
             .key("S")
             .type("mine")
             .wait(200)
             .close()
             .wait(300)
             .snap("after"),
         true, "mine.pic"},
        {"an unchanged picture closes at once", new_picture().wait(300).close().wait(300), false,
         ""},
        {"the start screen after L has no picture to lose",
         changed_picture().key("L").wait(300).close().wait(300), false, ""},
        {"Esc still leaves without asking", changed_picture().key("Esc").wait(300), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = run_pixshop(c.script);
        EXPECT_EQ(r.exit_status, 0) << r.stderr_text;
        EXPECT_EQ(traced(r, "close asked"), c.asked);
        if (c.asked) {
            EXPECT_TRUE(shows(r, "q", question));
        }
        if (!c.saved.empty()) {
            EXPECT_TRUE(r.has_file(c.saved));
            EXPECT_EQ(r.file(c.saved), picture_starting({7}));
        }
    }
}

TEST(PixshopTitle, NamesThePictureAndThePixelUnderThePointer) {
    struct Case {
        const char* name;
        Script script;
        std::string title;
    };
    // Driver (40, 20) is over the magnified pixel (3, 3).
    const Case cases[] = {
        {"back at the start screen", changed_picture().key("L").wait(300), "PIXSHOP"},
        {"a new picture, the pointer over a pixel", new_picture().wait(300).mouse(40, 20),
         "PIXSHOP - new picture - pixel 3,3: colour 0"},
        {"drawn there: not saved",
         new_picture().wait(300).mouse(40, 20).press("left").release("left"),
         "PIXSHOP - new picture (not saved) - pixel 3,3: colour 7"},
        {"a loaded picture, in capitals", Script().type("myport").wait(300),
         "PIXSHOP - MYPORT.PIC"},
        {"saved under a name", changed_picture().key("S").type("tree").wait(300),
         "PIXSHOP - TREE.PIC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = run_pixshop(c.script, {{"MYPORT.PIC", picture_starting({12, 13})}});
        EXPECT_EQ(r.last_title(), c.title);
    }
}

}  // namespace
}  // namespace pixshop_test
