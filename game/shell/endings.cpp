// The endings of a game on the world map: one page when the lives run out,
// three pages that close the story when all twelve levels are done.
#include <initializer_list>
#include <string>

#include "game/screen/screen.h"
#include "game/session/game_state.h"
#include "game/session/host_titles.h"
#include "game/session/music.h"
#include "game/session/restart.h"
#include "game/shell/shell.h"
#include "pc/pc.h"

namespace qp6 {

namespace {

// Prints in whatever colour is current, so a caller sets the colour before each block and splits
// the text wherever the colour changes.
void lines(std::initializer_list<const char*> texts) {
    for (const char* text : texts) pc::print_line(text);
}

void lose_ending() {
    pc::color(12);
    pc::print_line("YOU LOSE.");
    pc::color(14);
    // The text has no blank at its end because number_text supplies one in front of the digits: a
    // score of 120 gives "Your final score is 120 ".
    pc::print_line("Your final score is" + number_text(game.score));
    pc::print_line();
    pc::print_line();
    pc::color(15);
    pc::print_line("What a shame. Try again - you'll know what to do next time!");
    pc::print_line("Press a key or click the mouse...");
    // Control goes back to show_ending and on to the restart entry as soon as this returns, so
    // without the wait the score would not stay up to be read.
    wait_key_or_click();
}

// Unlike the two pages after it, this one does not clear the screen itself; it relies on
// show_ending having just done so.
void win_page_1() {
    pc::color(30);
    // The literal 1 picks the int&& overload, as the row is written back only for callers that
    // pass a variable.
    print_centred("You Win!", 1);
    pc::color(15);
    lines({
        "",
        "With the last of the backup disks in your pocket you make your way back to",
        "the control room, where the ship's computer screen still shows a warning:",
    });
    pc::color(10);
    lines({
        "\xFE POSITIONING DATA MISSING. STAR CHARTS CORRUPTED. PLEASE INSERT BACKUP",
        "  DISKS TO RESTORE NAVIGATION.",
    });
    pc::color(15);
    lines({
        "",
        "One by one you feed the disks into the slot beside the screen. Then, with",
        "your heart in your mouth, you press the large button marked with a star.",
        "",
    });
    pc::color(10);
    // The blank after \xFE also ends the hex escape: written as "\xFED...", the D would be taken
    // as a further hex digit.
    lines({
        "\xFE Scanning backup disks... star charts restored.",
        "\xFE Scanning mind of passenger for home co-ordinates... done.",
        "\xFE Destination city: New York.",
        "  Planet: Earth (third from its star).",
        "  Star system: Sol.",
        "  Galaxy: the Milky Way.",
        "\xFE Co-ordinates confirmed and locked.",
        "\xFE Press a key or click mouse button to activate warp....",
    });
    wait_key_or_click();
}

void win_page_2() {
    pc::cls();
    // No colour is set before this block, so it carries on in the one page 1 chose last, 10.
    lines({
        "\xFE Warp activated. Please remain still.",
        "",
    });
    pc::color(15);
    lines({
        "The walls of the ship twist and stretch around you, and for a long moment",
        "you feel as if you were being pulled through a keyhole, toes first.",
        "",
    });
    pc::color(10);
    lines({
        "\xFE Warp complete",
        "",
        "",
    });
    pc::color(15);
    lines({
        "The ship is gone. There is a roar of traffic, a smell of hot dogs, and the",
        "cold of a paving stone against your cheek. You open your eyes and find that",
        "you are lying on a pavement in New York, with a crowd of people staring down",
        "at you. Then everything goes dark again.",
        "",
        "When you next wake you are in a hospital bed. A familiar face from the",
        "Bureau is sitting beside you. \"You gave us quite a scare,\" your colleague",
        "says. \"You vanished from a turnip field months ago. The farmer swore a light",
        "in the sky took you. We thought you had been abducted... you weren't, were",
        "you?\"",
        "Press a key or click the mouse...",
    });
    wait_key_or_click();
}

void win_page_3() {
    pc::cls();
    pc::color(15);
    lines({
        "Lying there, you wonder whether any of it really happened. The spaceship,",
        "the engine rooms, the disks... perhaps it was all a dream brought on by a",
        "bump on the head. But then, just as you are drifting off to sleep, a thought",
        "strikes you, a strange string of words that you are sure you read somewhere",
        "on the ship. It is this:",
    });
    pc::color(10);
    pc::print_line("    Taipe: QUILPAP6 " + cheat_phrase + " fur cheet mod.");
    pc::color(15);
    pc::print_line();
    pc::print_line("Hmm....");
    wait_key_or_click();
}

}  // namespace

// Does not return to its caller: the last call throws RestartEntry, which the shell's restart loop
// catches. The caller decides which ending is due; neither lives nor completed levels are checked
// here.
void show_ending(bool game_over) {
    pc::set_title(game_title);
    // Needed here because go_to_restart_entry, unlike restart_game, leaves the music event alone.
    // The game.music setting keeps its value.
    music_disable();
    pc::screen(pc::Mode::text80x25);
    pc::cls();
    if (game_over) {
        lose_ending();
    } else {
        win_page_1();
        win_page_2();
        win_page_3();
    }
    go_to_restart_entry();
}

}  // namespace qp6
