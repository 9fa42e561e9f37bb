// Picture lines, picture files and the sprite banks built from sprites.qp6.
#include "common/picture.h"

#include <cstdint>

namespace common {

namespace {

constexpr int sprite_file_number = 1;
constexpr int picture_file_number = 1;

// What the user-art loading keeps between calls: the last picture line read,
// which a failed read leaves in place.
struct UserArtState {
    std::string line;
};
UserArtState user_art_state;

pc::Image blank_sprite() {
    pc::Image image;
    image.width = sprite_width;
    image.height = sprite_height;
    image.pixels.assign(static_cast<size_t>(picture_line_length), 0);
    return image;
}

pc::Image solid_sprite(int colour) {
    pc::Image image = blank_sprite();
    image.pixels.assign(image.pixels.size(), static_cast<std::uint8_t>(colour));
    return image;
}

// Where the loading screen renders each picture before capturing it.
void render_in_scratch_viewport(const pc::Image& sprite) {
    pc::view(1, 1, 18, 22);
    pc::cls();
    pc::put_image(1, 1, sprite);
}

// One entry of a bank's build table: a solid colour, or a line of the sprite
// file (a saved one when recoloured).
struct BankEntry {
    int solid = -1;  // solid colour, or -1
    int line = 0;    // sprite file line 1..36
    bool recolour = false;
};

template <size_t N>
void build_bank(std::array<pc::Image, N>& bank, const std::array<BankEntry, N>& table) {
    std::array<std::string, 37> lines;  // the lines read, by number
    pc::open_shipped(sprite_file_number, "sprites.qp6");
    std::string line;
    for (size_t n = 1; n < N; ++n) {
        const BankEntry& entry = table[n];
        pc::Image sprite;
        if (entry.solid >= 0) {
            sprite = solid_sprite(entry.solid);
        } else {
            if (!entry.recolour) {
                // A read past the end keeps the previous sprite's line.
                pc::read_file_line(sprite_file_number, line);
                lines[static_cast<size_t>(entry.line)] = line;
            }
            sprite = decode_picture_line(lines[static_cast<size_t>(entry.line)], entry.recolour);
        }
        render_in_scratch_viewport(sprite);
        bank[n] = sprite;
    }
    pc::close(sprite_file_number);
}

}  // namespace

int encode_colour(int colour) {
    if (colour < 0 || colour > 254) {
        pc::raise_error(pc::err_illegal_function_call);
        return -1;
    }
    if (colour == 25) return 253;
    if (colour == 33) return 254;
    return colour + 1;
}

int decode_character(int code) {
    int c = code - 1;
    if (c == 252) return 25;
    if (c == 253) return 33;
    return c;
}

pc::Image decode_picture_line(const std::string& line, bool recolour) {
    pc::Image sprite = blank_sprite();
    int colour = 0;
    for (int k = 1; k <= picture_line_length; ++k) {
        // A missing character, or the one byte (0) with no colour, keeps the
        // colour of the pixel before.
        if (static_cast<size_t>(k) > line.size()) {
            pc::raise_error(pc::err_illegal_function_call);
        } else {
            int decoded =
                decode_character(static_cast<std::uint8_t>(line[static_cast<size_t>(k - 1)]));
            if (decoded < 0) {
                pc::raise_error(pc::err_illegal_function_call);
            } else {
                colour = recolour && decoded == 0 ? 20 : decoded;
            }
        }
        sprite.pixels[static_cast<size_t>(k - 1)] = static_cast<std::uint8_t>(colour);
    }
    return sprite;
}

std::string encode_picture_line(const pc::Image& sprite) {
    std::string line;
    line.reserve(static_cast<size_t>(picture_line_length));
    int previous = encode_colour(0);
    for (int y = 0; y < sprite_height; ++y) {
        for (int x = 0; x < sprite_width; ++x) {
            int colour = x < sprite.width && y < sprite.height &&
                                 static_cast<size_t>(y * sprite.width + x) < sprite.pixels.size()
                             ? sprite.at(x, y)
                             : 0;
            int code = encode_colour(colour);
            // Colour 255 has no character: the line keeps its length and the
            // pixel reads back as the one before, as a missing one would.
            if (code < 0) code = previous;
            line += static_cast<char>(code);
            previous = code;
        }
    }
    return line;
}

bool read_picture_file(const std::string& name, std::string& line) {
    // A failed open is reported and skipped like any step: the read that
    // follows then meets the unopened file (error 52).
    pc::open(picture_file_number, name, pc::OpenMode::input);
    bool ok = pc::read_file_item(picture_file_number, line);
    pc::close(picture_file_number);
    return ok;
}

std::string picture_file_line(const pc::Image& sprite) {
    std::string line = "\"";
    line += encode_picture_line(sprite);
    line += '"';
    return line;
}

bool write_picture_file(const std::string& name, const pc::Image& sprite) {
    return pc::write_file_atomic(name, {picture_file_line(sprite)});
}

void build_game_sprite_bank(GameSpriteBank& bank) {
    std::array<BankEntry, 44> table{};
    for (int n = 1; n <= 36; ++n) table[static_cast<size_t>(n)] = {-1, n, false};
    const int solids[] = {29, 20, 9, 10, 0};
    for (int i = 0; i < 5; ++i) table[static_cast<size_t>(37 + i)] = {solids[i], 0, false};
    table[42] = {-1, 25, true};
    table[43] = {-1, 26, true};
    build_bank(bank, table);
    pc::view_reset();
}

void build_editor_sprite_bank(EditorSpriteBank& bank) {
    std::array<BankEntry, 43> table{};
    for (int n = 1; n <= 35; ++n) table[static_cast<size_t>(n)] = {-1, n, false};
    const int solids[] = {29, 20, 4, 10, 0};
    for (int i = 0; i < 5; ++i) table[static_cast<size_t>(36 + i)] = {solids[i], 0, false};
    table[41] = {-1, 25, true};
    table[42] = {-1, 26, true};
    build_bank(bank, table);
    pc::view_reset();
}

void load_user_art(int slot, const std::string& name, UserArtBank& art, const std::string& folder) {
    if (pc::in_current_directory(name)) {
        read_picture_file(folder.empty() ? name : folder + "/" + name, user_art_state.line);
    } else {
        // A level names pictures of its own directory: a name that leads
        // elsewhere (another directory, another drive) is never opened and
        // fails as a missing picture does: at the open, then at the read
        // from the file that was never opened.
        pc::raise_error(pc::err_file_not_found);
        pc::raise_error(pc::err_bad_file_number);
    }
    pc::Image sprite = decode_picture_line(user_art_state.line, false);
    pc::put_image(1, 1, sprite);
    if (slot >= 0 && slot <= 9) art[static_cast<size_t>(slot)] = sprite;
}

}  // namespace common
