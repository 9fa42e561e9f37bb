// Replacing a whole file on the host safely: the one writer behind the DOS
// layer's write_file_atomic and the qp6 tool's output files.
#pragma once

#include <string>

namespace pc::hostfile {

// Writes `bytes` as the whole content of the host file `path` and returns 0,
// or the errno value of the failure (the old file is then as it was).
//
// - A regular file (or one not there yet) is written to a temporary in its
//   own directory and renamed over the old one, so it is either old or new,
//   never half-written. The new file keeps the old one's permission bits,
//   access list and extended attributes (and, where allowed, its owner and
//   group); a new name gets the usual mode of a created file.
// - A read-only file (host_io.h) is EACCES, even for root.
// - A symbolic link is written through: its target is replaced, in the
//   target's directory; the link stays a link. Links are followed as the
//   kernel follows them: ".." in a link's text is the parent of the real
//   directory the link leads to.
// - Anything that is not a regular file (a device, a pipe, /dev/stdout) is
//   written through, never replaced; a pipe or socket with no reader is
//   ENXIO at once.
// - The temporary has no name until it is whole where the file system
//   allows it; elsewhere it is named ".qp6~PID~XXXXXX" (short whatever the
//   final name's length). While it has a name it is locked, and marked: the
//   mode 0200 while it is written, then the modification time of the start
//   of 1980 until its rename. Such a file, unlocked and of this user, is
//   what a killed save left, and the next save into that directory removes
//   it; nothing else is ever removed.
int replace_file(const std::string& path, const std::string& bytes);

// True for a name of the named temporaries' pattern (for tests and listings).
bool is_temporary_name(const std::string& file_name);

}  // namespace pc::hostfile
