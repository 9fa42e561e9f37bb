// TILEPLAN, the level editor: the program's entry on the emulated PC.
#include "leveleditor/editor.h"
#include "pc/pc.h"

int main(int argc, char** argv) {
    const pc::Usage usage{{{"", "start TILEPLAN, the level editor, at its start screen"}}, {}};
    return pc::run(argc, argv, "TILEPLAN", usage, tileplan::run_tileplan);
}
