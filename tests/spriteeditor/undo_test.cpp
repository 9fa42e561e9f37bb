// PIXSHOP's undo and redo end to end: each kind of change to the picture
// taken back with Ctrl+Z and done again with Ctrl+Y, judged by the picture
// saved and by the screen, which must come back as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/spriteeditor/pixshop_run.h"

namespace pixshop_test {
namespace {

// A picture where every pixel differs from its mirror images: colour
// 1 + (x + 3y) mod 7, never 9 or 12.
std::vector<int> uneven_picture() {
    std::vector<int> colours;
    for (int y = 1; y <= 20; ++y)
        for (int x = 1; x <= 16; ++x) colours.push_back(1 + (x + 3 * y) % 7);
    return colours;
}

// Driver coordinates of the middle of magnified pixel (x, y).
int mouse_x(int x) {
    return 16 * (x - 1) + 8;
}
int mouse_y(int y) {
    return 8 * (y - 1) + 4;
}

// The whole picture as the screen shows it: the preview pixels.
std::vector<int> previews(const Screen& screen) {
    std::vector<int> colours;
    for (int y = 1; y <= 20; ++y)
        for (int x = 1; x <= 16; ++x) colours.push_back(screen.preview(x, y));
    return colours;
}

Script loaded() {
    Script s;
    s.type("UNEVEN");
    return s;
}

TEST(PixshopUndo, EachChangeIsOneStepUndoneAndRedoneOnFileAndScreen) {
    struct Case {
        const char* what;
        std::function<void(Script&)> action;
        bool cursor_moves;  // the cursor's shade is elsewhere after the action
    };
    const Case cases[] = {
        {"space", [](Script& s) { s.key("Space"); }, false},
        {"a click", [](Script& s) { s.click(mouse_x(5), mouse_y(6), "left"); }, false},
        {"a whole drag",
         [](Script& s) {
             s.mouse(mouse_x(3), mouse_y(2)).press("left").wait(30);
             for (int x = 4; x <= 7; ++x) s.mouse(mouse_x(x), mouse_y(2)).wait(30);
             s.release("left");
         },
         false},
        {"E", [](Script& s) { s.key("e"); }, false},
        {"H", [](Script& s) { s.key("h"); }, false},
        {"V", [](Script& s) { s.key("V"); }, false},
        {"N", [](Script& s) { s.key("n").type("3").type("40"); }, false},
        {"a step in follow mode", [](Script& s) { s.key("Right"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script s = loaded();
        s.key("c").type("200");
        if (c.cursor_moves) s.key("f");  // switching follow mode on is a step of its own
        s.snap("before");
        c.action(s);
        s.snap("done").key("Ctrl+Z").snap("undone").key("Ctrl+Y").snap("redone");
        // Saved at the end, so that the status line stays as it was.
        s.key("s").type("REDONE").key("Ctrl+Z").key("s").type("UNDONE").key("Esc");
        auto r = run_pixshop(s, {{"UNEVEN.PIC", picture_file_of(uneven_picture())}});
        ASSERT_EQ(r.exit_status, 0) << r.stdout_text << r.stderr_text;
        ASSERT_TRUE(r.has_file("UNDONE.pic") && r.has_file("REDONE.pic"));
        const Screen before = screen_of(r, "before"), done = screen_of(r, "done");
        EXPECT_NE(previews(done), previews(before)) << "the action changed the picture";
        EXPECT_EQ(previews(screen_of(r, "undone")), previews(before));
        EXPECT_EQ(previews(screen_of(r, "redone")), previews(done));
        std::vector<int> start = uneven_picture();
        if (c.cursor_moves) start[0] = 200;
        EXPECT_EQ(r.file("UNDONE.pic"), picture_file_of(start));
        EXPECT_NE(r.file("REDONE.pic"), r.file("UNDONE.pic"));
        if (!c.cursor_moves) {
            EXPECT_EQ(r.snap_idx("undone"), r.snap_idx("before")) << "the screen is as it was";
            EXPECT_EQ(r.snap_idx("redone"), r.snap_idx("done"));
        }
    }
}

TEST(PixshopUndo, AHundredStepsGoBackToTheLoadedPictureAndANewChangeEndsTheRedo) {
    Script s = loaded();
    s.key("c").type("200").snap("before");
    // 100 pixels drawn with the keyboard: rows 1 to 7 from the left.
    int n = 0;
    for (int y = 1; y <= 7 && n < 100; ++y) {
        for (int x = 1; x <= 16 && n < 100; ++x, ++n) {
            s.key("Space");
            if (x < 16) s.key("Right");
        }
        for (int x = 1; x < 16; ++x) s.key("Left");
        s.key("Down");
    }
    for (int i = 0; i < 101; ++i) s.key("Ctrl+Z");
    s.wait(3000).key("Up").key("Up").key("Up").key("Up").key("Up").key("Up").key("Up");
    s.snap("undone").key("s").type("BACK");
    // A redo after a new change does nothing.
    s.key("Ctrl+Y").key("e").key("Ctrl+Y").key("s").type("ERASED");
    s.key("Esc");
    auto r = run_pixshop(s, {{"UNEVEN.PIC", picture_file_of(uneven_picture())}});
    ASSERT_EQ(r.exit_status, 0) << r.stdout_text << r.stderr_text;
    EXPECT_EQ(r.file("BACK.pic"), picture_file_of(uneven_picture()));
    EXPECT_EQ(r.snap_idx("undone"), r.snap_idx("before"));
    // The redo drew pixel (1, 1) again, E erased it, and the second redo had
    // nothing left to do.
    std::vector<int> erased = uneven_picture();
    erased[0] = 0;
    EXPECT_EQ(r.file("ERASED.pic"), picture_file_of(erased));
}

TEST(PixshopUndo, TheHistoryEndsWithANewOrLoadedPicture) {
    struct Case {
        const char* what;
        std::string answer;  // at the start screen after L
        std::vector<int> kept;
    };
    const Case cases[] = {
        {"a new picture", "", std::vector<int>(320, 0)},
        {"a loaded picture", "UNEVEN", uneven_picture()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script s = loaded();
        s.key("Space").key("e").key("l").type(c.answer).key("Ctrl+Z").key("s").type("OUT");
        s.key("Esc");
        auto r = run_pixshop(s, {{"UNEVEN.PIC", picture_file_of(uneven_picture())}});
        ASSERT_EQ(r.exit_status, 0) << r.stdout_text << r.stderr_text;
        EXPECT_EQ(r.file("OUT.pic"), picture_file_of(c.kept));
    }
}

}  // namespace
}  // namespace pixshop_test
