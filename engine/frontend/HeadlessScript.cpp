/*
 * Turns script text into a list of typed commands and a list of error messages, and runs nothing
 * itself. The text is cut into lines, a trimmed line is split into its verb and the rest, and the
 * branch for that verb checks the arguments and fills one command. A bad line adds a message and
 * is dropped, but reading goes on, so one pass finds faults across the whole script. Both lists
 * can be filled at once, so a caller that wants all or nothing has to ask Ok() first. Loading
 * reads a file and hands its text to the same parser.
 */
#include "engine/frontend/HeadlessScript.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Engine {

namespace {

// Also strips '\r', because Load reads in binary and Windows line ends stay in the text. The
// result is a view into the same characters, so it must not outlive them.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Runs of blanks count as one gap, so no empty word comes out and args.size() can be trusted as
// the argument count.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The whole word must be used up, so "12px" is refused. from_chars ignores the locale and takes no
// leading '+', and it would accept "inf" and "nan", which the isfinite test turns away.
std::optional<float> Number(std::string_view word) {
    float value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "2.5" is refused because reading stops at the dot, and a value too large for int comes back as
// an error in ec.
std::optional<int> Integer(std::string_view word) {
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// A double-quoted string with \" \\ \n \t escapes and nothing after the closing quote.
std::optional<std::string> Quoted(std::string_view s, std::string& error) {
    if (s.size() < 2 || s.front() != '"') {
        error = "text needs a double-quoted string";
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            if (!Trim(s.substr(i + 1)).empty()) {
                error = "unexpected characters after the closing quote";
                return std::nullopt;
            }
            return out;
        }
        if (c == '\\') {
            // A backslash as the last character has nothing to escape, so the loop ends and the
            // text is reported as unclosed.
            if (++i >= s.size()) break;
            switch (s[i]) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                default:
                    error = std::string("unknown escape \\") + s[i];
                    return std::nullopt;
            }
            continue;
        }
        out += c;
    }
    error = "missing closing quote";
    return std::nullopt;
}

}  // namespace

// With no slashes allowed and no dot in front, a name cannot point outside its folder: ".." fails
// on its first character and "a/b" on the slash, while "a..b" passes.
bool HeadlessScript::IsValidScreenshotName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

