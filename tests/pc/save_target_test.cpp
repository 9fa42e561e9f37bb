// What a save may write and what it must leave alone: pipes and sockets
// (never a hang), links resolved as the kernel resolves them, a replaced
// file's access list and attributes, the read-only rule shared by both ways
// of writing, and the cleanup of temporaries that only ever removes a
// killed save's own.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "pc/dos/replace_file.h"
#include "tests/pc/pc_fixture.h"

namespace {

using pctest::mode_of;
using pctest::names_in;
using pctest::run_program;
namespace fs = std::filesystem;

class SaveTarget : public pctest::InScratchDir {};

// A child process that runs `body` and is ended and reaped when this goes.
class Helper {
  public:
    explicit Helper(const std::function<void()>& body) : pid_(::fork()) {
        if (pid_ == 0) {
            body();
            ::_exit(0);
        }
    }
    ~Helper() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

  private:
    pid_t pid_;
};

void make_socket(const std::string& name) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, name.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);  // the socket file stays, with no one listening
}

TEST_F(SaveTarget, APipeOrSocketWithNoReaderIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo("PIPE.LEV", 0644), 0);
    ASSERT_EQ(::mkfifo("PIPE.TXT", 0644), 0);
    make_socket("SOCKET.LEV");
    // Should a write wait for a reader, one comes after a while and takes
    // what was written: the wait would then end in a success.
    Helper rescue([] {
        ::sleep(3);
        for (const char* name : {"PIPE.LEV", "PIPE.TXT"}) {
            const int fd = ::open(name, O_RDONLY | O_NONBLOCK);
            ::usleep(200000);
            ::close(fd);
        }
    });
    struct Case {
        const char* what;
        std::function<bool()> save;
    };
    const Case cases[] = {
        {"a save to a pipe", [] { return pc::write_file_atomic("pipe.lev", {"row"}); }},
        {"a save to a socket", [] { return pc::write_file_atomic("socket.lev", {"row"}); }},
        {"a file opened for output on a pipe",
         [] { return pc::open(1, "PIPE.TXT", pc::OpenMode::output); }},
        {"a file opened for output on a socket",
         [] { return pc::open(1, "SOCKET.LEV", pc::OpenMode::append); }},
    };
    for (const auto& c : cases) {
        bool saved = true;
        auto out = run_program([&] { saved = c.save(); });
        EXPECT_FALSE(saved) << c.what;
        EXPECT_EQ(out.errors, (std::vector<int>{57}))
            << c.what << ": a device that cannot be written";
    }
    EXPECT_EQ(pc::hostfile::replace_file("PIPE.LEV", "x"), ENXIO);
}

TEST_F(SaveTarget, ASignalEndsAWriteToAPipeThatReadsNothing) {
    ASSERT_EQ(::mkfifo("PIPE.LEV", 0644), 0);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t saver = ::getpid();
    // A reader that reads nothing until the save has filled the pipe and a
    // SIGTERM has come; then, much later, all of it.
    Helper reader([&] {
        const int fd = ::open("PIPE.LEV", O_RDONLY | O_NONBLOCK);
        (void)!::write(ready[1], "r", 1);
        for (int queued = 0; queued < 65536;) {
            ::usleep(10000);
            ::ioctl(fd, FIONREAD, &queued);
        }
        ::kill(saver, SIGTERM);
        ::sleep(3);
        ::fcntl(fd, F_SETFL, 0);
        char buf[65536];
        while (::read(fd, buf, sizeof buf) > 0) {
        }
    });
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    bool saved = true, after = false;
    auto out = run_program([&] {
        saved = pc::write_file_atomic("PIPE.LEV", {std::string(1 << 20, 'r')});
        pc::print("x");  // the next call of the program ends it
        after = true;
    });
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_FALSE(saved) << "the write was given up at the signal";
    EXPECT_EQ(out.errors, (std::vector<int>{57}));
    EXPECT_FALSE(after) << "the signal ended the program";
}

