// Picture lines, picture files (.PIC) and the sprite banks built from the
// sprite file.
#pragma once

#include <array>
#include <string>

#include "pc/pc.h"

namespace common {

constexpr int sprite_width = 16;
constexpr int sprite_height = 20;
constexpr int picture_line_length = sprite_width * sprite_height;

// Colour 0..254 to its character code (25 -> 253, 33 -> 254, else c + 1).
// A colour with no character (outside 0..254) is error 5; returns -1 then.
int encode_colour(int colour);
// Character code to colour (code - 1; 252 -> 25, 253 -> 33).
int decode_character(int code);

// Decodes characters 1..320; with recolour, colour 0 becomes 20. A position
// beyond the end of a short line is error 5 and, when the program goes on,
// takes the colour of the pixel before it.
pc::Image decode_picture_line(const std::string& line, bool recolour);
std::string encode_picture_line(const pc::Image& sprite);
// A picture file's one line: the picture line in double quotes.
std::string picture_file_line(const pc::Image& sprite);

// One list item from the file (the text between the quotes). Returns false
// when the file could not be opened or read (the error went to the handler).
bool read_picture_file(const std::string& name, std::string& line);
// Creates or replaces the file: quote, picture line, quote, CR LF.
bool write_picture_file(const std::string& name, const pc::Image& sprite);

// The game's bank: sprites 1..43 (index 0 unused).
using GameSpriteBank = std::array<pc::Image, 44>;
// The level editor's bank: sprites 1..42 (index 0 unused).
using EditorSpriteBank = std::array<pc::Image, 43>;
using UserArtBank = std::array<pc::Image, 10>;

// Reads sprites.qp6 (shipped) and fills the bank, rendering through the
// scratch viewport as the loading screen does.
void build_game_sprite_bank(GameSpriteBank& bank);
void build_editor_sprite_bank(EditorSpriteBank& bank);
// Reads a picture file, draws it at the top-left corner and captures it. A
// name outside the current directory (or outside `folder`, the folder of
// the level that names it, when one is given) is taken as a missing file.
void load_user_art(int slot, const std::string& name, UserArtBank& art,
                   const std::string& folder = "");

}  // namespace common
