// DOS names on a Linux file system: drive prefixes, backslashes, and names
// matched without regard to letter case, component by component.
#pragma once

#include <string>
#include <vector>

namespace pc::dosname {

enum class Want { existing_file, new_file, directory };

// Resolves a DOS name against the host directory `base`. Returns 0 and the
// host path, or the BASIC error number: 64 a name DOS cannot accept, 71 a
// drive other than C:, 76 a directory on the way that does not exist, 53 no
// such file (existing_file). A new_file name that exists under another case
// resolves to that file, so creating it replaces it.
int resolve(const std::string& name, const std::string& base, Want want, std::string& out);

// DOS wildcard match (* and ?), without regard to case; "*.*" matches names
// without a dot too, as on DOS.
bool matches(const std::string& pattern, const std::string& name);

bool same_name(const std::string& a, const std::string& b);

}  // namespace pc::dosname
