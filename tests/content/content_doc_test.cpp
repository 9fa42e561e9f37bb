// The players' documentation as shipped: a DOS text file (CR LF, no line
// over 79 characters, plain ASCII) holding the source text unchanged.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace
