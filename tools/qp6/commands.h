// The subcommands of the qp6 tool, one group per file. Each takes the
// arguments after its name and returns the exit status; faults are thrown as
// ToolError.
#pragma once

#include <string>
#include <vector>

namespace qp6tool {

using Arguments = std::vector<std::string>;

// level_commands.cpp
int pack_levels(const Arguments& args);
int unpack_levels(const Arguments& args);
int pack_map(const Arguments& args);
int unpack_map(const Arguments& args);

// sprite_commands.cpp
int pack_sprites(const Arguments& args);
int sheet(const Arguments& args);
int icon(const Arguments& args);

// link_commands.cpp
int link(const Arguments& args);
int unlink(const Arguments& args);

// picture_commands.cpp
int pic2png(const Arguments& args);
int png2pic(const Arguments& args);
int pack_pic(const Arguments& args);

}  // namespace qp6tool
