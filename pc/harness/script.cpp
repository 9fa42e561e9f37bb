// The input script of QP6_SCRIPT: parsed whole at start-up (a bad line stops
// the run before the program starts), then played line by line as virtual
// time passes or the program reads the keyboard.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "pc/core.h"
#include "pc/dos/host_io.h"
#include "pc/machine/due.h"
#include "pc/video/cp437.h"

namespace pc::core {

namespace {

// Changes ASCII letters only, so the bytes of a UTF-8 character pass through unchanged.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string extended(int scan) {
    // The zero byte is given by count because a plain "\0" literal would convert to an empty
    // string.
    return std::string(1, '\0') + static_cast<char>(scan);
}

}  // namespace

// A key name of `key NAME`, as inkey() gives the key; "" when unknown.
std::string key_of_name(const std::string& name) {
    static const std::map<std::string, std::string> named = [] {
        std::map<std::string, std::string> m{
            {"enter", "\r"},          {"esc", "\x1b"},        {"escape", "\x1b"},
            {"space", " "},           {"backspace", "\b"},    {"tab", "\t"},
            {"up", extended(72)},     {"down", extended(80)}, {"left", extended(75)},
            {"right", extended(77)},  {"home", extended(71)}, {"end", extended(79)},
            {"pgup", extended(73)},   {"pgdn", extended(81)}, {"insert", extended(82)},
            {"delete", extended(83)},
        };
        for (int f = 1; f <= 10; ++f) m["f" + std::to_string(f)] = extended(58 + f);
        return m;
    }();
    if (name.size() == 1 && name[0] > 32 && name[0] < 127) return name;
    // Ctrl+LETTER: the control code the keyboard gives (Ctrl+A is 1, Ctrl+Z 26).
    const std::string lowered = lower(name);
    if (lowered.size() == 6 && lowered.compare(0, 5, "ctrl+") == 0 && lowered[5] >= 'a' &&
        lowered[5] <= 'z')
        return std::string(1, static_cast<char>(lowered[5] - 'a' + 1));
    auto it = named.find(lowered);
    return it == named.end() ? "" : it->second;
}

