// PIXSHOP's changed flag, read from the editor's own state after the
// drawing screen was driven by scripted keys and mouse on the headless PC:
// set by every change to the picture, an undo and a redo too, cleared when
// a picture is begun, loaded or saved.
#include <gtest/gtest.h>

#include <string>

#include "spriteeditor/file_screens.h"
#include "tests/pc/pc_fixture.h"

namespace {

using pctest::Given;
using pctest::run_program;

class PictureChanged : public qp6test::InScratchDir {};

std::string keys(std::initializer_list<const char*> names) {
    std::string script;
    for (const char* name : names) script += std::string("key ") + name + "\n";
    return script;
}

// The left button down and up over magnified pixel (3, 2).
const std::string click = "wait 50\nmouse 40 12\nwait 50\ndown left\nwait 50\nup left\nwait 50\n";

TEST_F(PictureChanged, EveryChangeSetsItAndASaveClearsIt) {
    struct Case {
        const char* what;
        std::string script;  // on the drawing screen of a new picture
        bool changed;
    };
    const Case cases[] = {
        {"nothing", "", false},
        {"space", keys({"Space"}), true},
        {"a click", click, true},
        {"E after a save", keys({"Space", "s", "X", "Enter", "e"}), true},
        {"a flip after a save", keys({"Space", "s", "X", "Enter", "h"}), true},
        // A black picture stays as it is.
        {"E and a flip of black", keys({"e", "h", "v"}), false},
        {"the colour keys", keys({"+", "+", "-", "r"}), false},
        {"a swap that meets no pixel", keys({"n", "5", "Enter", "7", "Enter"}), false},
        {"space, then a save", keys({"Space", "s", "X", "Enter"}), false},
        {"space, a save, an undo", keys({"Space", "s", "X", "Enter", "Ctrl+Z"}), true},
        {"space, an undo, a save, a redo", keys({"Space", "Ctrl+Z", "s", "X", "Enter", "Ctrl+Y"}),
         true},
        {"an undo with nothing to undo", keys({"Ctrl+Z", "Ctrl+Y"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pixshop::EditorState state;
        run_program([&] { pixshop::start_screen(state); },
                    Given{keys({"Enter"}) + c.script + "wait 200\n" + keys({"l"})});
        EXPECT_EQ(state.picture_changed, c.changed);
    }
}

TEST_F(PictureChanged, ANewOrLoadedPictureClearsItAndItsHistory) {
    write("P.PIC", "\"" + std::string(320, static_cast<char>(6)) + "\"\r\n");  // colour 5
    for (const char* answer : {"", "P"}) {
        SCOPED_TRACE(answer);
        pixshop::EditorState state;
        std::string script = keys({"Enter", "Space", "l"});
        script += std::string("type ") + answer + "\n" + keys({"Enter", "Ctrl+Z"}) + "wait 200\n";
        script += keys({"l"});
        run_program(
            [&] {
                pixshop::start_screen(state);
                pixshop::start_screen(state);
            },
            Given{script});
        EXPECT_FALSE(state.picture_changed);
        EXPECT_EQ(state.picture.at(1, 1), *answer ? 5 : 0) << "the undo had nothing to take back";
    }
}

}  // namespace
