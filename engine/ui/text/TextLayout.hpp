#pragma once
// Text laid out by pango (fontconfig finds the font; DejaVu Sans by default, which covers
// the Croatian letters and the euro sign). Sizes are canvas units; the layout's own space has
// its origin at the top-left corner of the laid-out text, x right and y down. The renderer
// draws the native layout with pango-cairo; components read sizes and link areas.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/TextAnchor.hpp"
#include "engine/ui/text/RichTextParser.hpp"

typedef struct _PangoLayout PangoLayout;

namespace Engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct TextSettings {
    std::string fontFamily = "DejaVu Sans";
    float fontSize = 14;  // pixels of canvas space
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;  // only the horizontal part is used here
    float lineSpacing = 1;  // multiple of the font's line height
    bool operator==(const TextSettings&) const = default;
};

class TextLayout {
public:
    // `wrapWidth` below zero lays the text out on its own lines without wrapping.
    TextLayout(const std::vector<TextRun>& runs, const TextSettings& settings, float wrapWidth);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Logical size of the laid-out text (the widest line, the height of all lines).
    Vector2 Size() const { return size_; }
    // With a wrap width, lines are aligned within it; this is the left edge of the widest
    // line's box relative to the layout's origin (0 without wrapping).
    float InkLeft() const { return left_; }
    int LineCount() const { return lineCount_; }
    float WrapWidth() const { return wrapWidth_; }

    struct LinkArea {
        std::string id;
        std::vector<Rect> rects;  // layout space, one per line the link touches
    };
    const std::vector<LinkArea>& LinkAreas() const { return links_; }

    // The plain text that was laid out (UTF-8) and the pango layout for drawing.
    const std::string& PlainText() const { return plain_; }
    PangoLayout* Native() const { return layout_; }

private:
    PangoLayout* layout_ = nullptr;
    std::string plain_;
    Vector2 size_;
    float left_ = 0;
    int lineCount_ = 0;
    float wrapWidth_ = -1;
    std::vector<LinkArea> links_;
};

}  // namespace Engine
