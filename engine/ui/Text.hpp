#pragma once
// A graphic that shows a string in one font (DejaVu Sans), optionally with rich-text tags
// (bold, italic, colour, size, links). It is measured by a real text engine, so its preferred
// width is the unwrapped width and its preferred height the height of the lines wrapped to
// the rectangle's current width. Link areas are kept for hit testing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/TextAnchor.hpp"
#include "engine/ui/layout/ILayoutElement.hpp"
#include "engine/ui/text/RichTextParser.hpp"
#include "engine/ui/text/TextLayout.hpp"

namespace Engine {

class Text : public Graphic, public ILayoutElement {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    float FontSize() const { return settings_.fontSize; }
    void SetFontSize(float size);  // sizes below 1 are taken as 1
    Engine::FontStyle GetFontStyle() const { return settings_.fontStyle; }
    void SetFontStyle(Engine::FontStyle style);
    TextAnchor Alignment() const { return settings_.alignment; }
    void SetAlignment(TextAnchor alignment);
    float LineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float spacing);
    bool SupportRichText() const { return richText_; }
    void SetSupportRichText(bool value);
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    // Truncate clips the lines to the rectangle when drawn; Overflow lets them run past it.
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    const std::string& FontFamily() const { return settings_.fontFamily; }
    void SetFontFamily(std::string family);
    const TextSettings& Settings() const { return settings_; }

    // Styled runs of the current text, and the text as shown.
    const std::vector<TextRun>& Runs() const;
    std::string PlainText() const;

    // Layout at the rectangle's current width (wrapping if set), made again only on change.
    const TextLayout& Layout() const;
    // The top-left corner of the laid-out text in the rectangle's own space (y up), following
    // the alignment inside the rectangle.
    Vector2 LayoutOrigin() const;
    int LineCount() const { return Layout().LineCount(); }

    struct Link {
        std::string id;
        std::vector<Engine::Rect> rects;  // in the rectangle's own space
    };
    std::vector<Link> Links() const;
    // The id of the link under a screen point, if any.
    std::optional<std::string> LinkAtScreenPoint(Vector2 screenPoint) const;

    // Layout element.
    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

private:
    void Changed();
    float WrapWidth() const;
    const TextLayout& LayoutFor(float wrapWidth) const;

    std::string text_;
    TextSettings settings_;
    bool richText_ = true;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;

    mutable bool runsValid_ = false;
    mutable std::vector<TextRun> runs_;
    // Two cached layouts: the unwrapped one (preferred width) and the one at the current width.
    mutable std::unique_ptr<TextLayout> unwrapped_;
    mutable std::unique_ptr<TextLayout> wrapped_;
};

}  // namespace Engine
