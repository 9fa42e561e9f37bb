// Plain file input and output for the qp6 tool, and the one error it reports:
// a message naming the file and, where it applies, the line.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace qp6tool {

struct ToolError : std::runtime_error {
    ToolError(const std::string& file, int line, const std::string& message);
};

// The largest input the tool reads: as large as the game's data files may be.
constexpr size_t max_input_bytes = 64u << 20;

// The whole file as bytes (a pipe or device read up to the bound); a file
// that cannot be read, or one larger than the bound, is an error naming it.
std::string read_bytes(const std::string& path);
// Lines ended by CR LF or LF (the ends removed); a last line without an end
// counts, and a DOS end-of-file mark (26) ends the text.
std::vector<std::string> read_lines(const std::string& path);
// The same split of text already in memory (no end-of-file mark).
std::vector<std::string> split_lines(const std::string& text);
// Writes the lines, each ended by CR LF, through a temporary beside the file
// so a failure leaves an old file as it was. The old file's mode is kept, a
// read-only one (no owner write bit) is refused, and a symbolic link or a
// device (/dev/stdout) is written through, never replaced.
void write_lines(const std::string& path, const std::vector<std::string>& lines,
                 const std::string& line_end = "\r\n");
void write_bytes(const std::string& path, const std::string& bytes);

// One list item read from the start of text, as a DOS program's INPUT reads
// it: leading blanks skipped; a quoted item runs to the next quote, across
// line ends; otherwise to the first comma or line end, trailing blanks cut.
std::string first_list_item(const std::string& text);

}  // namespace qp6tool
