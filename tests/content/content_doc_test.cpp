// The players' documentation as shipped: a DOS text file (CR LF, no line
// over 79 characters, plain ASCII) holding the source text unchanged, with
// a picture of the world map as shipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness_run.h"

namespace {

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Documentation, ShippedAsDosTextOfTheSource) {
    const std::string shipped = read_all(qp6test::game_dir() + "/QP6.DOC");
    const std::string source = read_all(std::string(QP6_SOURCE_DIR) + "/data/QP6.DOC.txt");
    ASSERT_FALSE(shipped.empty());
    ASSERT_FALSE(source.empty());
    std::string expected;
    for (char c : source) {
        if (c == '\n') expected += '\r';
        expected += c;
    }
    EXPECT_EQ(shipped, expected);

    size_t line = 1, length = 0;
    for (size_t i = 0; i < shipped.size(); ++i) {
        const auto c = static_cast<unsigned char>(shipped[i]);
        if (c == '\r') {
            EXPECT_TRUE(i + 1 < shipped.size() && shipped[i + 1] == '\n') << "line " << line;
            continue;
        }
        if (c == '\n') {
            EXPECT_TRUE(i > 0 && shipped[i - 1] == '\r') << "line " << line;
            EXPECT_LE(length, 79u) << "line " << line;
            ++line;
            length = 0;
            continue;
        }
        EXPECT_TRUE(c >= 32 && c < 127) << "line " << line << " byte " << int(c);
        ++length;
    }
    EXPECT_EQ(shipped.substr(shipped.size() - 2), "\r\n");
}

std::vector<std::string> source_lines(const std::string& relative) {
    std::istringstream in(read_all(std::string(QP6_SOURCE_DIR) + "/" + relative));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The picture of the world map in the documentation is drawn from the
// shipped map, two characters a cell: "::" a path, "**" the start, the level
// number at each entrance, blank for scenery; below it the level names.
TEST(Documentation, MapPictureIsTheShippedMap) {
    const auto map = source_lines("data/map.txt");
    const auto names = source_lines("data/level_names.txt");
    ASSERT_GE(map.size(), 9u);
    ASSERT_GE(names.size(), 12u);
    const std::string frame = "    +" + std::string(40, '-') + "+";
    std::string expected = frame + "\n";
    for (size_t y = 0; y < 9; ++y) {
        std::string row;
        for (char c : map[y]) {
            if (c == '-')
                row += "::";
            else if (c == '!')
                row += "**";
            else if (c >= 'A' && c <= 'L')
                row += (c - 'A' + 1 < 10 ? " " : "") + std::to_string(c - 'A' + 1);
            else
                row += "  ";
        }
        expected += "    |" + row + "|\n";
    }
    expected += frame + "\n";
    for (size_t n = 0; n < 6; ++n) {
        char line[80];
        std::snprintf(line, sizeof line, "    %2zu  %-20s%2zu  %s", n + 1, names[n].c_str(), n + 7,
                      names[n + 6].c_str());
        expected += std::string(line) + "\n";
    }
    const std::string doc = read_all(std::string(QP6_SOURCE_DIR) + "/data/QP6.DOC.txt");
    EXPECT_NE(doc.find(expected), std::string::npos) << "QP6.DOC should hold:\n" << expected;
}

}  // namespace
