/*
 * Turns tagged text into styled runs by scanning it from left to right with a stack of open tags.
 * Each stretch of shown text takes the style found by folding that stack from the outermost tag
 * inwards, and joins the previous run when the styles match. A tag that is refused is appended
 * whole through the same path as ordinary text, so its characters are kept. Color values go
 * through ParseColor, which can also be called by itself.
 */
#include "engine/ui/text/RichTextParser.hpp"

#include <cctype>
#include <charconv>
#include <cmath>

namespace Engine {

namespace {

// One entry of the stack of open tags. Just the fields its tag sets are filled; b, i and align
// carry nothing but the name, which a closing tag is compared with.
struct OpenTag {
    std::string name;
    std::optional<Color> color;
    std::optional<float> size;
    std::optional<float> scale;
    std::string linkId;
};

// The cast to unsigned char matters: tolower is undefined for negative values, and bytes of UTF-8
// text are negative where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one matching pair of quotes. The length check keeps a lone quote from counting as both
// ends; a mismatched pair stays in the value. The result is a view into the caller's characters.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts a positive, finite number with an optional px suffix: "24" and "24px" both give 24. The
// number must use up the whole view, which refuses "24pt", and !(value > 0) refuses NaN along with
// zero and negatives.
std::optional<float> ParseSize(std::string_view v) {
    v = Unquote(v);
    if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
    float value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || end != v.data() + v.size() || !(value > 0) || !std::isfinite(value)) return std::nullopt;
    return value;
}

// An opening tag that is known and well formed, or none.
std::optional<OpenTag> ParseOpening(std::string_view body) {
    std::string_view name = body, value;
    bool hasValue = false;
    // Splits at the first '=', so later ones belong to the value: link=a=b has the id a=b.
    if (auto eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
        hasValue = true;
    }
    OpenTag tag;
    tag.name = Lower(name);
    if (tag.name == "b" || tag.name == "i") {
        if (hasValue) return std::nullopt;
        return tag;
    }
    if (!hasValue) return std::nullopt;
    if (tag.name == "color") {
        tag.color = RichTextParser::ParseColor(Unquote(value));
        if (!tag.color) return std::nullopt;
        return tag;
    }
    if (tag.name == "size") {
        std::string_view bare = Unquote(value);
        // A percentage becomes a factor instead of a size: 150% gives scale 1.5. It is resolved
        // against the surrounding tags in StyleOf.
        if (bare.size() > 1 && bare.back() == '%') {
            std::optional<float> percent = ParseSize(bare.substr(0, bare.size() - 1));
            if (!percent) return std::nullopt;
            tag.scale = *percent / 100.f;
            return tag;
        }
        tag.size = ParseSize(value);
        if (!tag.size) return std::nullopt;
        return tag;
    }
    // Paragraph alignment is the text's own: the tag is taken and has no effect.
    if (tag.name == "align") {
        std::string side = Lower(Unquote(value));
        if (side != "left" && side != "center" && side != "right" && side != "justified") return std::nullopt;
        return tag;
    }
    if (tag.name == "link") {
        tag.linkId = std::string(Unquote(value));
        // An empty linkId stands for "not a link" in a run, so such a tag is refused.
        if (tag.linkId.empty()) return std::nullopt;
        return tag;
    }
    return std::nullopt;
}

// Goes from the outermost tag to the innermost, so an inner color, size or link replaces the outer
// one, while percentages multiply: 50% inside 200% gives scale 1. A pixel size drops the scale
// gathered so far, because a percentage refers to the size around it: 50% inside size 20 gives
// size 20 with scale 0.5, but size 20 inside 50% is plain 20.
TextRun StyleOf(const std::vector<OpenTag>& stack) {
    TextRun run;
    for (const OpenTag& tag : stack) {
        if (tag.name == "b") run.bold = true;
        if (tag.name == "i") run.italic = true;
        if (tag.color) run.color = tag.color;
        if (tag.size) {
            run.size = tag.size;
            run.scale.reset();
        }
        if (tag.scale) run.scale = run.scale.value_or(1.f) * *tag.scale;
        if (!tag.linkId.empty()) run.linkId = tag.linkId;
    }
    return run;
}

// Adds text in the style of the open tags. Merging matters because the scan hands over plain text
// in pieces: "a < b" arrives as three, yet ends up as one run.
void Append(std::vector<TextRun>& runs, const std::vector<OpenTag>& stack, std::string_view text) {
    if (text.empty()) return;
    TextRun style = StyleOf(stack);
    if (!runs.empty()) {
        TextRun& last = runs.back();
        if (last.bold == style.bold && last.italic == style.italic && last.color == style.color &&
            last.size == style.size && last.scale == style.scale && last.linkId == style.linkId) {
            last.text.append(text);
            return;
        }
    }
    style.text = std::string(text);
    runs.push_back(std::move(style));
}

}  // namespace

