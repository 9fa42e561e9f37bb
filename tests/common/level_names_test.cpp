// The level names: read from the text as the build ships it, found without
// regard to case in the first directory that holds the file, and empty (never
// an error) when none does; the game directory ships all twelve.
#include "common/level_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {

TEST(LevelNames, ReadLineByLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string first, second, twelfth;
    };
    const Case cases[] = {
        {"CR LF", "Boarding Pass\r\nRungs\r\n", "Boarding Pass", "Rungs", ""},
        {"LF and no last line end", "Boarding Pass\nRungs", "Boarding Pass", "Rungs", ""},
        {"blanks around a name", "  Boarding Pass \t\r\n\r\nRungs\r\n", "Boarding Pass", "", ""},
        {"lines after the twelfth", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n", "1", "2",
         "12"},
        {"empty", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const common::LevelNames names = common::parse_level_names(c.text);
        EXPECT_EQ(names[0], "");
        EXPECT_EQ(names[1], c.first);
        EXPECT_EQ(names[2], c.second);
        EXPECT_EQ(names[12], c.twelfth);
    }
}

class LevelNamesFile : public qp6test::InScratchDir {};

TEST_F(LevelNamesFile, FoundCaseBlindInTheFirstDirectoryThatHoldsIt) {
    std::filesystem::create_directory("empty");
    std::filesystem::create_directory("data");
    write("data/levnames.txt", "Boarding Pass\r\nRungs\r\n");
    std::filesystem::create_directory("later");
    write("later/LEVNAMES.TXT", "Other\r\n");
    EXPECT_EQ(common::read_level_names({"empty", "data", "later"})[2], "Rungs");
    EXPECT_EQ(common::read_level_names({"missing", "later"})[1], "Other");
    // No file anywhere: no names, and nothing else happens.
    EXPECT_EQ(common::read_level_names({"empty", "missing", ""}), common::LevelNames{});
}

TEST(LevelNamesShipped, TheGameDirectoryNamesAllTwelve) {
    const common::LevelNames names = common::read_level_names({QP6_TEST_GAME_DIR});
    for (size_t n = 1; n <= 12; ++n) EXPECT_NE(names[n], "") << "level " << n;
    EXPECT_EQ(names[1], "Boarding Pass");
    EXPECT_EQ(names[10], "Engine Room");
    EXPECT_EQ(names[12], "Star Charts");
}

}  // namespace
