// MS-DOS services: the FILES listing, matching names, subdirectories, the
// current directory and drive, and running an outside command (SHELL).
//
// Drives: C: is the host's whole file system, C:\ its root; the current
// directory is the process's. Any other drive letter has no disk in it
// (error 71), as an empty floppy drive would.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "pc/core.h"
#include "pc/dos/dosname.h"

// Turns DOS-style requests into host calls, reporting bad names, drives and directories through
// raise_error. A file listing goes through split_pattern, which yields a host directory and a name
// pattern, and then list_dir, which filters and sorts; files prints the result and matching_files
// hands it back. The process's working directory is shared state: change_directory moves it, and
// relative names, subdirectories and spawned programs start from it. shell looks for a program
// beside the running executable, starts it with an edited environment and polls until it ends,
// servicing this program meanwhile.
extern char** environ;

namespace pc {

using namespace core;
namespace fs = std::filesystem;

namespace {

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// "LEVEL1  .LEV": the name in 8.3 columns as DOS lists it; longer host names
// are shown whole.
std::string listing_entry(const std::string& name) {
    const size_t dot = name.rfind('.');
    // A name whose only dot comes first has no extension; otherwise the last dot splits, so
    // "a.b.lev" gives base "a.b" and extension "lev".
    std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    std::string ext = dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
    base = upper(base);
    ext = upper(ext);
    if (base.size() < 8) base.resize(8, ' ');
    std::string entry = base + (ext.empty() ? " " : ".") + ext;
    // Short names come out 12 characters wide: "README" becomes 8 for the base, a blank in place
    // of the dot, then 3 blanks.
    if (ext.size() < 3) entry.resize(base.size() + 4, ' ');
    return entry;
}

// Splits "DIR\*.LEV" into the host directory and the name pattern.
bool split_pattern(const std::string& pattern, std::string& dir, std::string& name_pattern) {
    std::string p = pattern;
    for (char& c : p)
        if (c == '\\') c = '/';
    if (p.size() >= 2 && p[1] == ':') {
        if (p[0] != 'c' && p[0] != 'C') {
            raise_error(err_disk_not_ready);
            return false;
        }
        // Without its prefix "C:*.LEV" is relative to the current directory, while "C:\*.LEV"
        // keeps its slash and starts at the root.
        p.erase(0, 2);
    }
    const size_t slash = p.rfind('/');
    name_pattern = slash == std::string::npos ? p : p.substr(slash + 1);
    // A pattern ending in a separator, such as "LEVELS\", asks for everything in that directory.
    if (name_pattern.empty()) name_pattern = "*.*";
    dir = ".";
    if (slash != std::string::npos) {
        // For "\*.LEV" the slash is at 0 and the text before it is empty, a name resolve rejects,
        // so the root is spelled out.
        const std::string d = slash == 0 ? "/" : p.substr(0, slash);
        const int e = dosname::resolve(d, ".", dosname::Want::directory, dir);
        if (e) {
            raise_error(e);
            return false;
        }
    }
    return true;
}

std::vector<std::string> list_dir(const std::string& dir, const std::string& name_pattern,
                                  bool directories) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    // The error_code forms don't throw: a directory that cannot be opened gives an empty list, and
    // a failure midway ends the list with what was gathered.
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;  // hidden on the host
        std::error_code e2;
        const bool is_dir = it->is_directory(e2);
        if (directories != is_dir) continue;
        // The test follows symbolic links, so a link to a plain file is listed, while pipes,
        // devices and dangling links are not.
        if (!directories && !it->is_regular_file(e2)) continue;
        if (dosname::matches(name_pattern, name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Names that differ only in case tie on the first test; comparing the raw bytes then keeps
        // their order the same from run to run.
        return upper(a) < upper(b) || (upper(a) == upper(b) && a < b);
    });
    return names;
}

// Letters, digits, "_", "-" and "." are accepted, so a word with a slash, backslash or drive colon
// is refused and cannot point outside the directory find_command searches.
bool command_name_ok(const std::string& word) {
    if (word.empty() || word == "." || word == "..") return false;
    for (unsigned char c : word)
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

// The program for a command word: beside the running executable, matched
// without regard to case.
std::string find_command(const std::string& word) {
    const std::string& dir = machine().exe_dir;
    // An empty result means no such program. PATH is not consulted.
    if (dir.empty()) return "";
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!dosname::same_name(name, word)) continue;
        std::error_code e2;
        if (!it->is_regular_file(e2)) continue;
        const std::string path = fs::absolute(it->path(), e2).string();
        // A match that may not be executed is passed over, and the search goes on to other
        // spellings of the name.
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return "";
}

}  // namespace

