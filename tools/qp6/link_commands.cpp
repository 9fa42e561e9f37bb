// qp6 link / unlink: a level and its user-art pictures as a link for the
// page, and the files of such a link written into a directory.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "pc/dos/host_io.h"
#include "tools/qp6/commands.h"
#include "tools/qp6/level_link.h"
#include "tools/qp6/tool_files.h"

namespace qp6tool {

namespace fs = std::filesystem;

namespace {

// Implements the two commands that carry a level between disk and link. link reads the level,
// gathers the pictures it names from the same directory and prints the fragment to standard
// output; unlink decodes a link, settles every target path and only then writes. File names match
// without regard to case in both directions. Faults leave as exceptions for the caller to print,
// and a return means status 0.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The file in dir whose name matches without regard to case, or "".
std::string find_in(const fs::path& dir, const std::string& name) {
    // With the error code given, a directory that cannot be opened yields no entries instead of an
    // exception, so the answer is "".
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir.empty() ? "." : dir, ec))
        if (entry.is_regular_file() && upper(entry.path().filename().string()) == upper(name))
            return entry.path().string();
    return "";
}

// A link is a line of at most 64 KiB: standard input far longer than that
// is no link, and is not read on.
std::string read_link_input() {
    // Only bounds the reading; the 64 KiB limit itself is applied by files_of_link.
    constexpr size_t limit = 1u << 20;
    std::string text;
    int error = 0;
    const auto read = pc::hostfile::read_bounded(0, limit, text, error);
    if (read != pc::hostfile::ReadResult::ok)
        throw ToolError("standard input", 0, pc::hostfile::read_problem(read, error, limit));
    return text;
}

}  // namespace

int link(const Arguments& args) {
    const bool based = args.size() == 3 && args[1] == "--base";
    if (args.size() != 1 && !based)
        throw ToolError("qp6", 0, "usage: qp6 link LEVEL.LEV [--base URL]");
    const fs::path level_path(args[0]);
    const std::string name = level_path.filename().string();
    if (!link_name_allowed(name, ".LEV"))
        throw ToolError(args[0], 0,
                        "a link carries a level named NAME.LEV (up to 8 letters, digits, _ or -)");
    const std::string level = read_bytes(args[0]);
    const std::string fault = level_fault(level);
    if (!fault.empty()) throw ToolError(args[0], 0, "the level does not parse: " + fault);
    std::vector<LinkFile> files{{name, level}};
    for (const std::string& picture : level_picture_names(level)) {
        const std::string found = find_in(level_path.parent_path(), picture);
        // A missing picture is a warning, not a fault: the level still makes a valid link.
        if (found.empty() || !link_name_allowed(picture, ".PIC")) {
            std::fprintf(
                stderr,
                "qp6 link: the picture %s is not beside the level: the link goes without it\n",
                picture.c_str());
            continue;
        }
        bool twice = false;
        // A level may name a picture twice, in different case too, but files_of_link refuses a
        // repeated name, so it is packed once.
        for (const auto& f : files) twice = twice || upper(f.first) == upper(picture);
        if (!twice) files.emplace_back(fs::path(found).filename().string(), read_bytes(found));
    }
    const std::string text = (based ? args[2] : "") + link_fragment(files);
    // The base counts too, because files_of_link measures the whole text it is given.
    if (text.size() > link_max_length)
        throw ToolError(args[0], 0, "the level and its pictures make a link longer than 64 KiB");
    std::cout << text << "\n";
    return 0;
}

int unlink(const Arguments& args) {
    const bool replace = args.size() == 3 && args[2] == "--replace";
    if (args.size() != 2 && !replace)
        throw ToolError(
            "qp6", 0,
            "usage: qp6 unlink LINK DIR [--replace]  (LINK - reads it from standard input)");
    std::string text = args[0];
    if (text == "-") text = read_link_input();
    std::vector<LinkFile> files;
    try {
        files = files_of_link(text);
    } catch (const LinkError& e) {
        throw std::runtime_error(std::string(e.what()) + "; nothing was written");
    }
    const fs::path dir(args[1]);
    if (!fs::is_directory(dir)) throw ToolError(args[1], 0, "not a directory; nothing was written");
    // All targets are settled before the first write, so a file in the way of the last one still
    // stops the command with nothing written.
    std::vector<fs::path> targets;
    for (const auto& [name, bytes] : files) {
        const std::string old = find_in(dir, name);
        if (!old.empty() && !replace)
            throw ToolError(old, 0,
                            "is there already (--replace writes over it); nothing was written");
        // An existing file is replaced under its own spelling, so "maze.lev" is not joined by a
        // second "MAZE.LEV".
        targets.push_back(old.empty() ? dir / name : fs::path(old));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        write_bytes(targets[i].string(), files[i].second);
        std::cout << targets[i].string() << "\n";
    }
    return 0;
}

}  // namespace qp6tool