std::vector<TextRun> RichTextParser::Parse(std::string_view text, bool richText) {
    std::vector<TextRun> runs;
    if (!richText) {
        if (!text.empty()) {
            TextRun run;
            run.text = std::string(text);
            runs.push_back(std::move(run));
        }
        return runs;
    }
    std::vector<OpenTag> stack;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            Append(runs, stack, text.substr(i));
            break;
        }
        Append(runs, stack, text.substr(i, open - i));
        std::size_t close = text.find('>', open + 1);
        // A tag may not contain another '<'; the first '<' is then plain text.
        std::size_t nextOpen = text.find('<', open + 1);
        // In "x<y<b>z" the second '<' comes before the '>', so the first is shown as text and the
        // scan resumes right after it, where it still finds <b>.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            Append(runs, stack, text.substr(open, 1));
            i = open + 1;
            continue;
        }
        std::string_view body = text.substr(open + 1, close - open - 1);
        std::string_view whole = text.substr(open, close - open + 1);
        // Text that must show as it stands (what a user typed) comes wrapped in <noparse>.
        if (Lower(body) == "noparse") {
            constexpr std::string_view END = "</noparse>";
            std::size_t end = text.find(END, close + 1);
            // Without an end marker the rest of the text is literal. Jumping past the marker keeps
            // tags in between from reaching the stack.
            std::size_t stop = end == std::string_view::npos ? text.size() : end;
            Append(runs, stack, text.substr(close + 1, stop - close - 1));
            i = end == std::string_view::npos ? text.size() : end + END.size();
            continue;
        }
        bool handled = false;
        if (!body.empty() && body.front() == '/') {
            std::string name = Lower(body.substr(1));
            // Just the innermost tag can close: in "<b><i>x</b>" the </b> is shown and both tags
            // stay open.
            if (!stack.empty() && stack.back().name == name) {
                stack.pop_back();
                handled = true;
            }
        } else if (auto tag = ParseOpening(body)) {
            stack.push_back(std::move(*tag));
            handled = true;
        }
        if (!handled) Append(runs, stack, whole);
        i = close + 1;
    }
    return runs;
}

// Goes through Parse so that refused tags and noparse sections come out just as they do in the
// runs.
std::string RichTextParser::PlainText(std::string_view text, bool richText) {
    std::string out;
    for (const TextRun& run : Parse(text, richText)) out += run.text;
    return out;
}

std::optional<Color> RichTextParser::ParseColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        std::string_view hex = text.substr(1);
        // Checking every digit first means the conversions below never see the -1 of a bad one.
        for (char c : hex)
            if (HexDigit(c) < 0) return std::nullopt;
        auto byteAt = [&](std::size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.f; };
        // Multiplying by 17 doubles the digit, as the short form means: 8 gives 136, the same as
        // 88 in the long form.
        auto nibbleAt = [&](std::size_t i) { return HexDigit(hex[i]) * 17 / 255.f; };
        switch (hex.size()) {
            case 3: return Color(nibbleAt(0), nibbleAt(1), nibbleAt(2), 1);
            case 4: return Color(nibbleAt(0), nibbleAt(1), nibbleAt(2), nibbleAt(3));
            case 6: return Color(byteAt(0), byteAt(2), byteAt(4), 1);
            case 8: return Color(byteAt(0), byteAt(2), byteAt(4), byteAt(6));
            default: return std::nullopt;
        }
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named NAMED[] = {
        {"red", {1, 0, 0, 1}},          {"green", {0, 128 / 255.f, 0, 1}}, {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},           {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},         {"aqua", {0, 1, 1, 1}},            {"magenta", {1, 0, 1, 1}},
        {"fuchsia", {1, 0, 1, 1}},      {"grey", {0.5f, 0.5f, 0.5f, 1}},   {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 165 / 255.f, 0, 1}}, {"purple", {128 / 255.f, 0, 128 / 255.f, 1}},
        {"brown", {165 / 255.f, 42 / 255.f, 42 / 255.f, 1}}, {"lime", {0, 1, 0, 1}},
        {"navy", {0, 0, 128 / 255.f, 1}}, {"teal", {0, 128 / 255.f, 128 / 255.f, 1}},
        {"olive", {128 / 255.f, 128 / 255.f, 0, 1}}, {"maroon", {128 / 255.f, 0, 0, 1}},
        {"silver", {192 / 255.f, 192 / 255.f, 192 / 255.f, 1}}, {"lightblue", {173 / 255.f, 216 / 255.f, 230 / 255.f, 1}},
        {"darkblue", {0, 0, 160 / 255.f, 1}},
    };
    std::string lower = Lower(text);
    for (const Named& n : NAMED)
        if (lower == n.name) return n.color;
    return std::nullopt;
}

}  // namespace Engine
