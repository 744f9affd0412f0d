#pragma once
// Splits rich text into runs of one style. Known tags: <b>, <i>, <color=#RRGGBB>,
// <color=#RRGGBBAA>, <color=name> (with or without quotes), <size=N> (pixels), <size=N%> (of
// the size around it), <link="id"> (or <link=id>), <align=left|center|right|justified> (taken,
// without effect: a text has one alignment), each closed by its </tag>. A tag that is not known, not well formed, or a
// closing tag that does not match the innermost open one is shown literally; tags left open
// run to the end of the text. Everything between <noparse> and the next </noparse> is shown
// literally, in the style around it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace Engine {

struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;  // none: the text's own colour
    std::optional<float> size;   // none: the text's own font size
    std::optional<float> scale;  // none: 1; of `size`, or of the text's own size without one
    std::string linkId;          // empty: not a link
    bool operator==(const TextRun&) const = default;
};

class RichTextParser {
public:
    // Runs in order, neighbours of the same style merged. Without `richText` the whole string
    // is one plain run. Empty text gives no runs.
    static std::vector<TextRun> Parse(std::string_view text, bool richText = true);
    // The text as shown, tags removed.
    static std::string PlainText(std::string_view text, bool richText = true);
    // "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, white, black, yellow,
    // cyan, magenta, grey/gray, orange, purple, brown, lime, navy, teal, olive, maroon, silver,
    // aqua, fuchsia, lightblue, darkblue).
    static std::optional<Color> ParseColor(std::string_view text);
};

}  // namespace Engine