TEST_F(SaveTarget, ALinkIsResolvedAsTheKernelResolvesIt) {
    // D is a link to o/deep, so D/.. is o, not this directory.
    fs::create_directories("o/deep");
    fs::create_directory_symlink("o/deep", "D");
    write("o/T.LEV", "old\r\n");
    write("T.LEV", "mine\r\n");
    fs::create_symlink("D/../T.LEV", "L.LEV");
    fs::create_symlink("D/../NEW.LEV", "N.LEV");
    auto out = run_program([] {
        EXPECT_TRUE(pc::write_file_atomic("L.LEV", {"saved"}));
        EXPECT_TRUE(pc::write_file_atomic("N.LEV", {"made"}));
    });
    EXPECT_TRUE(out.errors.empty());
    EXPECT_EQ(read("o/T.LEV"), "saved\r\n") << "the file the link names";
    EXPECT_EQ(read("T.LEV"), "mine\r\n") << "an unrelated file";
    EXPECT_EQ(read("o/NEW.LEV"), "made\r\n");
    EXPECT_TRUE(fs::is_symlink("L.LEV"));
    EXPECT_EQ(names_in("."), (std::vector<std::string>{"D", "L.LEV", "N.LEV", "T.LEV", "o"}));
    EXPECT_EQ(names_in("o"), (std::vector<std::string>{"NEW.LEV", "T.LEV", "deep"}));
}

// An access list in the kernel's own form: the owner rw, user 1234 rw, the
// group r, a mask of rw, others nothing (what setfacl -m u:1234:rw makes of
// a file of mode 640).
std::string access_list() {
    auto entry = [](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        std::string e(8, '\0');
        std::memcpy(&e[0], &tag, 2);
        std::memcpy(&e[2], &perm, 2);
        std::memcpy(&e[4], &id, 4);
        return e;
    };
    const std::uint32_t version = 2, none = 0xffffffff;
    std::string acl(4, '\0');
    std::memcpy(&acl[0], &version, 4);
    acl += entry(0x01, 6, none);  // owner
    acl += entry(0x02, 6, 1234);  // a named user
    acl += entry(0x04, 4, none);  // the owning group
    acl += entry(0x10, 6, none);  // the mask
    acl += entry(0x20, 0, none);  // others
    return acl;
}

std::string attribute(const std::string& file, const char* name) {
    char buf[4096];
    const ssize_t n = ::getxattr(file.c_str(), name, buf, sizeof buf);
    return n < 0 ? "(none)" : std::string(buf, static_cast<size_t>(n));
}

TEST_F(SaveTarget, AReplacedFileKeepsItsAccessListAndAttributes) {
    write("SHARED.LEV", "old\r\n");
    ::chmod("SHARED.LEV", 0640);
    const std::string acl = access_list();
    if (::setxattr("SHARED.LEV", "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no access lists: " << std::strerror(errno);
    ASSERT_EQ(::setxattr("SHARED.LEV", "user.origin", "made here", 9, 0), 0);
    write("PLAIN.LEV", "old\r\n");
    ::chmod("PLAIN.LEV", 0640);
    const unsigned shared_mode = mode_of("SHARED.LEV");
    auto out = run_program([] {
        EXPECT_TRUE(pc::write_file_atomic("shared.lev", {"new"}));
        EXPECT_TRUE(pc::write_file_atomic("plain.lev", {"new"}));
    });
    EXPECT_TRUE(out.errors.empty());
    EXPECT_EQ(read("SHARED.LEV"), "new\r\n");
    EXPECT_EQ(attribute("SHARED.LEV", "system.posix_acl_access"), acl);
    EXPECT_EQ(attribute("SHARED.LEV", "user.origin"), "made here");
    EXPECT_EQ(mode_of("SHARED.LEV"), shared_mode) << "the group gains nothing";
    EXPECT_EQ(attribute("PLAIN.LEV", "system.posix_acl_access"), "(none)");
    EXPECT_EQ(mode_of("PLAIN.LEV"), 0640u);
}

TEST_F(SaveTarget, ReadOnlyIsOneRuleForASaveAndAFileOpenedForOutput) {
    struct Case {
        unsigned mode;
        bool read_only;
    };
    const Case cases[] = {
        {0444, true},  {0400, true},  {0555, true},  {0044, true},  {0000, true},
        {0644, false}, {0600, false}, {0200, false}, {0640, false}, {0777, false},
    };
    for (const auto& c : cases) {
        for (int way = 0; way < 2; ++way) {
            write("F.LEV", "old");
            ::chmod("F.LEV", c.mode);
            auto out = run_program([&] {
                if (way == 0) {
                    pc::write_file_atomic("F.LEV", {"new"});
                } else if (pc::open(1, "F.LEV", pc::OpenMode::output)) {
                    pc::write_file(1, "new");
                    pc::close(1);
                }
            });
            const char* what = way == 0 ? "a save" : "an output file";
            EXPECT_EQ(out.errors, c.read_only ? std::vector<int>{70} : std::vector<int>{})
                << std::oct << c.mode << ", " << what;
            EXPECT_EQ(read("F.LEV"), c.read_only ? "old" : "new\r\n")
                << std::oct << c.mode << ", " << what;
            ::chmod("F.LEV", 0644);
        }
    }
}

// A temporary as a save leaves it when it is killed before its rename.
void plant_abandoned(const std::string& name) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0200);
    (void)!::write(fd, "half", 4);
    ::fchmod(fd, 0200);
    ::close(fd);
}