namespace {

// The keys of a typed text: ASCII as is, other UTF-8 characters as their
// code page 437 code (so "■" types 254); false for one that has none.
bool keys_of_text(const std::string& text, std::string& keys) {
    // Appends to `keys` as it goes, so after a false result it may hold the keys before the bad
    // character.
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            keys += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte tells how many bytes follow; a stray continuation byte or an invalid lead
        // gives -1.
        const int extra = (c & 0xE0) == 0xC0   ? 1
                          : (c & 0xF0) == 0xE0 ? 2
                          : (c & 0xF8) == 0xF0 ? 3
                                               : -1;
        // i + extra is the index of the character's last byte, so a sequence cut off by the end of
        // the text is refused before it is read.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return false;
        // The mask keeps the lead byte's payload bits. For "■" (E2 96 A0), extra is 2 and the mask
        // 0x0F, leaving 2; the two following bytes make it 0x96, then 0x25A0.
        char32_t cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        int code = -1;
        for (int n = 128; n < 256 && code < 0; ++n)
            if (cp437_unicode[n] == cp) code = n;
        for (int n = 1; n < 32 && code < 0; ++n)
            if (cp437_unicode[n] == cp) code = n;
        // A Latin-1 character that code page 437 lacks stands for its own
        // byte, as texts quote such bytes ("þ" for 254).
        if (code < 0 && cp >= 0xA0 && cp <= 0xFF) code = static_cast<int>(cp);
        if (code < 0) return false;
        keys += static_cast<char>(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

bool parse_int(const std::string& text, int lo, int hi, int& out) {
    // strtol reads an empty string as 0 with nothing left over, so without this check a missing
    // number would pass for 0.
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The whole text must be the number, so "12x" fails. A value too large for long is clamped by
    // strtol and then fails the upper limit; `out` is left alone on failure.
    if (*end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        // Looked at only where a word would start, so "a#b" is one word while "a #b" gives just
        // "a".
        if (i < text.size() && text[i] == '#') break;  // a comment to the line's end
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// The bits are those that mouse() reports; 0 marks an unknown word, which parse_line refuses.
int button_of(const std::string& word) {
    const std::string w = lower(word);
    return w == "left" ? 1 : w == "right" ? 2 : 0;
}

// One line into `out`; false with `why` for a line that cannot be played.
bool parse_line(const std::string& raw, ScriptLine& out, bool& empty, std::string& why) {
    empty = false;
    size_t b = raw.find_first_not_of(" \t");
    if (b == std::string::npos || raw[b] == '#') {
        empty = true;
        return true;
    }
    // Exactly one blank separates the command from the rest, so any further blanks belong to the
    // text: "type" followed by two blanks and "a" types a blank and an "a".
    const size_t e = raw.find_first_of(" \t", b);
    const std::string command =
        lower(raw.substr(b, e == std::string::npos ? std::string::npos : e - b));
    // type and line take the rest of the line literally, '#' included.
    const std::string rest = e == std::string::npos ? "" : raw.substr(e + 1);
    const std::vector<std::string> args = words_of(rest);
    using K = ScriptLine::Kind;
    if (command == "type" || command == "line") {
        out.kind = K::type;
        if (!keys_of_text(rest, out.text))
            return why = "a character that has no key: \"" + rest + "\"", false;
        if (command == "line") out.text += '\r';
        return true;
    }
    if (command == "key") {
        // The name is the first word, even "#"; a comment may follow it.
        out.kind = K::key;
        // The name is cut out by hand because words_of would take "#" for a comment and lose the
        // key.
        const size_t nb = rest.find_first_not_of(" \t");
        const size_t ne = nb == std::string::npos ? nb : rest.find_first_of(" \t", nb);
        const std::string name =
            nb == std::string::npos ? "" : rest.substr(nb, ne == std::string::npos ? ne : ne - nb);
        // Starts at the blank after the name, so "key a # note" leaves no words here, while "key a
        // b" leaves one and is refused.
        const std::vector<std::string> after =
            words_of(ne == std::string::npos ? "" : rest.substr(ne));
        out.text = key_of_name(name);
        // One non-ASCII character of code page 437 ("key ■") is a key too.
        std::string one;
        if (out.text.empty() && !name.empty() && static_cast<unsigned char>(name[0]) >= 0x80 &&
            keys_of_text(name, one) && one.size() == 1)
            out.text = one;
        if (name.empty() || !after.empty() || out.text.empty())
            return why = "unknown key \"" + rest + "\"", false;
        return true;
    }
    if (command == "hold") {
        out.kind = K::hold;
        // The word count is tested first, so args[0] and args[1] are read only when both exist.
        if (args.size() != 2 || (out.text = key_of_name(args[0])).empty() ||
            !parse_int(args[1], 0, 86400000, out.a))
            return why = "hold wants a key name and milliseconds", false;
        return true;
    }
    if (command == "mouse") {
        out.kind = K::mouse;
        // The limits are the 640x200 range to which host_mouse clamps the real pointer.
        if (args.size() != 2 || !parse_int(args[0], 0, 639, out.a) ||
            !parse_int(args[1], 0, 199, out.b))
            return why = "mouse wants X 0..639 and Y 0..199", false;
        return true;
    }
    if (command == "down" || command == "up") {
        out.kind = command == "down" ? K::down : K::up;
        if (args.empty() && command == "up") {
            // Both buttons, 1 + 2: a bare "up" lets go of whatever is down.
            out.a = 3;
            return true;
        }
        // The assignment is also the test: button_of gives 0 for a word that is neither button.
        if (args.size() != 1 || !(out.a = button_of(args[0])))
            return why = command + " wants left or right", false;
        return true;
    }
    if (command == "wait") {
        out.kind = K::wait;
        if (args.size() != 1 || !parse_int(args[0], 0, 86400000, out.a))
            return why = "wait wants milliseconds", false;
        return true;
    }
    if (command == "polls") {
        out.kind = K::polls;
        if (args.size() != 1 || !parse_int(args[0], 0, 100000000, out.a))
            return why = "polls wants a count", false;
        return true;
    }
    if (command == "snap") {
        out.kind = K::snap;
        if (args.size() != 1) return why = "snap wants one name", false;
        // The name becomes part of a file name, so path separators and blanks are refused. The
        // loop variable is unsigned because isalnum is undefined for negative values other than
        // EOF.
        for (unsigned char c : args[0])
            if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.'))
                return why = "bad snapshot name \"" + args[0] + "\"", false;
        out.text = args[0];
        return true;
    }
    if (command == "quit" || command == "close") {
        out.kind = command == "quit" ? K::quit : K::close;
        // The comma expression sets `why` and then yields false.
        return args.empty() ? true : (why = command + " takes nothing", false);
    }
    why = "unknown command \"" + command + "\"";
    return false;
}

// The script's next line: at the end of a `wait` (to the fraction), or at
// once while it waits for reads the program makes.
const DueMoment next_line{[] {
                              const Machine& m = machine();
                              const Script& s = m.script;
                              if (!m.have_script || s.used_up()) return HUGE_VAL;
                              const double now = detail::now_ms();
                              return s.waiting_polls ? now : std::max(now, s.resume_at_ms);
                          },
                          Landing::exact};

// Moves keys only while the buffer has room. push_key drops a key when the buffer is full, so a
// long typed text waits in pending_keys and follows as the program reads.
void feed_keys() {
    Script& s = machine().script;
    while (!s.pending_keys.empty() && input().keys.size() < key_buffer_size) {
        detail::push_key(s.pending_keys.front());
        s.pending_keys.pop_front();
    }
}

}  // namespace

bool load_script(const std::string& path, std::string& error) {
    // A script may come from a pipe (a shell's <(...)); read whole, with a
    // bound far above any script written by hand or made by a solver.
    constexpr size_t max_script_bytes = 16u << 20;
    std::string text;
    int read_error = 0;
    const auto read = hostfile::read_bounded(path, max_script_bytes, hostfile::Streams::bounded,
                                             text, read_error);
    if (read != hostfile::ReadResult::ok) {
        error = path + ": " + hostfile::read_problem(read, read_error, max_script_bytes);
        return false;
    }
    std::istringstream in(text);
    Script& s = machine().script;
    s = Script{};
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        ScriptLine line;
        bool empty = false;
        std::string why;
        if (!parse_line(raw, line, empty, why)) {
            error = path + " line " + std::to_string(number) + ": " + why;
            return false;
        }
        if (empty) continue;
        line.source_line = number;
        s.lines.push_back(std::move(line));
    }
    return true;
}

// Plays lines until one has to wait or the script is used up; several can therefore run in one
// call, all before the program goes on.
void run_due_script_lines() {
    Machine& m = machine();
    Script& s = m.script;
    // The program may have read keys since the last call, so waiting ones move up even while the
    // script itself is paused.
    feed_keys();
    for (;;) {
        const double now = detail::now_ms();
        if (now < s.resume_at_ms) return;
        // A held key is let go when its time is up, before the next line.
        if (s.holding) {
            s.holding = false;
            detail::host_key_up(s.held_key);
        }
        // Tested after the release above, so a hold on the script's last line is let go as well.
        if (s.used_up()) return;
        if (s.waiting_polls) {
            // The check comes before the next line is taken, so nothing after a `polls` line runs
            // until the count is reached.
            if (m.keyboard_reads < s.resume_at_poll) return;
            s.waiting_polls = false;
        }
        const ScriptLine& line = s.lines[s.next++];
        s.last_progress_ms = now;
        using K = ScriptLine::Kind;
        switch (line.kind) {
            case K::key:
                // The key goes in whole: an extended key's two bytes must stay one entry.
                s.pending_keys.push_back(line.text);
                break;
            case K::type:
                // Each byte is a key of its own here, already a code page 437 code from
                // keys_of_text.
                for (char c : line.text) s.pending_keys.emplace_back(1, c);
                break;
            case K::mouse:
                input().pointer_x = line.a;
                input().pointer_y = line.b;
                break;
            case K::down:
                // Kept apart from the host's buttons; mouse() combines the two, so real mouse
                // events do not undo a scripted press.
                input().script_buttons |= line.a;
                break;
            case K::up:
                input().script_buttons &= ~line.a;
                break;
            case K::wait:
                // Counts from the moment the line is played, not from when it was due, so a late
                // call moves the rest of the script back too.
                s.resume_at_ms = now + line.a;
                break;
            case K::polls:
                // With 40 reads so far, "polls 5" resumes at 45.
                s.resume_at_poll = m.keyboard_reads + static_cast<std::uint64_t>(line.a);
                s.waiting_polls = true;
                break;
            case K::snap:
                write_snapshot(line.text);
                break;
            case K::hold:
                detail::host_key_down(line.text);
                s.held_key = line.text;
                s.holding = true;
                // The pause ends on the pass that lets the key go; a hold of 0 ms ends on the very
                // next pass.
                s.resume_at_ms = now + line.a;
                break;
            case K::quit:
                force_quit();
                break;
            case K::close:
                detail::host_quit();
                break;
        }
        // Keys this line queued reach the buffer before the next pass can return on a wait.
        feed_keys();
    }
}

}  // namespace pc::core
