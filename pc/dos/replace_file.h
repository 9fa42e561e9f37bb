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
//   never half-written. The new file keeps the old one's permission bits
//   (and, where allowed, its owner and group); a new name gets the usual
//   mode of a created file.
// - A file without its owner's write bit is read-only: EACCES, even for
//   root, as DOS's read-only attribute.
// - A symbolic link is written through: its target is replaced, in the
//   target's directory; the link stays a link.
// - Anything that is not a regular file (a device, a pipe, /dev/stdout) is
//   written through, never replaced.
// - Temporaries are named ".qp6~PID~XXXXXX" (short whatever the final name's
//   length); one left by a save that was killed, whose process is gone, is
//   removed by the next save into that directory.
int replace_file(const std::string& path, const std::string& bytes);

// True for a name of the temporary pattern above (for tests and listings).
bool is_temporary_name(const std::string& file_name);

}  // namespace pc::hostfile
