// The save of the user's work: every way a typed name can fail to save comes
// back to the caller as its DOS error number, with the old file as it was
// and the program's handler untouched; what is not a write error still goes
// to the handler.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/dos/replace_file.h"
#include "tests/pc/pc_fixture.h"

namespace {

using pctest::run_program;
namespace fs = std::filesystem;

class SaveFile : public pctest::InScratchDir {};

// The level editor's way: the lines written whole.
pc::FileWriter lines_writer(std::vector<std::string> lines) {
    return [lines](const std::string& name) { pc::write_file_atomic(name, lines); };
}

TEST_F(SaveFile, EachFailureComesBackAsItsNumberAndLeavesTheFilesAsTheyWere) {
    struct Case {
        std::string typed;
        int error;
        const char* why;
    };
    const Case cases[] = {
        {"LEVEL", 0, "a plain new name"},
        {"old", 0, "an old file, named in another case, is replaced"},
        {"", pc::err_bad_file_name, "nothing but the extension"},
        {"...", pc::err_bad_file_name, "only dots"},
        {"C:", pc::err_bad_file_name, "only a drive"},
        {"SUB\\", pc::err_bad_file_name, "only a directory"},
        {std::string(252, 'n'), pc::err_bad_file_name, "a name longer than 255 with .LEV"},
        {"A:LEVEL", pc::err_disk_not_ready, "no disk in drive A"},
        {"NODIR\\LEVEL", pc::err_path_not_found, "no such directory"},
        {"LOCKED", pc::err_permission_denied, "a read-only file"},
        {"BLOCKED", pc::err_path_file_access, "a directory of that name"},
    };
    for (const Case& c : cases) {
        write("OLD.LEV", "old\r\n");
        write("locked.lev", "kept\r\n");
        ::chmod("locked.lev", 0444);
        fs::create_directories("SUB");
        fs::create_directories("BLOCKED.LEV");
        int returned = -1;
        auto out = run_program([&] {
            returned = pc::save_file(c.typed, ".LEV", lines_writer({"row 1", "row 2"}));
        });
        EXPECT_EQ(returned, c.error) << c.why;
        EXPECT_TRUE(out.errors.empty()) << c.why << ": the handler is not called";
        if (c.error == 0) {
            fs::path saved = c.typed == "old" ? "OLD.LEV" : c.typed + ".LEV";
            EXPECT_EQ(read(saved), "row 1\r\nrow 2\r\n") << c.why;
        } else {
            EXPECT_EQ(read("OLD.LEV"), "old\r\n") << c.why;
        }
        EXPECT_EQ(read("locked.lev"), "kept\r\n") << c.why;
        EXPECT_FALSE(fs::exists(".LEV")) << c.why;
        EXPECT_FALSE(fs::exists("....LEV")) << c.why;
        EXPECT_FALSE(fs::exists("SUB/.LEV")) << c.why;
        EXPECT_TRUE(fs::is_empty("BLOCKED.LEV")) << c.why;
        for (const auto& e : fs::directory_iterator("."))
            EXPECT_FALSE(pc::hostfile::is_temporary_name(e.path().filename()))
                << c.why << ": a temporary is left";
        ::chmod("locked.lev", 0644);
        for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    }
}

TEST_F(SaveFile, TheHandlerIsThereAgainAfterAFailedSave) {
    write("locked.pic", "kept\r\n");
    ::chmod("locked.pic", 0444);
    std::vector<int> returned;
    auto out = run_program([&] {
        returned.push_back(pc::save_file("LOCKED", ".pic", lines_writer({"\"x\""})));
        pc::raise_error(pc::err_illegal_function_call);
        returned.push_back(pc::save_file("GOOD", ".pic", lines_writer({"\"x\""})));
    });
    EXPECT_EQ(returned, (std::vector<int>{pc::err_permission_denied, 0}));
    EXPECT_EQ(out.errors, (std::vector<int>{pc::err_illegal_function_call}));
    EXPECT_EQ(read("GOOD.pic"), "\"x\"\r\n");
}

TEST_F(SaveFile, AnErrorThatIsNoWriteErrorStillGoesToTheHandler) {
    // A colour with no character, met while the file is written: the
    // program's own error, not the user's to mend by another name.
    int returned = -1;
    auto out = run_program([&] {
        returned = pc::save_file("PIC", ".pic", [](const std::string& name) {
            pc::raise_error(pc::err_illegal_function_call);
            pc::write_file_atomic(name, {"after"});
        });
    });
    EXPECT_EQ(returned, 0);
    EXPECT_EQ(out.errors, (std::vector<int>{pc::err_illegal_function_call}));
    EXPECT_EQ(read("PIC.pic"), "after\r\n");
}

}  // namespace