ScriptParseResult HeadlessScript::Parse(std::string_view text) {
    ScriptParseResult result;
    int lineNumber = 0;
    std::size_t pos = 0;
    // The test is <= so that pos may equal the size: empty text or a final newline gives one last
    // empty line, which is skipped. After the last line pos is size + 1, which ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        // Counted before blank lines and comments are skipped, so the number in a message is the
        // line's real place in the file.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;

        auto fail = [&](const std::string& message) {
            result.errors.push_back("line " + std::to_string(lineNumber) + ": " + message);
        };
        std::size_t split = line.find_first_of(" \t");
        std::string_view verb = line.substr(0, split);
        // rest keeps the spacing between its words, which object paths and quoted text need; args
        // is the same text cut into words.
        std::string_view rest = split == std::string_view::npos ? std::string_view{} : Trim(line.substr(split));
        std::vector<std::string_view> args = Words(rest);

        ScriptCommand command;
        command.line = lineNumber;
        if (verb == "tap") {
            if (args.empty()) {
                fail("tap needs an object path or a point X Y");
                continue;
            }
            // Exactly two numbers make a point and anything else is a path. "tap 100 200" is a
            // point, "tap Menu/Play Button" is a path with its space kept, and "tap 5" is a path
            // too.
            auto x = args.size() == 2 ? Number(args[0]) : std::nullopt;
            auto y = args.size() == 2 ? Number(args[1]) : std::nullopt;
            if (x && y) {
                command.kind = ScriptCommand::Kind::TapPoint;
                command.from = {*x, *y};
            } else {
                command.kind = ScriptCommand::Kind::TapPath;
                command.argument = std::string(rest);
            }
        } else if (verb == "drag") {
            if (args.size() != 4 && args.size() != 5) {
                fail("drag needs X1 Y1 X2 Y2 and an optional frame count");
                continue;
            }
            float v[4];
            bool ok = true;
            for (int i = 0; i < 4; ++i) {
                auto n = Number(args[static_cast<std::size_t>(i)]);
                if (!n) {
                    fail("drag: '" + std::string(args[static_cast<std::size_t>(i)]) + "' is not a number");
                    ok = false;
                    // Leaves the number loop alone; ok carries the failure out, so that the line
                    // is then skipped and gives one message.
                    break;
                }
                v[i] = *n;
            }
            if (!ok) continue;
            command.kind = ScriptCommand::Kind::Drag;
            command.from = {v[0], v[1]};
            command.to = {v[2], v[3]};
            command.frames = DEFAULT_DRAG_FRAMES;
            if (args.size() == 5) {
                auto frames = Integer(args[4]);
                if (!frames || *frames < 1 || *frames > 100000) {
                    fail("drag: the frame count must be a whole number from 1 to 100000");
                    continue;
                }
                command.frames = *frames;
            }
        } else if (verb == "pinch" || verb == "wheel") {
            const bool pinch = verb == "pinch";
            // Pinch and wheel share the reading of their numbers. Wheel reads three, and v[3]
            // stays 0 unused.
            const std::size_t need = pinch ? 4 : 3;
            if (args.size() != need && !(pinch && args.size() == 5)) {
                fail(pinch ? "pinch needs X Y D1 D2 and an optional frame count" : "wheel needs X Y STEPS");
                continue;
            }
            float v[4] = {0, 0, 0, 0};
            bool ok = true;
            for (std::size_t i = 0; i < need; ++i) {
                auto n = Number(args[i]);
                if (!n) {
                    fail(std::string(verb) + ": '" + std::string(args[i]) + "' is not a number");
                    ok = false;
                    break;
                }
                v[i] = *n;
            }
            if (!ok) continue;
            command.from = {v[0], v[1]};
            if (pinch) {
                if (v[2] < 0 || v[3] < 0) {
                    fail("pinch: the distances must not be negative");
                    continue;
                }
                command.kind = ScriptCommand::Kind::Pinch;
                command.to = {v[2], v[3]};
                command.frames = DEFAULT_DRAG_FRAMES;
                if (args.size() == 5) {
                    auto frames = Integer(args[4]);
                    if (!frames || *frames < 1 || *frames > 100000) {
                        fail("pinch: the frame count must be a whole number from 1 to 100000");
                        continue;
                    }
                    command.frames = *frames;
                }
            } else {
                command.kind = ScriptCommand::Kind::Wheel;
                // Not limited or rounded, so fractions and negative steps pass through.
                command.steps = v[2];
            }
        } else if (verb == "key") {
            if (args.size() != 1) {
                fail("key needs one of escape, back, enter, backspace");
                continue;
            }
            command.kind = ScriptCommand::Kind::Key;
            if (args[0] == "escape" || args[0] == "back") command.key = Key::Escape;
            else if (args[0] == "enter") command.key = Key::Return;
            else if (args[0] == "backspace") command.key = Key::Backspace;
            else {
                fail("unknown key '" + std::string(args[0]) + "' (escape, back, enter, backspace)");
                continue;
            }
        } else if (verb == "text") {
            std::string error;
            // Takes rest and not args, since splitting into words would lose repeated spaces
            // inside the quotes. An empty pair of quotes is accepted and gives an empty argument.
            auto value = Quoted(rest, error);
            if (!value) {
                fail(error);
                continue;
            }
            command.kind = ScriptCommand::Kind::Text;
            command.argument = *value;
        } else if (verb == "wait") {
            // The number is read as a float and then widened, so the seconds have float precision.
            // Zero is allowed.
            auto seconds = args.size() == 1 ? Number(args[0]) : std::nullopt;
            if (!seconds || *seconds < 0 || *seconds > 86400) {
                fail("wait needs a number of seconds from 0 to 86400");
                continue;
            }
            command.kind = ScriptCommand::Kind::Wait;
            command.seconds = *seconds;
        } else if (verb == "screenshot") {
            if (args.size() != 1 || !IsValidScreenshotName(args[0])) {
                fail("screenshot needs one NAME of letters, digits, '-', '_' and '.'");
                continue;
            }
            command.kind = ScriptCommand::Kind::Screenshot;
            command.argument = std::string(args[0]);
        } else {
            fail("unknown command '" + std::string(verb) + "'");
            continue;
        }
        // Reached when a branch has accepted its line; the failing paths have all continued before
        // this.
        result.commands.push_back(std::move(command));
    }
    return result;
}

// The text lives only during the call to Parse, which works because commands and errors own their
// strings and keep no views into it. An empty file gives no commands and no errors.
ScriptParseResult HeadlessScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScriptParseResult result;
        result.errors.push_back("cannot read script file " + path);
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

}  // namespace Engine
