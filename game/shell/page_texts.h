// The prose of the instructions, information and credits pages: one entry
// per screen line, paragraphs as separate lists (the pages put one blank
// line between them).
#pragma once

#include <vector>

namespace qp6::texts {

using Paragraph = std::vector<const char*>;

// The prompt that ends a page.
inline constexpr const char* page_prompt = "Press a key or click the mouse...";

// Instructions, page 1 (the last line of the last paragraph is followed by
// the prompt on the same line).
inline const std::vector<Paragraph> instructions_1 = {
    {
        "You are an agent of the Bureau of Rural Anomalies, the quiet office that looks",
        "into what nobody else will touch: crop circles drawn overnight, cattle found",
        "standing on barn roofs, scarecrows that are never where they were left. Your",
        "desk is in a basement, your budget is small and your cases are very odd.",
    },
    {
        "On your last case a light came down over a turnip field and took you with it.",
        "You woke in a cell aboard an alien spacecraft, and in Quill Papers 5 you found",
        "your way out of that prison, lock by lock. But getting out of a prison is not",
        "the same as getting home. You are still on the spaceship, its crew nowhere to",
        "be seen, and a computer virus has wiped the ship's star charts: without them",
        "the navigation computer has no idea where Earth might be.",
        "The ship's makers were careful people, though. Backup copies of the charts",
        "were stored on disks and hidden away in the engine rooms deep in the hull.",
        "Find them all, and the computer may yet be able to send you home.",
    },
    {
        "There are twelve levels, one for each engine room. Every level holds a number",
        "of disks, and you must collect all of them before the exit of that level",
        "opens and lets you through.",
    },
    {
        "Use the arrow keys to move. There is no jumping, but ladders can be climbed;",
        "walk onto the top of a ladder and you sink into it, ready to climb down. Some",
        "ladders let you through one way only, and some bricks only in the direction",
        "their arrow shows. Good luck! ",
    },
};

// Page 2. The lists hold 5, 8 and 5 lines, which with two blank lines between them fill rows 1 to
// 20; show_instructions then adds a blank line and puts the prompt on row 22 of 25. So there is
// room for three more lines at most before the page outgrows the screen. The printing code breaks
// no lines by itself, so text that is added must be split by hand into entries shorter than the 80
// columns.
inline const std::vector<Paragraph> instructions_2 = {
    {
        "Keep away from fire: walking or falling into the flames costs you a life. Do",
        "not fall into a hole either, for there is no climbing out of one: all you can",
        "do then is press R and give up the level. Energy cubes add a bonus to your",
        "score. A teleport sends you to its partner somewhere else in the room, but all",
        "teleports look alike, so you cannot tell in advance where you will come out.",
    },
    {
        "Not every brick is solid: walk into a false one, or step onto it from above,",
        "and you pass into it as it vanishes. A bridge holds you while you stand on it",
        "but crumbles as you step off, so each part can be crossed once. On icy bricks",
        "you slide on the way you came until the ice ends; a wall there holds you fast:",
        "press R. Walk on from under a cracked brick and it drops a brick behind you.",
        "Some ladders give way and drop you to the cell below, and one ladder nobody",
        "can see spans a gap: walk into it and you hang over the gap as if climbing.",
        "Green blocks can be pushed to fill holes and fire pits.",
    },
    {
        "Here and there you will find levers. Flicking a lever makes some bricks",
        "disappear and others appear where there were none, which can open a way",
        "through or close one. To flick a lever, stand on it and press the space bar",
        "or the End key. Flick it again to put the bricks back the way they were.",
        "Watch what changes each time: the answer is often a lever away.",
    },
};

// Page 3. Its 18 lines and four blank lines fill rows 1 to 22, and the prompt follows directly on
// row 23 with no blank line before it. Two things quoted here must match the code: the menu label
// "Play User Level", and the switch that program_entry compares. The switch is 10 characters long
// and the name is taken from position 11, so "/USERLEVEL LEVEL1.LEV" yields "LEVEL1.LEV"; one
// blank between them is what the code counts on. Lower case works too, since game_command_tail
// raises the letters first.
inline const std::vector<Paragraph> instructions_3 = {
    {
        "The Quill Papers 6 is a puzzle game, not an action game. Nothing chases you",
        "and there is no clock, so take your time. Look at a room before you move,",
        "work out the order in which to do things, and remember that a careless step",
        "can leave a disk out of reach for good.",
    },
    {
        "Keys: R or Delete gives up the level you are in and costs you a life. S turns",
        "the sound effects on or off and M the music (played on the PC speaker only);",
        "each key also switches the other off, so that after it at most one of them",
        "plays. Q or Escape quits to the main menu and ends the game you are playing.",
    },
    {
        "If you get stuck, or have a question about the game, write to us by e-mail",
        "at owl@example.org. We read every message and will do our best to answer",
        "each one.",
    },
    {
        "You can also make levels of your own with the level editor that comes with",
        "the game: the file QP6.DOC tells you how. To play one, choose 'Play User",
        "Level' on the main menu, or type QUILPAP6 /USERLEVEL followed by the name",
        "of the level file with its .LEV extension, for example LEVEL1.LEV.",
    },
    {
        "If you find an error in the game, please tell us about it so that we can put",
        "it right. News, fixes and new levels are on our home page at",
        "http://www.example.org/owl/.",
    },
};

// Information, page 1 (after the heading).
inline const std::vector<Paragraph> information_1 = {
    {
        "The Quill Papers 6 is free software: you may copy it, give it away, change it",
        "and pass on your changes under the terms of the GNU General Public License,",
        "version 2 or (at your option) any later version. It comes with no warranty;",
        "the licence is the file COPYING that comes with the game's sources.",
    },
    {
        "A level editor, TILEPLAN, and a sprite editor, PIXSHOP, come with the game.",
        "With TILEPLAN you can build levels of your own, and with PIXSHOP you can",
        "paint new pictures for them. How to use them both is described in the file",
        "QP6.DOC, which you can read with any text viewer.",
    },
    {
        "Have you made a level you are proud of? Then send it to us! Put the .LEV file",
        "and any pictures it uses on a disk, or attach them to an e-mail addressed to",
        "owl@example.org. Please say in your message which levels are yours and what",
        "name you would like to be known by. The best levels sent in will be put",
        "together into a level pack and given away on our home page, with the names",
        "of their makers. We cannot send disks back, so please keep a copy of your",
        "own.",
    },
};

// Information, page 2.
inline const Paragraph mailing_list = {
    "OWL keeps a mailing list for players. Join it and you will hear about new",
    "games, fixes and level packs as soon as they are ready. To join, send an",
    "e-mail to owl-list@example.org with the word SUBSCRIBE as its subject. To",
    "leave the list at any time, send one with the word UNSUBSCRIBE instead.",
    "The list is quiet: a message or two a month at most, and your address is",
    "never given or sold to anyone else. Members also get the first look at new",
    "levels and can vote on which of them go into the next level pack.",
};
// Kept apart from the paragraph below because show_information prints it in colour 12 and the
// prose in 15. The blank lines around it also come from the page, not from these texts. With 7
// lines of mailing_list above and 9 lines of about_maker below, the heading stands on row 9, the
// prose ends on row 19 and the prompt is on row 21.
inline constexpr const char* maker_heading = "About OWL";
inline const Paragraph about_maker = {
    "OWL is a small games workshop: a handful of people who write games in the",
    "evenings and at weekends because they enjoy it. We have been making puzzle",
    "games since the days of the cassette recorder, and The Quill Papers series",
    "has been our main work for the last few years.",
    "We like games that make you think rather than games that make you hurry, and",
    "we try to make every level fair: there is always a way through, even if it",
    "takes a while to see it. Many of the ideas in this game came from players",
    "who wrote to us, so do keep writing. Thank you for playing, and we hope",
    "you enjoy the game as much as we enjoyed making it.",
};

// Credits page.
inline constexpr const char* credits_bar = "The Quill Papers 6 - version 1.1 - 1997 - made by OWL";
// Printed through print_paragraph, one entry to a row, so the blank lines that print_paragraphs
// puts between lists do not occur inside it. These six entries, the two short lists below, three
// headings and two separating blank lines take 15 rows under the bar, which leaves the credits
// page well within 25 rows. PIXSHOP and the mailing list are also named in the information texts,
// so a renaming has to be made in both places.
inline const Paragraph credits = {
    "Design, programming and levels: the OWL team",
    "Pictures: drawn with PIXSHOP, the sprite editor that comes with the game",
    "Music: two little tunes for the PC speaker",
    "Testing: the members of the OWL mailing list",
    "",
    "Thank you for playing The Quill Papers 6!",
};
// Printed in colour 10 by show_credits, which then returns to 15 for the lines of contact; a
// heading placed inside the list would lose its own colour.
inline constexpr const char* contact_heading = "Contact:";
// The spaces after each label line up the values: "E-mail:" is 7 characters plus 4 spaces, "Home
// page:" is 10 plus 1, so both values start in column 12. The same two addresses are typed out
// again in draw_menu and in the instructions, and the e-mail one in the information text as well;
// a change has to reach all of them.
inline const Paragraph contact = {
    "E-mail:    owl@example.org",
    "Home page: http://www.example.org/owl/",
};
// The last heading of the credits page, in colour 10 like the others. No prompt follows its list,
// because show_credits returns without waiting and the menu then ends the program.
inline constexpr const char* list_heading = "Mailing list:";
// A short form of what mailing_list explains on the second information page. The subject word and
// the list address appear in both and must stay the same, or players would get different
// instructions depending on the page they read.
inline const Paragraph list_note = {
    "Send an e-mail with the subject SUBSCRIBE to owl-list@example.org",
    "to hear about new games, fixes and level packs first.",
};

}  // namespace qp6::texts
