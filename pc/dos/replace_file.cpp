// Replacing a whole host file safely (see replace_file.h): a temporary in the
// file's own directory, renamed over it; links and devices written through.
#include "pc/dos/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#endif
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "pc/dos/host_io.h"

namespace pc::hostfile {

namespace fs = std::filesystem;

namespace {

const std::string temporary_prefix = ".qp6~";
constexpr size_t temporary_suffix_length = 6;
constexpr int most_link_hops = 40;
// The mode a named temporary has while it is written: with the lock, what
// tells a killed save's leftover from a user's file of a similar name.
constexpr mode_t temporary_mode = 0200;
// Once written, until its rename, a temporary has this modification time
// (the start of 1980, the first a FAT disk can hold) in place of that mode,
// which the final file must have by then. The rename's saver sets the time
// to now.
constexpr time_t temporary_mtime = 315532800;

bool marked_temporary(const struct stat& st) {
    return (st.st_mode & 07777) == temporary_mode ||
           (st.st_mtim.tv_sec == temporary_mtime && st.st_mtim.tv_nsec == 0);
}

// True for a name of the temporary pattern ".qp6~PID~XXXXXX".
bool temporary_name(const std::string& name) {
    if (name.compare(0, temporary_prefix.size(), temporary_prefix) != 0) return false;
    size_t i = temporary_prefix.size();
    const size_t digits_start = i;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - digits_start < 10) ++i;
    if (i == digits_start || i >= name.size() || name[i] != '~') return false;
    ++i;
    if (name.size() - i != temporary_suffix_length) return false;
    for (; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A named temporary that a save left when it was killed: the pattern's
// name, a plain file of this user with the temporary's mode, and no lock
// (a writer holds its lock to the rename, wherever its process runs).
void remove_if_abandoned(int dir_fd, const std::string& name) {
    struct stat st {};
    if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid() || !marked_temporary(st) || st.st_nlink != 1)
        return;
    const int fd =
        ::openat(dir_fd, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened {};
    struct stat now {};
    // Still the same file under that name once the lock is ours: its
    // writer is gone, and one that comes later finds the name gone.
    if (::fstat(fd, &opened) == 0 && same_file(opened, st) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dir_fd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && same_file(now, st))
        ::unlinkat(dir_fd, name.c_str(), 0);
    ::close(fd);
}

void remove_abandoned_temporaries(int dir_fd) {
    const int list_fd = ::dup(dir_fd);
    if (list_fd < 0) return;
    DIR* dir = ::fdopendir(list_fd);
    if (!dir) {
        ::close(list_fd);
        return;
    }
    ::rewinddir(dir);
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(dir))
        if (temporary_name(entry->d_name)) found.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const auto& name : found) remove_if_abandoned(dir_fd, name);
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

std::string new_temporary_name() {
    return temporary_prefix + std::to_string(::getpid()) + "~" + random_suffix();
}

// `at` with its directory made real (links and ".." resolved by the
// kernel); the last name is kept as it is unless it is "." or "..".
int real_directory_of(const std::string& at, std::string& out) {
    const fs::path p(at);
    const std::string name = p.filename().string();
    const bool whole = name.empty() || name == "." || name == "..";
    const std::string dir = whole ? at : p.has_parent_path() ? p.parent_path().string() : ".";
    char* real = ::realpath(dir.c_str(), nullptr);
    if (!real) return errno;
    out = real;
    std::free(real);
    if (!whole) out += (out == "/" ? "" : "/") + name;
    return 0;
}

// Follows symbolic links from `path` to what they finally name. A link into
// /proc (the kernel's links to open files, /dev/stdout among them) names no
// path that could be replaced: `kernel_link` is then set.
int follow_links(const std::string& path, std::string& target, bool& kernel_link) {
    std::string at = path;
    kernel_link = false;
    for (int hop = 0; hop <= most_link_hops; ++hop) {
        std::string real;
        if (const int e = real_directory_of(at, real)) return e;
        if (real.compare(0, 6, "/proc/") == 0) {
            kernel_link = true;
            target = path;
            return 0;
        }
        struct stat st {};
        if (::lstat(real.c_str(), &st) != 0) {
            if (errno != ENOENT) return errno;
            target = real;  // a link to a name not there yet creates it
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = real;
            return 0;
        }
        std::error_code ec;
        const fs::path link_text = fs::read_symlink(real, ec);
        if (ec) return ec.value();
        at = link_text.is_absolute() ? link_text.string()
                                     : (fs::path(real).parent_path() / link_text).string();
    }
    return ELOOP;
}

// Writes into what is there: a device, a pipe, a terminal.
int write_in_place(const std::string& path, const std::string& bytes, bool truncate) {
    const int fd = open_for_writing(path, truncate ? O_TRUNC : 0);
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

// The old file's extended attributes, its access list among them, given to
// the new one. Those of the system's own security modules are the system's
// to set; any other that cannot be kept fails the save.
int copy_attributes(const std::string& from, int to_fd) {
#ifdef __EMSCRIPTEN__
    (void)from;
    (void)to_fd;
    return 0;
#else
    const std::string access_list = "system.posix_acl_access";
    ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? 0 : errno;
    std::string names(static_cast<size_t>(size), '\0');
    size = ::llistxattr(from.c_str(), names.data(), names.size());
    if (size < 0) return errno;
    names.resize(static_cast<size_t>(size));
    bool had_access_list = false;
    for (size_t i = 0; i < names.size();) {
        const std::string name = names.c_str() + i;
        i += name.size() + 1;
        if (name.empty()) continue;
        had_access_list |= name == access_list;
        const ssize_t length = ::lgetxattr(from.c_str(), name.c_str(), nullptr, 0);
        if (length < 0) return errno;
        std::string value(static_cast<size_t>(length), '\0');
        const ssize_t got = ::lgetxattr(from.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0) return errno;
        value.resize(static_cast<size_t>(got));
        if (::fsetxattr(to_fd, name.c_str(), value.data(), value.size(), 0) != 0) {
            const bool systems_own =
                name.rfind("security.", 0) == 0 || name.rfind("trusted.", 0) == 0;
            if (!systems_own) return errno;
        }
    }
    // The directory's default list may have given the temporary one that
    // the old file did not have.
    if (!had_access_list && ::fremovexattr(to_fd, access_list.c_str()) != 0 && errno != ENODATA &&
        errno != ENOTSUP)
        return errno;
    return 0;
#endif
}

// A temporary without a name, linked into the directory once it is whole:
// -1 where the file system has no such files (errno then tells why).
int open_unnamed(int dir_fd) {
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
    return ::openat(dir_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, temporary_mode);
#else
    (void)dir_fd;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

int link_unnamed(int fd, int dir_fd, std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = new_temporary_name();
        if (::linkat(AT_FDCWD, self.c_str(), dir_fd, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno == EEXIST) continue;
        // Without /proc, only a privileged process may link by descriptor.
        if (::linkat(fd, "", dir_fd, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
        return errno;
    }
    return EEXIST;
}

// A named temporary, locked before anything is written into it. A cleanup
// that took the lock first has removed it: another name is tried then.
int open_named(int dir_fd, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = new_temporary_name();
        const int fd =
            ::openat(dir_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, temporary_mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        struct stat opened {};
        struct stat named {};
        if (::fchmod(fd, temporary_mode) == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstat(fd, &opened) == 0 &&
            ::fstatat(dir_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            same_file(opened, named))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// The temporary: written, flushed, marked, given the old file's owner, mode and
// attributes, and left under a name of its own in the directory, still
// open (and locked) in `fd`.
// `unlinkable` is set when an unnamed one could not be given a name (no
// /proc, say): the caller tries again with a named one.
int write_temporary(int dir_fd, std::string& name, int& fd, const std::string& bytes, mode_t mode,
                    const struct stat* old, const std::string& old_path, bool try_unnamed,
                    bool& unlinkable) {
    name.clear();
    unlinkable = false;
    fd = try_unnamed ? open_unnamed(dir_fd) : -1;
    const bool unnamed = fd >= 0;
    // Locked before it has a name, so no cleanup ever takes it for a
    // killed save's.
    if (unnamed && ::flock(fd, LOCK_EX) != 0) {
        ::close(fd);
        fd = -1;
        return errno;
    }
    if (!unnamed) fd = open_named(dir_fd, name);
    if (fd < 0) return errno;
    int e = write_all(fd, bytes);
    // A disk that fills only at the flush is still a full disk.
    if (e == 0 && ::fsync(fd) != 0) e = errno;
    if (e == 0) {
        const timespec marked[2] = {{temporary_mtime, 0}, {temporary_mtime, 0}};
        if (::futimens(fd, marked) != 0) e = errno;
    }
    if (e == 0) {
        // The owner first: changing it clears set-id bits the mode restores.
        // Where the saver may not give the file away it stays the saver's.
        if (old && ::fchown(fd, old->st_uid, old->st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
        if (::fchmod(fd, mode) != 0) e = errno;
    }
    // After the mode: an access list sets the group bits as its mask.
    if (e == 0 && old) e = copy_attributes(old_path, fd);
    if (e == 0 && unnamed) {
        e = link_unnamed(fd, dir_fd, name);
        unlinkable = e != 0 && e != ENOSPC && e != EDQUOT && e != EROFS;
        if (e) name.clear();
    }
    if (e && !name.empty()) ::unlinkat(dir_fd, name.c_str(), 0);
    // Closing gives up the lock: only after the rename (see replace_file).
    if (e) ::close(fd);
    return e;
}

}  // namespace

bool is_temporary_name(const std::string& file_name) {
    return temporary_name(file_name);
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
        // And a file this user may not write is not replaced either, though
        // the directory allows it.
        if (read_only(old.st_mode)) return EACCES;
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
    int fd = -1;
    bool unlinkable = false;
    int e = write_temporary(dir_fd, temporary, fd, bytes, mode, exists ? &old : nullptr, target,
                            true, unlinkable);
    if (unlinkable)
        e = write_temporary(dir_fd, temporary, fd, bytes, mode, exists ? &old : nullptr, target,
                            false, unlinkable);
    if (e == 0) {
        if (::renameat(dir_fd, temporary.c_str(), dir_fd, file_name.c_str()) != 0) {
            e = errno;
            ::unlinkat(dir_fd, temporary.c_str(), 0);
        } else {
            (void)::futimens(fd, nullptr);  // the file's time: now
        }
        ::close(fd);
    }
    if (e == 0) ::fsync(dir_fd);  // the rename itself reaches the disk
    ::close(dir_fd);
    return e;
}

}  // namespace pc::hostfile
