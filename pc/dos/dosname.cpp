// DOS names on a Linux file system (see dosname.h).
#include "pc/dos/dosname.h"

#include <filesystem>

#include "pc/pc.h"

namespace pc::dosname {

namespace fs = std::filesystem;

namespace {

// Folds ASCII letters only and ignores the locale; other bytes, such as those of accented UTF-8
// letters, must match exactly.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Wildcards are refused here, so patterns must be split from their directory before resolve sees
// them. Separators and colons pass, as resolve deals with those.
bool acceptable(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c < 32 || c == '"' || c == '*' || c == '?' || c == '<' || c == '>' || c == '|')
            return false;
    return true;
}

// The entry of `dir` named `want` in any letter case: the exact name first.
bool find_entry(const fs::path& dir, const std::string& want, bool directories_only,
                std::string& found) {
    std::error_code ec;
    const fs::path exact = dir / want;
    // When a directory is wanted, a plain file of the exact name does not end the search: a
    // directory in another case may still be found below.
    if (fs::exists(exact, ec) && (!directories_only || fs::is_directory(exact, ec))) {
        found = want;
        return true;
    }
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!same_name(name, want)) continue;
        if (directories_only && !it->is_directory(ec)) continue;
        found = name;
        return true;
    }
    return false;
}

}  // namespace

bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

int resolve(const std::string& name, const std::string& base, Want want, std::string& out) {
    if (!acceptable(name)) return err_bad_file_name;
    const bool drive = name.size() >= 2 && name[1] == ':';
    if (drive && lower(name[0]) != 'c') return err_disk_not_ready;
    std::string rest(name, drive ? 2 : 0);
    if (rest.empty() && want != Want::directory) return err_bad_file_name;
    // A bare "C:" means the current directory on that drive, here `base`.
    if (rest.empty()) rest.assign(1, '.');
    for (char& c : rest)
        if (c == '\\') c = '/';
    fs::path at = rest[0] == '/' ? fs::path("/") : fs::path(base);
    std::vector<std::string> parts;
    size_t start = rest[0] == '/' ? 1 : 0;
    // The <= lets a trailing separator yield a last, empty part: "LEVELS\" gives "LEVELS" and "",
    // and "\" gives just "".
    while (start <= rest.size()) {
        const size_t slash = rest.find('/', start);
        const size_t end = slash == std::string::npos ? rest.size() : slash;
        parts.push_back(rest.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const bool last = i + 1 == parts.size();
        if (part.size() > 255) return err_bad_file_name;
        if (part.empty()) {
            // A trailing separator is fine after a directory, but a file name must not end in one.
            if (last && want == Want::directory) break;
            if (last) return err_bad_file_name;
            continue;  // a doubled separator
        }
        if (part == "." || part == "..") {
            // Dots are added without a lookup and folded away textually at the end, so "A/../B"
            // becomes "B".
            at /= part;
            continue;
        }
        std::string found;
        if (!last || want == Want::directory) {
            if (!find_entry(at, part, true, found)) return err_path_not_found;
            // Adds the host's spelling, not the typed one, so the next lookup and the final path
            // work on a case-sensitive file system.
            at /= found;
            continue;
        }
        if (find_entry(at, part, false, found)) {
            at /= found;
        } else {
            if (want == Want::existing_file) return err_file_not_found;
            // A new file keeps the letter case it was typed in.
            at /= part;
        }
    }
    // `out` is set only on success; on an error the caller's string is untouched.
    out = at.lexically_normal().string();
    return 0;
}

bool matches(const std::string& pattern, const std::string& name) {
    // Only the whole pattern "*.*" ignores the dot; "LEVEL*.*" still needs one in the name.
    if (pattern == "*.*" || pattern == "*") return true;
    // Iterative wildcard match with one backtrack point.
    size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            // On a mismatch the latest star takes one more character and matching resumes after
            // it. With "*.lev" and "a.b.lev", the first dot matches, "b" fails against "l", and
            // the star grows until it covers "a.b".
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up, so anything but stars left in the pattern is a failure: "LEVEL?" does
    // not match "LEVEL".
    return p == pattern.size();
}

}  // namespace pc::dosname
