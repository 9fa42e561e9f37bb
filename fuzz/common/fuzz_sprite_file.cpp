// Fuzzes the sprite file reader: both banks from any sprites.qp6.
#include "common/picture.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::enter_scratch_directory();
    fuzzsupport::write_input("sprites.qp6", data, size);
    static common::GameSpriteBank game;
    static common::EditorSpriteBank editor;
    common::build_game_sprite_bank(game);
    common::build_editor_sprite_bank(editor);
    return 0;
}
