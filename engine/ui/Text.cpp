/*
 * Turns a string and its settings into positioned lines through two lazy stages: the string is
 * parsed into styled runs, and the runs are laid out by width. Setters that affect either stage go
 * through Changed(), which drops both; the const getters rebuild what they need on demand. Drawing
 * position, link areas and preferred sizes are all read from those cached layouts.
 */
#include "engine/ui/Text.hpp"

#include <algorithm>

#include "engine/ui/RectTransform.hpp"

namespace Engine {

void Text::SetText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    Changed();
}

void Text::SetFontSize(float size) {
    // Clamped before the comparison, so setting 0 twice compares 1 with 1 and keeps the caches.
    size = std::max(1.f, size);
    if (settings_.fontSize == size) return;
    settings_.fontSize = size;
    Changed();
}

void Text::SetFontStyle(Engine::FontStyle style) {
    if (settings_.fontStyle == style) return;
    settings_.fontStyle = style;
    Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
    if (settings_.alignment == alignment) return;
    settings_.alignment = alignment;
    Changed();
}

void Text::SetLineSpacing(float spacing) {
    if (settings_.lineSpacing == spacing) return;
    settings_.lineSpacing = spacing;
    Changed();
}

void Text::SetSupportRichText(bool value) {
    if (richText_ == value) return;
    richText_ = value;
    Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (horizontalOverflow_ == mode) return;
    horizontalOverflow_ = mode;
    Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    if (verticalOverflow_ == mode) return;
    // Clipping changes neither the runs nor the line breaks, so the cached layouts stay and only
    // the graphic is marked.
    verticalOverflow_ = mode;
    SetAllDirty();
}

void Text::SetFontFamily(std::string family) {
    if (settings_.fontFamily == family) return;
    settings_.fontFamily = std::move(family);
    Changed();
}

// Any new setter that alters parsing or layout must end here, or Runs() and LayoutFor() keep
// serving the old result.
void Text::Changed() {
    runsValid_ = false;
    unwrapped_.reset();
    wrapped_.reset();
    SetLayoutDirty();
}

const std::vector<TextRun>& Text::Runs() const {
    if (!runsValid_) {
        runs_ = RichTextParser::Parse(text_, richText_);
        runsValid_ = true;
    }
    return runs_;
}

std::string Text::PlainText() const {
    std::string out;
    for (const TextRun& run : Runs()) out += run.text;
    return out;
}

float Text::WrapWidth() const {
    // A negative width means "do not wrap" to LayoutFor(), which is why a real width is clamped to
    // 0 or more below.
    if (horizontalOverflow_ != HorizontalWrapMode::Wrap) return -1;
    RectTransform* rect = GetRectTransform();
    return rect ? std::max(0.f, rect->GetRect().width) : -1;
}

// The returned reference lasts until Changed() runs or, for a wrapped layout, until another width
// is asked for.
const TextLayout& Text::LayoutFor(float wrapWidth) const {
    if (wrapWidth < 0) {
        if (!unwrapped_) unwrapped_ = std::make_unique<TextLayout>(Runs(), settings_, -1.f);
        return *unwrapped_;
    }
    if (!wrapped_ || wrapped_->WrapWidth() != wrapWidth)
        wrapped_ = std::make_unique<TextLayout>(Runs(), settings_, wrapWidth);
    return *wrapped_;
}

const TextLayout& Text::Layout() const { return LayoutFor(WrapWidth()); }

Vector2 Text::LayoutOrigin() const {
    RectTransform* rectTransform = GetRectTransform();
    Engine::Rect rect = rectTransform ? rectTransform->GetRect() : Engine::Rect();
    const TextLayout& layout = Layout();
    Vector2 size = layout.Size();
    // Wrapped lines are aligned by pango inside the wrap width; unwrapped text is placed here.
    float x = layout.WrapWidth() >= 0 ? rect.x : rect.x + (rect.width - size.x) * HorizontalFraction(settings_.alignment);
    // For a rectangle from y 0 to 100, text 40 high and MiddleLeft, top is 100 - 60 * 0.5 = 70.
    float top = rect.YMax() - (rect.height - size.y) * VerticalFraction(settings_.alignment);
    return {x, top};
}

std::vector<Text::Link> Text::Links() const {
    std::vector<Link> out;
    Vector2 origin = LayoutOrigin();
    for (const auto& area : Layout().LinkAreas()) {
        Link link{area.id, {}};
        // Layout areas run y down from the text's top. With the origin at y 70, an area at y 10
        // and 20 high gets its lower edge at 40.
        for (const Engine::Rect& r : area.rects)
            link.rects.push_back({origin.x + r.x, origin.y - r.y - r.height, r.width, r.height});
        out.push_back(std::move(link));
    }
    return out;
}

std::optional<std::string> Text::LinkAtScreenPoint(Vector2 screenPoint) const {
    RectTransform* rect = GetRectTransform();
    Vector2 local;
    if (!rect || !rect->ScreenPointToLocalPoint(screenPoint, local)) return std::nullopt;
    for (const Link& link : Links())
        for (const Engine::Rect& r : link.rects)
            if (r.Contains(local)) return link.id;
    return std::nullopt;
}

float Text::PreferredWidth() const {
    // Without runs the answer is 0 and no layout is built.
    if (Runs().empty()) return 0;
    return LayoutFor(-1).Size().x;
}

float Text::PreferredHeight() const {
    if (Runs().empty()) return 0;
    return Layout().Size().y;
}

}  // namespace Engine
