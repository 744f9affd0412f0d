/*
 * Walks a scene tree depth first and appends one line per object to a single string, parents
 * before their children. Each line is built in a fixed order: name, activity, rectangle, alpha,
 * canvases, graphics. The small formatters above the walk keep numbers short and keep each object
 * on one line, so that two dumps can be compared as text.
 */
#include "engine/ui/UITreeDump.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace Engine {

namespace {

// Whole numbers print bare; others with one decimal. Negative zero prints as 0.
std::string Number(float v) {
    // Rounds to tenths first, so 12.34 prints as 12.3 and 11.98 as a bare 12.
    float rounded = std::round(v * 10.f) / 10.f;
    // Negative zero equals 0, so this assignment drops its sign; -0.04 would otherwise print as
    // -0.
    if (rounded == 0) rounded = 0;
    char buffer[32];
    if (rounded == std::round(rounded))
        std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f", rounded);
    return buffer;
}

// Two decimals at most, trailing zeros dropped.
std::string Fraction(float v) {
    char buffer[32];
    // There is a decimal point in the output for finite values, so stripping zeros stops there:
    // 0.50 becomes 0.5, and 1.00 becomes "1." and then 1.
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Escapes quotes, backslashes, newlines and tabs; a raw newline in a text would break the
// one-line-per-object form.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void DumpObject(const SceneObject* object, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += object->Name();
    if (!object->ActiveSelf()) out += " [inactive]";
    if (auto* rect = object->GetComponent<RectTransform>()) {
        Rect r = rect->WorldRect();
        out += " rect=(" + Number(r.x) + "," + Number(r.y) + "," + Number(r.width) + "," + Number(r.height) + ")";
    }
    // The effective value, so a fade set on an ancestor's group shows on its descendants' lines as
    // well.
    float alpha = CanvasGroup::EffectiveAlpha(object);
    if (alpha < 0.9995f) out += " alpha=" + Fraction(alpha);
    for (Canvas* canvas : object->GetComponents<Canvas>()) {
        out += " canvas=" + std::to_string(canvas->SortingOrder());
        if (canvas->OverrideSorting()) out += " override";
        if (!canvas->Enabled()) out += " [canvas off]";
    }
    for (Graphic* graphic : object->GetComponents<Graphic>()) {
        std::string off = graphic->Enabled() ? "" : " off";
        // The casts pick the label; a graphic of another kind adds nothing to the line.
        if (auto* text = dynamic_cast<Text*>(graphic)) {
            out += " text" + off + "=" + Quoted(text->PlainText());
        } else if (auto* image = dynamic_cast<Image*>(graphic)) {
            out += " image" + off;
            if (image->GetSprite() && !image->GetSprite()->Name().empty()) out += "=" + Quoted(image->GetSprite()->Name());
        } else if (dynamic_cast<RawImage*>(graphic)) {
            out += " rawimage" + off;
        }
    }
    out += '\n';
    for (const SceneObject* child : object->Children()) DumpObject(child, depth + 1, out);
}

}  // namespace

std::string UITreeDump(const SceneObject* root) {
    std::string out;
    // A null root gives an empty string.
    if (root) DumpObject(root, 0, out);
    return out;
}

}  // namespace Engine
