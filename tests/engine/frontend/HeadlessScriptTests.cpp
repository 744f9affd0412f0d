/*
 * Checks the parser of replay scripts on its own, without a player. Parse takes the whole text and
 * returns the commands it understood together with one error for each bad line, both carrying line
 * numbers counted from 1. Tables hold one script line per case, for the accepted forms and for the
 * refused ones. Load adds reading the script from a file.
 */
#include <gtest/gtest.h>

#include "engine/frontend/HeadlessScript.hpp"

using namespace Engine;
using Kind = ScriptCommand::Kind;

namespace {

// One line and the command it must become. Fields that a command does not use are expected to keep
// their empty values, so a value written to the wrong field also fails. The wheel's steps are not
// held here and have their own test at the end.
struct GoodLine {
    const char* line;
    Kind kind;
    std::string argument;
    Vector2 from;
    Vector2 to;
    int frames;
    Key key;
    double seconds;
};

TEST(HeadlessScript, ParsesEveryCommandForm) {
    // A tap is a point only when both words are numbers, so "12 Button" is a path. Spaces inside a
    // path are kept and those around it are dropped. A pinch keeps its centre in from and its
    // start and end distances in to. The names back and escape give the same key.
    const GoodLine cases[] = {
        {"tap Canvas/Menu/Button", Kind::TapPath, "Canvas/Menu/Button", {}, {}, 0, Key::None, 0},
        {"tap  Main Canvas/Ok Button ", Kind::TapPath, "Main Canvas/Ok Button", {}, {}, 0, Key::None, 0},
        {"tap 540 960.5", Kind::TapPoint, "", {540, 960.5f}, {}, 0, Key::None, 0},
        {"tap 12 Button", Kind::TapPath, "12 Button", {}, {}, 0, Key::None, 0},
        {"drag 10 20 30 40", Kind::Drag, "", {10, 20}, {30, 40}, HeadlessScript::DEFAULT_DRAG_FRAMES, Key::None, 0},
        {"drag 10 20 30 40 25", Kind::Drag, "", {10, 20}, {30, 40}, 25, Key::None, 0},
        {"pinch 540 900 200 600", Kind::Pinch, "", {540, 900}, {200, 600}, HeadlessScript::DEFAULT_DRAG_FRAMES, Key::None, 0},
        {"pinch 540 900 600 200 4", Kind::Pinch, "", {540, 900}, {600, 200}, 4, Key::None, 0},
        {"wheel 540 900 -1", Kind::Wheel, "", {540, 900}, {}, 0, Key::None, 0},
        {"key escape", Kind::Key, "", {}, {}, 0, Key::Escape, 0},
        {"key back", Kind::Key, "", {}, {}, 0, Key::Escape, 0},
        {"key enter", Kind::Key, "", {}, {}, 0, Key::Return, 0},
        {"key backspace", Kind::Key, "", {}, {}, 0, Key::Backspace, 0},
        {"text \"Čćđ \\\"š\\\" €\"", Kind::Text, "Čćđ \"š\" €", {}, {}, 0, Key::None, 0},
        {"text \"a\\nb\\\\\"", Kind::Text, "a\nb\\", {}, {}, 0, Key::None, 0},
        {"text \"\"", Kind::Text, "", {}, {}, 0, Key::None, 0},
        {"wait 1.5", Kind::Wait, "", {}, {}, 0, Key::None, 1.5},
        {"\twait 0", Kind::Wait, "", {}, {}, 0, Key::None, 0},
        {"screenshot main-menu_2.v1", Kind::Screenshot, "main-menu_2.v1", {}, {}, 0, Key::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptParseResult result = HeadlessScript::Parse(c.line);
        ASSERT_TRUE(result.Ok()) << result.errors.front();
        ASSERT_EQ(result.commands.size(), 1u);
        const ScriptCommand& cmd = result.commands[0];
        EXPECT_EQ(cmd.kind, c.kind);
        EXPECT_EQ(cmd.argument, c.argument);
        EXPECT_EQ(cmd.from, c.from);
        EXPECT_EQ(cmd.to, c.to);
        EXPECT_EQ(cmd.frames, c.frames);
        EXPECT_EQ(cmd.key, c.key);
        EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds);
        EXPECT_EQ(cmd.line, 1);
    }
}

TEST(HeadlessScript, SkipsCommentsAndBlankLinesButKeepsLineNumbers) {
    ScriptParseResult result = HeadlessScript::Parse("# first start\n\n   \nwait 2\r\n  # indented comment\nscreenshot a\n");
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(result.commands.size(), 2u);
    EXPECT_EQ(result.commands[0].kind, Kind::Wait);
    EXPECT_EQ(result.commands[0].line, 4);
    EXPECT_EQ(result.commands[1].argument, "a");
    EXPECT_EQ(result.commands[1].line, 6);
}

TEST(HeadlessScript, ReportsEveryBadLineWithItsNumber) {
    struct BadLine {
        const char* line;
        const char* message;
    };
    // The word nan is refused although common number parsers accept it. Screenshot names with a
    // slash or a leading dot are refused too; names become files in the output folder.
    const BadLine cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"tap", "tap needs an object path or a point"},
        {"drag 1 2 3", "drag needs X1 Y1 X2 Y2"},
        {"pinch 1 2 3", "pinch needs X Y D1 D2"},
        {"pinch 1 2 -3 4", "pinch: the distances must not be negative"},
        {"pinch 1 2 3 4 0", "pinch: the frame count"},
        {"wheel 1 2", "wheel needs X Y STEPS"},
        {"wheel 1 2 up", "wheel: 'up' is not a number"},
        {"drag 1 2 x 4", "'x' is not a number"},
        {"drag 1 2 3 4 0", "frame count must be a whole number"},
        {"drag 1 2 3 4 2.5", "frame count must be a whole number"},
        {"key space", "unknown key 'space'"},
        {"key", "key needs one of"},
        {"text hello", "double-quoted"},
        {"text \"open", "missing closing quote"},
        {"text \"a\" b", "after the closing quote"},
        {"text \"\\q\"", "unknown escape"},
        {"wait", "wait needs a number"},
        {"wait -1", "wait needs a number"},
        {"wait soon", "wait needs a number"},
        {"wait nan", "wait needs a number"},
        {"screenshot ../escape", "screenshot needs one NAME"},
        {"screenshot a/b", "screenshot needs one NAME"},
        {"screenshot .hidden", "screenshot needs one NAME"},
        {"screenshot", "screenshot needs one NAME"},
        {"screenshot two words", "screenshot needs one NAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string script = std::string("wait 1\n# note\n") + c.line + "\nscreenshot ok\n";
        ScriptParseResult result = HeadlessScript::Parse(script);
        ASSERT_EQ(result.errors.size(), 1u);
        // rfind with position 0 can match only at the very start, so this tests the prefix.
        EXPECT_EQ(result.errors[0].rfind("line 3: ", 0), 0u) << result.errors[0];
        EXPECT_NE(result.errors[0].find(c.message), std::string::npos) << result.errors[0];
        EXPECT_EQ(result.commands.size(), 2u) << "the good lines are still parsed";
    }
}

TEST(HeadlessScript, MissingFileIsOneClearError) {
    ScriptParseResult result = HeadlessScript::Load("/nonexistent/folder/replay.txt");
    ASSERT_EQ(result.errors.size(), 1u);
    // The error must name the path, so that the user can see which file was looked for.
    EXPECT_NE(result.errors[0].find("/nonexistent/folder/replay.txt"), std::string::npos);
    EXPECT_TRUE(result.commands.empty());
}

}  // namespace

namespace {

TEST(HeadlessScript, WheelKeepsItsStepsWithTheirSign) {
    // Covers a negative and a fractional step: neither the sign nor the fraction may be lost.
    for (auto [line, steps] : {std::pair{"wheel 1 2 -1", -1.0f}, std::pair{"wheel 1 2 0.5", 0.5f}}) {
        ScriptParseResult result = HeadlessScript::Parse(line);
        ASSERT_TRUE(result.Ok()) << line;
        EXPECT_FLOAT_EQ(result.commands.at(0).steps, steps) << line;
    }
}

}  // namespace
