// A picture saved by the sprite editor is user art in the game: a user level
// naming it shows it, pixel for pixel, in the cell of its tile code.
#include <gtest/gtest.h>

#include "tests/map/game_fixture.h"
#include "tests/spriteeditor/pixshop_run.h"

namespace {

// Drawn in the editor: every pixel 77, then 9 at (1, 1), 12 at (16, 20) (the
// line-feed and return characters) and 33 at (2, 1) (stored as 254).
pixshop_test::Script drawing() {
    pixshop_test::Script s = pixshop_test::new_picture();
    s.key("n").type("0").type("77");
    s.key("c").type("9").key("Space").key("Right").key("c").type("33").key("Space");
    for (int i = 0; i < 15; ++i) s.key("Right");
    for (int i = 0; i < 19; ++i) s.key("Down");
    s.key("c").type("12").key("Space").key("s").type("ART").snap("saved").key("Esc");
    return s;
}

int expected_colour(int x, int y) {
    if (x == 1 && y == 1) return 9;
    if (x == 2 && y == 1) return 33;
    if (x == 16 && y == 20) return 12;
    return 77;
}

TEST(SavedPicture, ShowsAsUserArtInAGameLevel) {
    qp6test::HarnessResult editor = pixshop_test::run_pixshop(drawing());
    ASSERT_EQ(editor.exit_status, 0);
    ASSERT_TRUE(editor.has_file("ART.pic"));

    qp6test::PlainRows map_rows;
    for (auto& row : map_rows) row = std::string(20, ' ');
    map_rows[1] = "!-A                 ";
    auto files = qp6test::game_files(map_rows);
    qp6test::PlainRows level = qp6test::exit_beside_start_level();
    level[3][4] = static_cast<char>(200);  // user art slot 0 at cell (5, 3)
    files["MINE.LEV"] = qp6test::user_level_file(level, {"ART.PIC"});
    files["ART.pic"] = editor.file("ART.pic");
    qp6test::HarnessResult game = qp6test::run_game(qp6test::Script().snap("level").key("Right"),
                                                    files, {"/USERLEVEL", "MINE.LEV"});
    auto idx = game.snap_idx("level");
    ASSERT_EQ(idx.size(), 320u * 200u);
    for (int y = 1; y <= 20; ++y)
        for (int x = 1; x <= 16; ++x)
            EXPECT_EQ(qp6test::pixel(idx, 16 * 4 + x - 1, 20 * 2 + y - 1), expected_colour(x, y))
                << "pixel " << x << "," << y;
}

}  // namespace
