// The host file operations every reader and writer of the programs and the
// qp6 tool shares: the read-only rule, writes that never wait without end,
// and reads bounded by size.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace pc::hostfile {

// A file without its owner's write bit is read-only, as DOS's attribute:
// no one writes it, root included.
bool read_only(mode_t mode);

// Opens `path` for writing without ever waiting: a pipe or socket with no
// reader is ENXIO at once. `flags` adds O_APPEND, O_CREAT, O_TRUNC and the
// like. The descriptor or -1 with errno set.
int open_for_writing(const std::string& path, int flags, mode_t create_mode = 0666);

// Writes all of `bytes` to `fd` and returns 0 or the errno of the failure.
// A pipe whose reader takes nothing is waited for, but a signal ends the
// wait (EINTR), and a reader that went away is EPIPE, never SIGPIPE.
int write_all(int fd, const std::string& bytes);

// What read_bounded found.
enum class ReadResult {
    ok,
    cannot_open,  // the errno is kept in `error`
    not_a_file,   // a directory, a device or a pipe where a file is wanted
    too_large,    // more than the limit
    read_failed,  // the errno is kept in `error`
};

// Which inputs read_bounded takes besides a regular file.
enum class Streams { refused, bounded };

// Reads the whole of `path` into `bytes`, never more than `limit` bytes and
// never waiting on an open: a regular file, or with Streams::bounded also a
// pipe or device (read up to the limit).
ReadResult read_bounded(const std::string& path, size_t limit, Streams streams, std::string& bytes,
                        int& error);

// The same for a stream already open (standard input): read to its end,
// never more than `limit` bytes.
ReadResult read_bounded(int fd, size_t limit, std::string& bytes, int& error);

// Why a file was not read, in a few words to follow its name ("F: ...").
std::string read_problem(ReadResult result, int error, size_t limit);

}  // namespace pc::hostfile
