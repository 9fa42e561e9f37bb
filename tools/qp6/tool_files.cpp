// Plain file input and output for the qp6 tool.
#include "tools/qp6/tool_files.h"

#include <cstring>

#include "pc/dos/host_io.h"
#include "pc/dos/replace_file.h"

namespace qp6tool {

namespace {
// Reads and writes whole files in memory, and cuts text into lines or a first list item.
// read_lines builds on read_bytes and write_lines on write_bytes, so failures to open, read or
// write surface as a ToolError with the path. A line number of 0 stands for the file as a whole,
// and the message then names the path alone.
std::string where(const std::string& file, int line) {
    return line > 0 ? file + ":" + std::to_string(line) : file;
}
}  // namespace

ToolError::ToolError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(where(file, line) + ": " + message) {}

std::string read_bytes(const std::string& path) {
    // Streams too (qp6 pack-map /dev/stdin OUT), up to the bound of every
    // input of the tool.
    std::string bytes;
    int error = 0;
    const auto read = pc::hostfile::read_bounded(path, max_input_bytes,
                                                 pc::hostfile::Streams::bounded, bytes, error);
    if (read != pc::hostfile::ReadResult::ok)
        throw ToolError(path, 0, pc::hostfile::read_problem(read, error, max_input_bytes));
    return bytes;
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> read_lines(const std::string& path) {
    std::string text = read_bytes(path);
    if (auto eof_mark = text.find('\x1a'); eof_mark != std::string::npos) text.resize(eof_mark);
    return split_lines(text);
}

void write_bytes(const std::string& path, const std::string& bytes) {
    // The programs' own safe writer: a unique temporary beside the file,
    // renamed over it; links and devices (/dev/stdout) written through.
    if (const int e = pc::hostfile::replace_file(path, bytes))
        throw ToolError(path, 0, "cannot write the file: " + std::string(std::strerror(e)));
}

void write_lines(const std::string& path, const std::vector<std::string>& lines,
                 const std::string& line_end) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + line_end;
    write_bytes(path, bytes);
}

std::string first_list_item(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return "";
    if (text[i] == '"') {
        // Without a closing quote the item is the rest of the text.
        size_t end = text.find('"', i + 1);
        return text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
    }
    size_t end = text.find_first_of(",\r\n", i);
    std::string item = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
    // If the text starts with a comma the item is empty; npos + 1 is then 0 and the resize still
    // holds.
    item.resize(item.find_last_not_of(' ') + 1);  // trailing blanks are not part of it
    return item;
}

}  // namespace qp6tool
