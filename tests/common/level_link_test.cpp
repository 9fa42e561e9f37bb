// qp6 link and qp6 unlink, run as the player runs them: a level and its
// pictures come back byte for byte, and every kind of bad link gets one
// message and writes nothing.
#include "tools/qp6/level_link.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace qp6tool {
namespace {

namespace fs = std::filesystem;

// Drives the qp6 tool through the shell and checks what it prints, its exit status and the files
// it leaves. A good link is made by qp6 link from files in a scratch directory and unpacked again
// by qp6 unlink. Bad links are built in the test process, by link_fragment or, for a body with a
// malformed size, by link_of_body. The fixture keeps the text of the latest run in two members, so
// a check on them has to come before the next run.
class Qp6Link : public qp6test::InScratchDir {
  protected:
    // Runs the tool; its output and its messages are kept.
    int run(const std::string& args) {
        // The shell parses the whole string, so args may hold quotes, a redirection or a pipeline.
        // The redirections added at the end bind to the last command of a pipeline, and the status
        // is that command's too.
        const std::string command = std::string(QP6_TEST_TOOL) + " " + args + " >out.txt 2>err.txt";
        const int r = std::system(command.c_str());
        out = read("out.txt");
        err = read("err.txt");
        // A tool ended by a signal has no exit status; -1 then matches none of the expected
        // values.
        return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    }
    // directory_iterator gives entries in no fixed order, so the names are sorted before they are
    // compared with a list.
    std::vector<std::string> listing(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string out, err;
};

// With the defaults, eight blank rows and a ninth of 20 "#", each ended by CR LF: 9 x 22 = 198
// bytes. A count below nine gives blank rows alone.
std::string rows(int count = 9, int width = 20) {
    std::string s;
    for (int r = 0; r < count; ++r)
        s += std::string(static_cast<size_t>(width), r == 8 ? '#' : ' ') + "\r\n";
    return s;
}

// 320 characters are the 16 x 20 pixels of one picture.
const std::string picture = "\"" + std::string(320, 'A') + "\"\r\n";

// A link of `body` as it follows the packed form's header, with its CRC
// right: for bodies that qp6 link never writes.
std::string link_of_body(const std::string& body) {
    // Eight hex digits and the closing zero.
    char crc[9];
    std::snprintf(
        crc, sizeof crc, "%08lx",
        crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())) &
            0xFFFFFFFFUL);
    const std::string packed = "QP6 LEVEL 1 " + std::string(crc) + "\n" + body;
    // Zeroed allocator fields make zlib use its own allocator.
    z_stream z{};
    // Window bits of -15 ask for raw deflate data, without the zlib header and checksum.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream. A buffer of that size lets the single Z_FINISH
    // call below write everything; total_out then gives the real length.
    std::string out(deflateBound(&z, packed.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text = "#level=";
    unsigned v = 0;
    int bits = 0;
    // Six bits go out at a time, highest first, while the rest wait in the low end of v. Bytes FF
    // 00: the first gives 63, "_", and leaves two bits; the second makes ten, gives 48, "w", and
    // leaves four. Bits already written stay in v but the mask drops them. The unsigned char keeps
    // bytes from 128 up from being sign-extended.
    for (unsigned char c : out) {
        v = (v << 8) | c;
        for (bits += 8; bits >= 6; bits -= 6) text += digits[(v >> (bits - 6)) & 63];
    }
    // The two or four bits left are filled up with zeros on the right, without "=" padding: the
    // four zero bits of the example become "A", so FF 00 ends as "_wA".
    if (bits > 0) text += digits[(v << (6 - bits)) & 63];
    return text;
}

TEST_F(Qp6Link, LevelAndItsPicturesComeBackByteForByte) {
    fs::create_directory("src");
    // one name quoted, one in another case than the file, one missing
    const std::string level = rows() + "\"ART.PIC\",door.pic,GONE.PIC\r\n";
    write("src/MINE.LEV", level);
    write("src/ART.PIC", picture);
    // The extra byte after the picture line would be lost if the file were decoded and written
    // anew instead of carried as it is.
    write("src/DOOR.PIC", picture + "x");
    ASSERT_EQ(run("link src/MINE.LEV --base https://example.org/qp6/"), 0) << err;
    ASSERT_EQ(out.rfind("https://example.org/qp6/#level=", 0), 0u) << out;
    // A missing picture is reported, yet the status stays 0 and the link is still made.
    EXPECT_NE(err.find("GONE.PIC is not beside the level"), std::string::npos) << err;
    // Drops the line end, which would otherwise stand inside the quoted argument below.
    const std::string link = out.substr(0, out.size() - 1);
    EXPECT_EQ(
        link.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_",
                               link.find('=') + 1),
        std::string::npos)
        << "URL-safe";

    fs::create_directory("dest");
    ASSERT_EQ(run("unlink '" + link + "' dest"), 0) << err;
    EXPECT_EQ(listing("dest"), (std::vector<std::string>{"ART.PIC", "DOOR.PIC", "MINE.LEV"}));
    EXPECT_EQ(read("dest/MINE.LEV"), level);
    EXPECT_EQ(read("dest/ART.PIC"), picture);
    EXPECT_EQ(read("dest/DOOR.PIC"), picture + "x");

    // a file of the same name is kept unless --replace is given
    write("dest/mine.lev", "old");
    // With the upper-case file gone, the old level exists under its lower-case name alone, so the
    // clash must be found without regard to case.
    fs::remove("dest/MINE.LEV");
    write("dest/mine.lev", "old");
    EXPECT_EQ(run("unlink '" + link + "' dest"), 1);
    EXPECT_EQ(read("dest/mine.lev"), "old");
    ASSERT_EQ(run("unlink '" + link + "' dest --replace"), 0) << err;
    EXPECT_EQ(read("dest/mine.lev"), level);

    // the link handed on from qp6 link, through a pipe and from a file
    fs::create_directory("piped");
    fs::create_directory("filed");
    write("link.txt", link + "\n");
    // The string starts with arguments because run puts the tool's name in front. The first tool's
    // message on GONE.PIC goes to /dev/null.
    const std::string pipe = "link src/MINE.LEV 2>/dev/null | " + std::string(QP6_TEST_TOOL);
    ASSERT_EQ(run(pipe + " unlink - piped"), 0) << err;
    ASSERT_EQ(run("unlink - filed < link.txt"), 0) << err;
    for (const char* dir : {"piped", "filed"}) {
        EXPECT_EQ(listing(dir), (std::vector<std::string>{"ART.PIC", "DOOR.PIC", "MINE.LEV"}));
        EXPECT_EQ(read(std::string(dir) + "/MINE.LEV"), level) << dir;
    }
}

TEST_F(Qp6Link, ABadLinkGetsOneMessageAndWritesNothing) {
    const std::string good = link_fragment({{"MINE.LEV", rows()}, {"ART.PIC", picture}});
    std::string damaged = good;
    // Picks a letter that differs from the one there, so the link is sure to change while staying
    // within the alphabet.
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string link;
        const char* message;
    };
    // Links from link_fragment pass the damage check and so reach the checks on names, rows and
    // repeats. The 70000 added letters exceed 65536, and length must be reported before damage.
    // The last case adds 2 MiB of blanks that deflate to a few KiB, so the link itself is short
    // enough and the limit on unpacked size has to stop it.
    const Case cases[] = {
        {"damaged", good.substr(0, 20) + "*" + good.substr(21), "damaged or cut short"},
        {"changed", damaged, "damaged or cut short"},
        {"truncated", good.substr(0, good.size() / 2), "damaged or cut short"},
        {"over 64 KiB", good + std::string(70000, 'A'), "longer than 64 KiB"},
        {"no level", "https://example.org/", "holds no level"},
        {"a path", link_fragment({{"../MINE.LEV", rows()}}), "not a plain level file name"},
        {"a drive", link_fragment({{"C:MINE.LEV", rows()}}), "not a plain level file name"},
        {"a device", link_fragment({{"MINE.LEV", rows()}, {"LPT1.PIC", picture}}),
         "not a plain picture file name"},
        {"a device level", link_fragment({{"CON.LEV", rows()}}), "not a plain level file name"},
        {"a picture first", link_fragment({{"ART.PIC", picture}}), "not a plain level file name"},
        {"eight rows", link_fragment({{"MINE.LEV", rows(8)}}), "does not parse: it has 8 rows"},
        {"a short row", link_fragment({{"MINE.LEV", rows(9, 19)}}),
         "does not parse: row 1 has 19 tiles"},
        {"a file twice",
         link_fragment({{"MINE.LEV", rows()}, {"A.PIC", picture}, {"a.pic", picture}}),
         "holds a.pic twice"},
        {"a size past any number", link_of_body("MINE.LEV 99999999999999999999999\n" + rows()),
         "damaged or cut short"},
        {"unpacks huge", link_fragment({{"MINE.LEV", rows() + std::string(2 << 20, ' ')}}),
         "more than a level and its pictures"},
    };
    // Each case gets its own empty dest, so a file left by one cannot hide or cause a failure in
    // the next.
    for (const Case& c : cases) {
        fs::create_directory("dest");
        EXPECT_EQ(run("unlink '" + c.link + "' dest"), 1) << c.what;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find("nothing was written"), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": one message";
        EXPECT_TRUE(listing("dest").empty()) << c.what;
        fs::remove_all("dest");
    }
}

TEST_F(Qp6Link, LinkRefusesALevelThatDoesNotParseOrHasNoPlainName) {
    write("SHORT.LEV", rows(5));
    EXPECT_EQ(run("link SHORT.LEV"), 1);
    EXPECT_NE(err.find("does not parse: it has 5 rows"), std::string::npos) << err;
    // The rows are good here, so the refusal can come from the blank in the name alone.
    write("a b.LEV", rows());
    EXPECT_EQ(run("link 'a b.LEV'"), 1);
    EXPECT_NE(err.find("NAME.LEV"), std::string::npos) << err;
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace qp6tool