void files(const std::string& pattern) {
    detail::service();
    std::string dir, name_pattern;
    // split_pattern has already raised the error when it returns false.
    if (!split_pattern(pattern.empty() ? "*.*" : pattern, dir, name_pattern)) return;
    print_line(current_directory());
    const std::vector<std::string> names = list_dir(dir, name_pattern, false);
    if (names.empty()) return raise_error(err_file_not_found);
    // Each column is 18 wide, so 80 text columns hold 4 names and 40 hold 2; max keeps a narrower
    // screen at 1.
    const int per_line = std::max(1, text_columns() / 18);
    int on_line = 0;
    for (const auto& n : names) {
        std::string entry = listing_entry(n);
        if (entry.size() < 18) entry.resize(18, ' ');
        if (on_line == per_line - 1) {
            // The last column of a line: no padding, then the line break.
            const size_t last = entry.find_last_not_of(' ');
            print_line(entry.substr(0, last + 1));
            on_line = 0;
        } else {
            print(entry);
            ++on_line;
        }
    }
    // Ends a partly filled line; a full one was already ended in the loop.
    if (on_line) print_line();
    struct statvfs st {};
    unsigned long long free_bytes = 0;
    // Counts the blocks open to ordinary users on the volume of the listed directory; if the query
    // fails, 0 is printed.
    if (::statvfs(dir.c_str(), &st) == 0)
        free_bytes = static_cast<unsigned long long>(st.f_bavail) * st.f_frsize;
    print_line(" " + std::to_string(free_bytes) + " Bytes free");
}

// Names keep their host spelling, unlike the upper case files prints. No match gives an empty list
// without raising an error.
std::vector<std::string> matching_files(const std::string& pattern) {
    detail::service();
    std::string dir, name_pattern;
    if (!split_pattern(pattern.empty() ? "*.*" : pattern, dir, name_pattern)) return {};
    return list_dir(dir, name_pattern, false);
}

std::vector<std::string> subdirectories() {
    detail::service();
    std::vector<std::string> names = list_dir(".", "*", true);
    std::error_code ec;
    // list_dir drops names starting with a dot, so the parent entry is put in by hand, ahead of
    // the sorted names and not at the root, which has no parent.
    if (fs::current_path(ec) != fs::path("/")) names.insert(names.begin(), "..");
    return names;
}

void change_directory(const std::string& path) {
    detail::service();
    std::string host;
    const int e = dosname::resolve(path, ".", dosname::Want::directory, host);
    if (e) return raise_error(e == err_file_not_found ? err_path_not_found : e);
    if (::chdir(host.c_str()) != 0)
        return raise_error(errno == EACCES ? err_permission_denied : err_path_not_found);
}

std::string current_directory() {
    std::error_code ec;
    std::string p = fs::current_path(ec).string();
    if (ec) p = "/";
    for (char& c : p)
        if (c == '/') c = '\\';
    return "C:" + upper(p);
}

void change_drive(char letter) {
    detail::service();
    const char l = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
    if (l < 'A' || l > 'Z') return raise_error(err_illegal_function_call);
    // C: is accepted and changes nothing, since it is the only drive with a disk; the current
    // directory stays as it was.
    if (l != 'C') return raise_error(err_disk_not_ready);
}

bool names_no_file(const std::string& typed_name) {
    std::string name = typed_name;
    if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
    const size_t separator = name.find_last_of("/\\");
    if (separator != std::string::npos) name.erase(0, separator + 1);
    // True when nothing but dots, or nothing at all, follows the drive and last separator: "C:",
    // "LEVELS\" and ".." all qualify, "LEVELS\A" does not.
    return name.find_first_not_of('.') == std::string::npos;
}

// Purely a test of the text, with no disk access: "c:A.LEV" passes, "C:\A.LEV" and "A:A.LEV" do
// not.
bool in_current_directory(const std::string& name) {
    std::string rest = name;
    if (rest.size() >= 2 && rest[1] == ':') {
        if (rest[0] != 'c' && rest[0] != 'C') return false;
        rest.erase(0, 2);
    }
    return !rest.empty() && rest != "." && rest != ".." &&
           rest.find_first_of("/\\") == std::string::npos;
}

bool shell(const std::string& command) {
    detail::service();
    detail::trace("shell " + command);
    // The command's first word names the program; the rest are its arguments.
    // Nothing goes through a command interpreter.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < command.size()) {
        while (i < command.size() && command[i] == ' ') ++i;
        const size_t start = i;
        while (i < command.size() && command[i] != ' ') ++i;
        if (i > start) words.push_back(command.substr(start, i - start));
    }
    if (words.empty()) return false;  // an empty command line: nothing to run
    if (!command_name_ok(words[0])) {
        print_line("Bad command or file name");
        return false;
    }
    detail::ProgramRun run;
    run.command = command;
    run.path = find_command(words[0]);
    run.arguments.assign(words.begin() + 1, words.end());
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        // The trace and the script belong to this program, not to the child.
        if (kv.rfind("QP6_TRACE=", 0) == 0 || kv.rfind("QP6_SCRIPT=", 0) == 0 ||
            kv.rfind("QP6_HOLD_LAST_SCREEN=", 0) == 0)
            continue;
        run.environment.push_back(kv);
    }
    // The caller's screen comes back when the child ends: the child's last
    // screen need not wait for a key.
    run.environment.push_back("QP6_HOLD_LAST_SCREEN=0");
    if (const std::string& s = machine().settings.shell_script; !s.empty())
        run.environment.push_back("QP6_SCRIPT=" + s);
    if (machine().backend->run_program(run)) return true;
    print_line("Bad command or file name");
    return false;
}

}  // namespace pc
