// TILEPLAN, the level editor: the program's entry on the emulated PC.
#include "leveleditor/editor.h"
#include "pc/pc.h"

int main(int argc, char** argv) {
    return pc::run(argc, argv, "TILEPLAN", tileplan::run_tileplan);
}
