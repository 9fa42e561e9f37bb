// DOS files: BASIC file numbers 1 to 15, names matched without regard to case,
// text lines ended by CR LF, the two reading styles (whole lines and list
// items), and the error numbers every failure maps to.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "pc/core.h"
#include "pc/dos/dosname.h"
#include "pc/dos/host_io.h"
#include "pc/dos/replace_file.h"

namespace pc {

using namespace core;
namespace fs = std::filesystem;

namespace {

struct OpenFile {
    bool open = false;
    OpenMode mode = OpenMode::input;
    std::string content;  // input: the whole file up to a Ctrl-Z
    size_t pos = 0;
    int out = -1;      // output: the host file's descriptor
    std::string name;  // as the program named it, for the error handler
};

struct FileTable {
    std::array<OpenFile, 16> files{};  // index 1..15
};
FileTable& table() {
    static FileTable t;
    return t;
}

constexpr int err_bad_file_mode = 54;
// A text file is read whole when opened; one beyond this is more than the
// PC's memory could have held.
constexpr size_t max_file_bytes = 64u << 20;
constexpr int err_file_already_open = 55;

bool valid_number(int n) {
    return n >= 1 && n <= 15;
}

int error_of_errno(int e, bool creating) {
    switch (e) {
        case ENOENT:
            return creating ? err_path_not_found : err_file_not_found;
        case ENOTDIR:
            return err_path_not_found;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return err_permission_denied;
        case ENOSPC:
        case EDQUOT:
            return err_disk_full;
        case ENAMETOOLONG:
            return err_bad_file_name;
        case EIO:
        // A pipe or socket that no one reads, a reader gone, a wait for one
        // given up at a signal: a device that cannot be written.
        case ENXIO:
        case EPIPE:
        case EINTR:
        case EAGAIN:
            return err_device_io;
        case ENOMEM:
            return err_out_of_memory;
        default:
            return err_path_file_access;
    }
}

bool is_line_end(const std::string& s, size_t i) {
    return s[i] == '\n' || (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n');
}

void skip_line_end(const std::string& s, size_t& i) {
    if (i < s.size() && s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    if (i < s.size() && s[i] == '\n') ++i;
}

// Looks up an open input file for a read: 52 when not open, 54 when open for
// writing, 62 at the end. nullptr when the read must not go on.
OpenFile* readable(int n) {
    if (!valid_number(n) || !table().files[static_cast<size_t>(n)].open) {
        raise_error(err_bad_file_number);
        return nullptr;
    }
    OpenFile& f = table().files[static_cast<size_t>(n)];
    if (f.mode != OpenMode::input) {
        raise_error(err_bad_file_mode);
        return nullptr;
    }
    if (f.pos >= f.content.size()) {
        raise_error(err_input_past_end, f.name);
        return nullptr;
    }
    return &f;
}

int open_at(int n, const std::string& name, OpenMode mode, const std::string& base) {
    std::string path;
    const int e = dosname::resolve(
        name, base,
        mode == OpenMode::input ? dosname::Want::existing_file : dosname::Want::new_file, path);
    if (e) return e;
    OpenFile f;
    f.mode = mode;
    if (mode == OpenMode::input) {
        // Only plain files are read: a directory, a pipe or a device would
        // never end or mean nothing as text.
        int error = 0;
        switch (hostfile::read_bounded(path, max_file_bytes, hostfile::Streams::refused, f.content,
                                       error)) {
            case hostfile::ReadResult::ok:
                break;
            case hostfile::ReadResult::not_a_file:
                return err_path_file_access;
            case hostfile::ReadResult::too_large:
                return err_out_of_memory;
            case hostfile::ReadResult::cannot_open:
                return error_of_errno(error, false);
            case hostfile::ReadResult::read_failed:
                return err_device_io;
        }
        // Ctrl-Z marks the end of a DOS text file.
        const size_t eof_mark = f.content.find('\x1a');
        if (eof_mark != std::string::npos) f.content.resize(eof_mark);
    } else {
        std::error_code ec;
        if (fs::is_directory(path, ec)) return err_path_file_access;
        // Emptied only once it is known to be a file this may write (a
        // read-only one is refused to everyone, root included).
        f.out =
            hostfile::open_for_writing(path, O_CREAT | (mode == OpenMode::append ? O_APPEND : 0));
        if (f.out < 0) return error_of_errno(errno, true);
        struct stat st {};
        int e = ::fstat(f.out, &st) != 0 ? error_of_errno(errno, true) : 0;
        if (e == 0 && S_ISREG(st.st_mode) && hostfile::read_only(st.st_mode))
            e = err_permission_denied;
        if (e == 0 && mode == OpenMode::output && S_ISREG(st.st_mode) && ::ftruncate(f.out, 0) != 0)
            e = error_of_errno(errno, true);
        if (e) {
            ::close(f.out);
            return e;
        }
    }
    f.open = true;
    f.name = name;
    table().files[static_cast<size_t>(n)] = std::move(f);
    return 0;
}

bool check_number_free(int n) {
    if (!valid_number(n)) {
        raise_error(err_bad_file_number);
        return false;
    }
    if (table().files[static_cast<size_t>(n)].open) {
        raise_error(err_file_already_open);
        return false;
    }
    return true;
}

}  // namespace

namespace core {

void close_all_files() {
    for (auto& f : table().files) {
        if (f.out >= 0) ::close(f.out);
        f = OpenFile{};
    }
}

bool output_files_open() {
    for (const auto& f : table().files)
        if (f.open && f.out >= 0) return true;
    return false;
}

}  // namespace core

bool open(int file_number, const std::string& name, OpenMode mode) {
    detail::service();
    if (!check_number_free(file_number)) return false;
    const int e = open_at(file_number, name, mode, ".");
    if (e) {
        raise_error(e, name);
        return false;
    }
    return true;
}

bool open_shipped(int file_number, const std::string& name) {
    detail::service();
    if (!check_number_free(file_number)) return false;
    int e = open_at(file_number, name, OpenMode::input, ".");
    if (e == err_file_not_found && !data_directory().empty()) {
        const int e2 = open_at(file_number, name, OpenMode::input, data_directory());
        if (e2 == 0) return true;
    }
    if (e) {
        raise_error(e, name);
        return false;
    }
    return true;
}

void close(int file_number) {
    detail::service();
    if (!valid_number(file_number)) return;
    OpenFile& f = table().files[static_cast<size_t>(file_number)];
    bool failed = false;
    if (f.out >= 0) failed = ::close(f.out) != 0;
    const std::string name = std::move(f.name);
    f = OpenFile{};
    if (failed) raise_error(err_disk_full, name);
}

void close_all() {
    for (int n = 1; n <= 15; ++n) close(n);
}

bool eof(int file_number) {
    detail::service();
    if (!valid_number(file_number) || !table().files[static_cast<size_t>(file_number)].open) {
        raise_error(err_bad_file_number);
        return true;
    }
    const OpenFile& f = table().files[static_cast<size_t>(file_number)];
    return f.mode != OpenMode::input || f.pos >= f.content.size();
}

bool read_file_line(int file_number, std::string& out) {
    detail::service();
    OpenFile* f = readable(file_number);
    if (!f) return false;
    const std::string& s = f->content;
    size_t i = f->pos;
    while (i < s.size() && !is_line_end(s, i)) ++i;
    out.assign(s, f->pos, i - f->pos);
    skip_line_end(s, i);
    f->pos = i;
    return true;
}

bool read_file_item(int file_number, std::string& out) {
    detail::service();
    OpenFile* f = readable(file_number);
    if (!f) return false;
    const std::string& s = f->content;
    size_t i = f->pos;
    while (i < s.size() && s[i] == ' ') ++i;
    std::string item;
    if (i < s.size() && s[i] == '"') {
        // A quoted item runs to the next quote, across commas and line ends;
        // what follows it up to the next comma or line end is dropped.
        const size_t close_quote = s.find('"', i + 1);
        const size_t end = close_quote == std::string::npos ? s.size() : close_quote;
        item.assign(s, i + 1, end - i - 1);
        i = end == s.size() ? end : end + 1;
        while (i < s.size() && s[i] != ',' && !is_line_end(s, i)) ++i;
    } else {
        const size_t start = i;
        while (i < s.size() && s[i] != ',' && !is_line_end(s, i)) ++i;
        item.assign(s, start, i - start);
        const size_t last = item.find_last_not_of(' ');
        item.resize(last == std::string::npos ? 0 : last + 1);
    }
    if (i < s.size() && s[i] == ',')
        ++i;
    else
        skip_line_end(s, i);
    f->pos = i;
    out = std::move(item);
    return true;
}

bool read_file_number(int file_number, double& out) {
    detail::service();
    OpenFile* f = readable(file_number);
    if (!f) return false;
    const std::string& s = f->content;
    size_t i = f->pos;
    // As BASIC's INPUT # for a number: blanks and line ends before it are
    // skipped, and it ends at a blank, a comma or the line end.
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
    if (i >= s.size()) {
        f->pos = i;
        raise_error(err_input_past_end, f->name);
        return false;
    }
    std::string item;
    if (s[i] == '"') {
        f->pos = i;
        if (!read_file_item(file_number, item)) return false;
    } else {
        const size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != ',' && !is_line_end(s, i))
            ++i;
        item.assign(s, start, i - start);
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i < s.size() && s[i] == ',')
            ++i;
        else
            skip_line_end(s, i);
        f->pos = i;
    }
    // The longest number at the start of the item, as VAL; 0 when none.
    for (char& c : item)
        if (c == 'd' || c == 'D') c = 'e';
    if (item.rfind("0x", 0) == 0 || item.rfind("0X", 0) == 0) item = "0";  // not BASIC syntax
    const char* text = item.c_str();
    while (*text == ' ') ++text;
    char* stop = nullptr;
    const double v = std::strtod(text, &stop);
    if (stop == text || std::isnan(v)) {
        out = 0;
        return true;
    }
    if (!std::isfinite(v)) {
        raise_error(err_overflow);
        return false;
    }
    out = v;
    return true;
}

bool write_file(int file_number, const std::string& text, bool newline) {
    detail::service();
    if (!valid_number(file_number) || !table().files[static_cast<size_t>(file_number)].open) {
        raise_error(err_bad_file_number);
        return false;
    }
    OpenFile& f = table().files[static_cast<size_t>(file_number)];
    if (f.out < 0) {
        raise_error(err_bad_file_mode);
        return false;
    }
    if (const int e = hostfile::write_all(f.out, newline ? text + "\r\n" : text)) {
        raise_error(e == ENOSPC || e == EDQUOT ? err_disk_full : err_device_io, f.name);
        return false;
    }
    return true;
}

bool kill_file(const std::string& name) {
    detail::service();
    std::string path;
    int e = dosname::resolve(name, ".", dosname::Want::existing_file, path);
    struct stat st {};
    if (e == 0) {
        if (::stat(path.c_str(), &st) != 0)
            e = error_of_errno(errno, false);
        else if (!S_ISREG(st.st_mode))
            e = err_path_file_access;
        else if (hostfile::read_only(st.st_mode))
            e = err_permission_denied;
        else if (std::remove(path.c_str()) != 0)
            e = error_of_errno(errno, true);
    }
    if (e) {
        raise_error(e, name);
        return false;
    }
    return true;
}

bool file_write_error(int error_number) {
    switch (error_number) {
        case err_device_io:
        case err_disk_full:
        case err_bad_file_name:
        case err_permission_denied:
        case err_disk_not_ready:
        case err_path_file_access:
        case err_path_not_found:
            return true;
        default:
            return false;
    }
}

std::string create_scratch_file(const std::string& stem, const std::string& extension) {
    detail::service();
    // Far more than a program ever holds at once; the search ends anyway.
    constexpr int most_names = 9999;
    for (int n = 1; n <= most_names; ++n) {
        const std::string name = stem + std::to_string(n) + extension;
        std::string path;
        const int e = dosname::resolve(name, ".", dosname::Want::existing_file, path);
        if (e == 0) continue;  // a file of that name in some letter case
        if (e != err_file_not_found) {
            raise_error(e, name);
            return "";
        }
        // Made only if it is not there: a file that appeared since the look
        // is never emptied.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno == EEXIST) continue;
        raise_error(error_of_errno(errno, true), name);
        return "";
    }
    raise_error(err_path_file_access, stem + extension);
    return "";
}

void remove_scratch_file(const std::string& name) {
    if (!name.empty()) ::unlink(name.c_str());
}

bool write_file_atomic(const std::string& name, const std::vector<std::string>& lines) {
    detail::service();
    std::string path;
    const int e = dosname::resolve(name, ".", dosname::Want::new_file, path);
    if (e) {
        raise_error(e, name);
        return false;
    }
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    if (const int err = hostfile::replace_file(path, text)) {
        raise_error(error_of_errno(err, true), name);
        return false;
    }
    return true;
}

}  // namespace pc
