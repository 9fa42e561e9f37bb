// The sprite editor's title words (see editor_title.h).
#include "spriteeditor/editor_title.h"

#include <cctype>

namespace pixshop {

std::string picture_title(const std::string& file_name, bool changed) {
    std::string shown = file_name == "?" ? "new picture" : file_name;
    // As DOS shows a name: in capitals, whatever case it was typed in.
    if (file_name != "?")
        for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "PIXSHOP - " + shown + (changed ? " (not saved)" : "");
}

std::string picture_title_at(const std::string& file_name, bool changed, int x, int y, int colour) {
    return picture_title(file_name, changed) + " - pixel " + std::to_string(x) + "," +
           std::to_string(y) + ": colour " + std::to_string(colour);
}

}  // namespace pixshop
