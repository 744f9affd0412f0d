#pragma once
// The input script of a headless replay: one command a line; a line starting with `#` is a
// comment.
//   tap PATH                 tap the centre of the object at PATH (names from the scene root)
//   tap X Y                  tap a screen point
//   drag X1 Y1 X2 Y2 [N]     press at the first point, move to the second over N frames (10)
//   pinch X Y D1 D2 [N]      two fingers about X Y, D1 apart, move to D2 apart over N frames (10)
//   wheel X Y STEPS          one wheel step there (up for STEPS > 0)
//   key escape|back|enter    press a key (back is Escape, the phone's back key)
//   text "..."               type text into the selected field (\" \\ \n escapes)
//   wait SECONDS             let that much virtual time pass
//   screenshot NAME          write OUT/NAME.png (letters, digits, '-', '_' and '.')
// Points are screenshot pixels: origin at the top-left corner, y down.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/input/Key.hpp"

namespace Engine {

struct ScriptCommand {
    enum class Kind { TapPath, TapPoint, Drag, Pinch, Wheel, Key, Text, Wait, Screenshot };
    Kind kind = Kind::Wait;
    int line = 0;
    std::string argument;  // path, text or screenshot name
    Vector2 from;          // tap point, or drag start
    Vector2 to;            // drag end; pinch distances (x from, y to)
    int frames = 0;        // drag or pinch length
    float steps = 0;       // wheel steps
    Engine::Key key = Engine::Key::None;
    double seconds = 0;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors;  // "line N: ..." for every bad line
    bool Ok() const { return errors.empty(); }
};

class HeadlessScript {
public:
    static constexpr int DEFAULT_DRAG_FRAMES = 10;

    static ScriptParseResult Parse(std::string_view text);
    // Reads and parses a file; an unreadable file is one error.
    static ScriptParseResult Load(const std::string& path);

    // Whether NAME is safe to use as a file name inside the output folder.
    static bool IsValidScreenshotName(std::string_view name);
};

}  // namespace Engine
