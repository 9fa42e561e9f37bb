// Host file operations shared by every reader and writer (see host_io.h).
#include "pc/dos/host_io.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace pc::hostfile {

bool read_only(mode_t mode) {
    return !(mode & S_IWUSR);
}

int open_for_writing(const std::string& path, int flags, mode_t create_mode) {
    // O_NONBLOCK: opening a pipe waits for a reader, for ever if none comes
    // (and a signal handler that restarts calls never ends that wait).
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | flags, create_mode);
    return fd;
}

namespace {

// SIGPIPE held back while writing: a reader that goes away is a failed
// write (EPIPE), not the end of a program with unsaved work.
class NoSigpipe {
  public:
    NoSigpipe() {
        sigset_t pipe_only;
        sigemptyset(&pipe_only);
        sigaddset(&pipe_only, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        was_pending_ = sigismember(&pending, SIGPIPE) == 1;
        blocked_ = ::sigprocmask(SIG_BLOCK, &pipe_only, &old_) == 0;
    }
    ~NoSigpipe() {
        if (!blocked_) return;
        // A SIGPIPE of our own write is taken before the mask comes back.
        sigset_t pipe_only;
        sigemptyset(&pipe_only);
        sigaddset(&pipe_only, SIGPIPE);
        if (!was_pending_) {
            const timespec none{0, 0};
            while (::sigtimedwait(&pipe_only, nullptr, &none) == SIGPIPE) {
            }
        }
        ::sigprocmask(SIG_SETMASK, &old_, nullptr);
    }
    NoSigpipe(const NoSigpipe&) = delete;
    NoSigpipe& operator=(const NoSigpipe&) = delete;

  private:
    sigset_t old_{};
    bool blocked_ = false;
    bool was_pending_ = false;
};

}  // namespace

int write_all(int fd, const std::string& bytes) {
    NoSigpipe no_sigpipe;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w >= 0) {
            done += static_cast<size_t>(w);
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
        // A full pipe: wait until its reader takes some. poll() is never
        // restarted after a signal handler, so a signal ends the wait.
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, -1) < 0) return errno;
    }
    return 0;
}

namespace {

constexpr size_t chunk = 65536;

ReadResult read_all(int fd, size_t limit, std::string& bytes, int& error) {
    char buf[chunk];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got == 0) return ReadResult::ok;
        if (got < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, -1) >= 0) continue;
            }
            error = errno;
            return ReadResult::read_failed;
        }
        if (bytes.size() + static_cast<size_t>(got) > limit) return ReadResult::too_large;
        bytes.append(buf, static_cast<size_t>(got));
    }
}

}  // namespace

ReadResult read_bounded(const std::string& path, size_t limit, Streams streams, std::string& bytes,
                        int& error) {
    bytes.clear();
    error = 0;
    // Where streams are refused, the open must not wait for a pipe's writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC |
                                            (streams == Streams::refused ? O_NONBLOCK : 0));
    if (fd < 0) {
        error = errno;
        return ReadResult::cannot_open;
    }
    struct stat st {};
    ReadResult result = ReadResult::ok;
    if (::fstat(fd, &st) != 0) {
        error = errno;
        result = ReadResult::read_failed;
    } else if (S_ISREG(st.st_mode)) {
        if (static_cast<unsigned long long>(st.st_size) > limit)
            result = ReadResult::too_large;
        else
            result = read_all(fd, limit, bytes, error);
    } else if (S_ISDIR(st.st_mode) || streams == Streams::refused) {
        result = ReadResult::not_a_file;
    } else {
        result = read_all(fd, limit, bytes, error);
    }
    ::close(fd);
    if (result != ReadResult::ok) bytes.clear();
    return result;
}

ReadResult read_bounded(int fd, size_t limit, std::string& bytes, int& error) {
    bytes.clear();
    error = 0;
    const ReadResult result = read_all(fd, limit, bytes, error);
    if (result != ReadResult::ok) bytes.clear();
    return result;
}

std::string read_problem(ReadResult result, int error, size_t limit) {
    switch (result) {
        case ReadResult::ok:
            return "";
        case ReadResult::cannot_open:
            return "cannot open the file for reading" +
                   (error == ENOENT ? std::string() : ": " + std::string(std::strerror(error)));
        case ReadResult::not_a_file:
            return "not a file (a directory, a device or a pipe); not read";
        case ReadResult::too_large: {
            const bool mib = limit >= (1u << 20);
            return "larger than " + std::to_string(mib ? limit >> 20 : limit >> 10) +
                   (mib ? " MiB" : " KiB") + "; not read";
        }
        case ReadResult::read_failed:
            return "cannot read the file: " + std::string(std::strerror(error));
    }
    return "";
}

}  // namespace pc::hostfile
