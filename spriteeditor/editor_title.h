// The words of the sprite editor's host title (the window's, the page's):
// the picture's file, whether it changed since it was loaded, saved or
// begun, and on the drawing screen the pixel under the pointer and its
// colour number. Nothing here touches the PC.
#pragma once

#include <string>

namespace pixshop {

// "PIXSHOP - MYPORT.PIC", with " (not saved)" while changed; the file name
// "?" (never loaded or saved) is the "new picture".
std::string picture_title(const std::string& file_name, bool changed);

// The same with the pixel under the pointer: "... - pixel 5,3: colour 12".
std::string picture_title_at(const std::string& file_name, bool changed, int x, int y, int colour);

}  // namespace pixshop
