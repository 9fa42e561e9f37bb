// PIXSHOP, the sprite editor: edits one 16 x 20 picture file at a time.
#include "pc/pc.h"
#include "spriteeditor/file_screens.h"

int main(int argc, char** argv) {
    const pc::Usage usage{{{"", "start PIXSHOP, the sprite editor, at its start screen"}}, {}};
    return pc::run(argc, argv, "PIXSHOP", usage, pixshop::pixshop_main);
}