TEST_F(SaveTarget, TheCleanupRemovesOnlyAKilledSavesOwnTemporaries) {
    write("level.lev", "old\r\n");
    // A save killed again and again leaves nothing after the next save.
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            for (;;) pc::hostfile::replace_file("level.lev", std::string(20000, 'r'));
        ::usleep(static_cast<useconds_t>(200 + 150 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string abandoned = ".qp6~" + std::to_string(gone) + "~a1b2c3";
    plant_abandoned(abandoned);
    // One killed just before its rename: the final mode, and the time a
    // temporary has from its last write to its rename.
    const std::string before_rename = ".qp6~" + std::to_string(gone) + "~g7h8i9";
    write(before_rename, "whole");
    const timespec marked[2] = {{315532800, 0}, {315532800, 0}};
    ::utimensat(AT_FDCWD, before_rename.c_str(), marked, 0);
    // A save in progress in another PID namespace: its number means no
    // process here, but it holds its temporary locked.
    const std::string live = ".qp6~" + std::to_string(gone) + "~d4e5f6";
    plant_abandoned(live);
    int locked[2];
    ASSERT_EQ(::pipe(locked), 0);
    auto writer = std::make_unique<Helper>([&] {
        const int fd = ::open(live.c_str(), O_WRONLY);
        ::flock(fd, LOCK_EX);
        (void)!::write(locked[1], "l", 1);
        ::pause();
    });
    char c;
    ASSERT_EQ(::read(locked[0], &c, 1), 1);
    // The user's own files, whatever their names look like.
    const std::vector<std::string> users = {".qp6~4000000~diary1", ".qp6~notes", "qp6~9~a1b2c3"};
    for (const auto& name : users) write(name, "mine");
    run_program([] { EXPECT_TRUE(pc::write_file_atomic("LEVEL.LEV", {"saved"})); });
    EXPECT_EQ(read("level.lev"), "saved\r\n");
    std::vector<std::string> expected = users;
    expected.push_back("level.lev");
    expected.push_back(live);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in("."), expected) << "the abandoned one went, the live one stayed";
    for (const auto& name : users) EXPECT_EQ(read(name), "mine");
    // Once its writer is gone, the live one is abandoned too.
    writer.reset();
    ::close(locked[0]);
    ::close(locked[1]);
    run_program([] { EXPECT_TRUE(pc::write_file_atomic("LEVEL.LEV", {"again"})); });
    expected.erase(std::find(expected.begin(), expected.end(), live));
    EXPECT_EQ(names_in("."), expected);
}

}  // namespace
