// Helpers for driving PIXSHOP headless: a script builder in the harness's
// words, and readers of the drawing screen's cells from a snapshot.
#pragma once

#include <string>
#include <vector>

#include "tests/support/harness_run.h"

namespace pixshop_test {

// One harness script, built a line at a time.
class Script {
  public:
    Script& key(const std::string& name);      // a key by its script word ("Up", "Esc", "a")
    Script& type(const std::string& text);     // the characters, then Enter
    Script& mouse(int x, int y);               // driver coordinates
    Script& press(const std::string& button);  // "left" / "right"
    Script& release(const std::string& button);
    Script& click(int x, int y, const std::string& button);
    Script& snap(const std::string& name);
    Script& wait(int ms);
    Script& close();  // the window's close (or a signal)
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// The keys that take a new picture to the drawing screen.
Script new_picture();

qp6test::HarnessResult run_pixshop(const Script& script,
                                   const std::map<std::string, std::string>& files = {},
                                   const std::map<std::string, unsigned>& modes = {});

// A graphics snapshot (320 x 200 palette indices, row by row).
struct Screen {
    std::vector<unsigned char> idx;
    int at(int px, int py) const { return idx.at(static_cast<size_t>(py * 320 + px)); }
    // The colour of a full block on the text grid (row, column from 1).
    int cell(int row, int column) const { return at(8 * (column - 1) + 4, 8 * (row - 1) + 4); }
    // Every colour met in a text cell.
    std::vector<int> cell_colours(int row, int column) const;
    // Preview pixel (x 1..16, y 1..20).
    int preview(int x, int y) const { return at(150 + x, y); }
};
Screen screen_of(const qp6test::HarnessResult& result, const std::string& snap);

// A picture file's bytes as the editor writes them, for pixel colours 0..250.
std::string picture_file_of(const std::vector<int>& colours);

}  // namespace pixshop_test
