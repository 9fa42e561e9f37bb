// Replacing a whole host file safely (see replace_file.h): a temporary in the
// file's own directory, renamed over it; links and devices written through.
#include "pc/dos/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace pc::hostfile {

namespace fs = std::filesystem;

namespace {

const std::string temporary_prefix = ".qp6~";
constexpr size_t temporary_suffix_length = 6;
constexpr int most_link_hops = 40;

int write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(w);
    }
    return 0;
}

// The process id a temporary's name carries; -1 when it is no temporary.
long temporary_owner(const std::string& name) {
    if (name.compare(0, temporary_prefix.size(), temporary_prefix) != 0) return -1;
    size_t i = temporary_prefix.size();
    const size_t digits_start = i;
    long pid = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - digits_start < 10)
        pid = pid * 10 + (name[i++] - '0');
    if (i == digits_start || pid <= 0 || i >= name.size() || name[i] != '~') return -1;
    ++i;
    if (name.size() - i != temporary_suffix_length) return -1;
    for (; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return -1;
    }
    return pid;
}

// Removes the temporaries of saves that were killed before their rename: a
// plain file of the pattern whose process no longer runs. A save still in
// progress in another program keeps its temporary.
void remove_abandoned_temporaries(int dir_fd) {
    const int list_fd = ::dup(dir_fd);
    if (list_fd < 0) return;
    DIR* dir = ::fdopendir(list_fd);
    if (!dir) {
        ::close(list_fd);
        return;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const long pid = temporary_owner(name);
        if (pid < 0) continue;
        if (pid != static_cast<long>(::getpid()) &&
            !(::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
            continue;
        struct stat st {};
        if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        ::unlinkat(dir_fd, name.c_str(), 0);
    }
    ::closedir(dir);
}

std::string random_suffix() {
    static std::uint64_t state = 0;
    if (state == 0) {
        timespec ts{};
        ::clock_gettime(CLOCK_REALTIME, &ts);
        state = (static_cast<std::uint64_t>(ts.tv_nsec) << 20) ^
                static_cast<std::uint64_t>(ts.tv_sec) ^
                (static_cast<std::uint64_t>(::getpid()) << 40) ^ 0x9e3779b97f4a7c15ull;
    }
    std::string s;
    for (size_t i = 0; i < temporary_suffix_length; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        s += "0123456789abcdefghijklmnopqrstuvwxyz"[state % 36];
    }
    return s;
}

// Follows symbolic links from `path` to what they finally name. A link into
// /proc (the kernel's links to open files, /dev/stdout among them) names no
// path that could be replaced: `kernel_link` is then set.
int follow_links(const std::string& path, std::string& target, bool& kernel_link) {
    std::string at = path;
    kernel_link = false;
    for (int hop = 0; hop <= most_link_hops; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) return errno;
            target = at;  // a link to a name not there yet creates it
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = at;
            return 0;
        }
        std::error_code ec;
        const fs::path link_text = fs::read_symlink(at, ec);
        if (ec) return ec.value();
        const fs::path next =
            link_text.is_absolute() ? link_text : fs::path(at).parent_path() / link_text;
        at = next.lexically_normal().string();
        if (at.compare(0, 6, "/proc/") == 0) {
            kernel_link = true;
            target = path;
            return 0;
        }
    }
    return ELOOP;
}

// Writes into what is there: a device, a pipe, a terminal.
int write_in_place(const std::string& path, const std::string& bytes, bool truncate) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (truncate ? O_TRUNC : 0));
    if (fd < 0) return errno;
    int e = write_all(fd, bytes);
    if (::close(fd) != 0 && e == 0) e = errno;
    return e;
}

mode_t created_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// The temporary, written, flushed and given the old file's mode and owner.
int write_temporary(int dir_fd, std::string& name, const std::string& bytes, mode_t mode,
                    const struct stat* old) {
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = temporary_prefix + std::to_string(::getpid()) + "~" + random_suffix();
        fd = ::openat(dir_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return errno;
    }
    if (fd < 0) return EEXIST;
    int e = write_all(fd, bytes);
    // A disk that fills only at the flush is still a full disk.
    if (e == 0 && ::fsync(fd) != 0) e = errno;
    if (e == 0) {
        // The owner first: changing it clears set-id bits the mode restores.
        // Where the saver may not give the file away it stays the saver's.
        if (old && ::fchown(fd, old->st_uid, old->st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
        if (::fchmod(fd, mode) != 0) e = errno;
    }
    if (::close(fd) != 0 && e == 0) e = errno;
    if (e) ::unlinkat(dir_fd, name.c_str(), 0);
    return e;
}

}  // namespace

bool is_temporary_name(const std::string& file_name) {
    return temporary_owner(file_name) > 0;
}

int replace_file(const std::string& path, const std::string& bytes) {
    std::string target;
    bool kernel_link = false;
    if (const int e = follow_links(path, target, kernel_link)) return e;
    if (kernel_link) return write_in_place(target, bytes, true);

    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return errno;
    if (exists) {
        if (S_ISDIR(old.st_mode)) return EISDIR;
        if (!S_ISREG(old.st_mode)) return write_in_place(target, bytes, false);
        // Read-only for everyone, root included; and a file this user may
        // not write is not replaced either, though the directory allows it.
        if (!(old.st_mode & S_IWUSR)) return EACCES;
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    }
    const mode_t mode = exists ? static_cast<mode_t>(old.st_mode & 07777) : created_file_mode();

    const fs::path target_path(target);
    const std::string file_name = target_path.filename().string();
    if (file_name.empty() || file_name == "." || file_name == "..") return EISDIR;
    const std::string dir =
        target_path.has_parent_path() ? target_path.parent_path().string() : ".";
    const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) return errno;
    remove_abandoned_temporaries(dir_fd);
    std::string temporary;
    int e = write_temporary(dir_fd, temporary, bytes, mode, exists ? &old : nullptr);
    if (e == 0 && ::renameat(dir_fd, temporary.c_str(), dir_fd, file_name.c_str()) != 0) {
        e = errno;
        ::unlinkat(dir_fd, temporary.c_str(), 0);
    }
    if (e == 0) ::fsync(dir_fd);  // the rename itself reaches the disk
    ::close(dir_fd);
    return e;
}

}  // namespace pc::hostfile
