// The PC's own inputs, the settings file and the input script, are read
// with a bound: a link to /dev/zero, a pipe or a huge file refuses the start
// with one line naming the file, and nothing waits for a pipe's writer.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "pc/machine/options.h"
#include "tests/pc/pc_fixture.h"

namespace {

using pctest::run_program;
namespace fs = std::filesystem;

class BoundedInput : public pctest::InScratchDir {};

// The first line a refused start wrote to stderr.
std::string refusal(const pctest::Given& given) {
    testing::internal::CaptureStderr();
    run_program([] {}, given);
    const std::string text = testing::internal::GetCapturedStderr();
    return text.substr(0, text.find('\n'));
}

TEST_F(BoundedInput, ASettingsFileThatIsNoFileOrTooLargeRefusesTheStart) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* message;  // after the file's name
    };
    const Case cases[] = {
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         ": not a file (a directory, a device or a pipe); not read"},
        {"a pipe no one writes", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); },
         ": not a file (a directory, a device or a pipe); not read"},
        {"a directory", [](const std::string& p) { fs::create_directory(p); },
         ": not a file (a directory, a device or a pipe); not read"},
        {"a file of 2 MiB", [](const std::string& p) { write(p, std::string(2 << 20, '#')); },
         ": larger than 1 MiB; not read"},
    };
    for (const auto& c : cases) {
        const fs::path config = dir_ / c.what;
        fs::create_directories(config / "quilpap6");
        const std::string path = (config / "quilpap6" / "settings.ini").string();
        c.make(path);
        // Should the start wait for a writer of the pipe, one comes and
        // gives it a good setting: the start would then go on.
        pid_t rescue = ::fork();
        if (rescue == 0) {
            ::sleep(3);
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) (void)!::write(fd, "scale = 2\n", 10);
            ::_exit(0);
        }
        pctest::Given given;
        given.env = {{"XDG_CONFIG_HOME", config.string()}};
        given.status = 2;
        EXPECT_EQ(refusal(given), "pctest: " + path + c.message) << c.what;
        ::kill(rescue, SIGKILL);
        ::waitpid(rescue, nullptr, 0);
    }
}

// A pipe whose other end a child fills with `bytes`, as /proc names it.
class FedPipe {
  public:
    explicit FedPipe(const std::string& bytes) {
        int ends[2];
        if (::pipe(ends) != 0) return;
        writer_ = ::fork();
        if (writer_ == 0) {
            ::close(ends[0]);
            size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t w = ::write(ends[1], bytes.data() + done, bytes.size() - done);
                if (w <= 0) break;
                done += static_cast<size_t>(w);
            }
            ::_exit(0);
        }
        ::close(ends[1]);
        read_end_ = ends[0];
    }
    ~FedPipe() {
        ::close(read_end_);
        ::kill(writer_, SIGKILL);
        ::waitpid(writer_, nullptr, 0);
    }
    FedPipe(const FedPipe&) = delete;
    FedPipe& operator=(const FedPipe&) = delete;
    std::string path() const { return "/proc/self/fd/" + std::to_string(read_end_); }

  private:
    int read_end_ = -1;
    pid_t writer_ = -1;
};

TEST_F(BoundedInput, AScriptIsReadUpToItsBoundFromAFileOrAPipe) {
    fs::create_symlink("/dev/zero", "zero.script");
    const std::string huge(17 << 20, '#');
    write("huge.script", huge);
    for (const std::string name : {"zero.script", "huge.script"}) {
        pctest::Given given("", {{"QP6_SCRIPT", name}});
        given.status = 2;
        EXPECT_EQ(refusal(given), "pctest: " + name + ": larger than 16 MiB; not read");
    }
    {
        FedPipe pipe(huge);
        pctest::Given given("", {{"QP6_SCRIPT", pipe.path()}});
        given.status = 2;
        EXPECT_EQ(refusal(given), "pctest: " + pipe.path() + ": larger than 16 MiB; not read");
    }
    // A script may come from a pipe, as from a shell's <(...).
    FedPipe pipe("# from a pipe\ntype AB\n");
    std::string typed;
    run_program(
        [&] {
            for (int i = 0; i < 2; ++i) typed += pc::wait_key();
        },
        pctest::Given("", {{"QP6_SCRIPT", pipe.path()}}));
    EXPECT_EQ(typed, "AB");
}

}  // namespace
