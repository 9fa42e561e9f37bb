// The instructions, information and credits pages of the colour text mode.
#include <string>

#include "game/screen/screen.h"
#include "game/shell/page_texts.h"
#include "game/shell/shell.h"
#include "pc/pc.h"

namespace qp6 {

namespace {

// Each entry ends its row, so the cursor is left at the start of the row below the text; callers
// add their own blank line.
void print_paragraph(const texts::Paragraph& lines) {
    for (const char* line : lines) pc::print_line(line);
}

// Paragraphs with one blank line between them; with prompt_after_last the
// last line is left open for the prompt that follows on it.
void print_paragraphs(const std::vector<texts::Paragraph>& paragraphs,
                      bool prompt_after_last = false) {
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        // Printed before every paragraph but the first, so none trails the last one.
        if (p > 0) pc::print_line();
        const texts::Paragraph& lines = paragraphs[p];
        for (size_t i = 0; i < lines.size(); ++i) {
            // For instructions_1, with four paragraphs and four lines in the last, this holds only
            // at p = 3, i = 3.
            const bool open_end =
                prompt_after_last && p + 1 == paragraphs.size() && i + 1 == lines.size();
            if (open_end)
                pc::print(lines[i]);
            else
                pc::print_line(lines[i]);
        }
    }
}

}  // namespace

void show_instructions() {
    pc::cls();  // page 1
    pc::color(10);
    pc::print("THE QUILL PAPERS 6");
    pc::color(8);
    pc::locate(1, 68);
    // The version is also typed out in draw_menu and credits_bar; change all three together.
    pc::print("version 1.1");
    pc::print_line();
    pc::color(15);
    // The heading takes row 1 and the text rows 2 to 24, so the prompt shares row 24: after a
    // blank line it would need row 26 of a 25-row screen. The trailing space in the text keeps the
    // two apart.
    print_paragraphs(texts::instructions_1, true);
    pc::print(texts::page_prompt);
    wait_key_or_click();

    pc::cls();  // page 2
    print_paragraphs(texts::instructions_2);
    pc::print_line();
    pc::print(texts::page_prompt);
    wait_key_or_click();

    pc::cls();  // page 3
    print_paragraphs(texts::instructions_3);
    pc::print(texts::page_prompt);
    wait_key_or_click();
    pc::cls();
}

void show_information() {
    pc::cls();  // page 1
    pc::color(12);
    pc::print_line("Information");
    pc::color(15);
    pc::print_line();
    print_paragraphs(texts::information_1);
    pc::print_line();
    pc::print(texts::page_prompt);
    wait_key_or_click();

    pc::cls();  // page 2
    print_paragraph(texts::mailing_list);
    pc::print_line();
    pc::color(12);
    pc::print_line(texts::maker_heading);
    pc::color(15);
    pc::print_line();
    print_paragraph(texts::about_maker);
    pc::print_line();
    pc::print_line(texts::page_prompt);
    wait_key_or_click();
    pc::cls();
}

// Does not wait for a key: the menu ends the program right after it.
void show_credits() {
    pc::screen(pc::Mode::text80x25);  // 1
    pc::color(15, 9);                 // 2
    pc::cls();
    pc::color(15, 12);  // 3
    pc::locate(1, 1);
    // Fills the whole row with the bar's background first; the centred text then overwrites only
    // its middle.
    pc::print(std::string(80, ' '));
    print_centred(texts::credits_bar, 1);
    pc::color(15, 9);  // 4
    pc::print_line();
    pc::color(10);
    pc::print_line("Credits:");
    pc::color(15);
    print_paragraph(texts::credits);
    pc::print_line();
    pc::color(10);
    pc::print_line(texts::contact_heading);
    pc::color(15);
    print_paragraph(texts::contact);
    pc::print_line();
    pc::color(10);
    pc::print_line(texts::list_heading);
    pc::color(15);
    print_paragraph(texts::list_note);
}

}  // namespace qp6
