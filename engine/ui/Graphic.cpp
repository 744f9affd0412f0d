/*
 * Keeps a graphic's colour, tint and redraw flag, and answers whether it is drawn and hit. Changes
 * that affect layout also queue the rect with LayoutRebuilder. Cross-fades run as a routine that
 * writes the tint through SetRendererColor, so they share its change check. Canvas groups and
 * masks are read afresh at each query.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/LayoutRebuilder.hpp"

namespace Engine {

namespace {
const char* const CROSS_FADE = "Graphic.CrossFade";
}

void Graphic::SetColor(Color color) {
    if (color_ == color) return;
    color_ = color;
    SetAllDirty();
}

void Graphic::SetRendererColor(Color color) {
    if (rendererColor_ == color) return;
    rendererColor_ = color;
    SetAllDirty();
}

void Graphic::SetRendererAlpha(float alpha) {
    Color c = rendererColor_;
    c.a = alpha;
    SetRendererColor(c);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Comes first even for an immediate change: a fade left running would overwrite the new tint
    // on a later frame.
    StopRoutine(std::string(CROSS_FADE));
    Color from = rendererColor_;
    Color to = target;
    if (!useAlpha) to.a = from.a;
    if (duration <= 0 || !Object() || !Object()->ActiveInHierarchy()) {
        SetRendererColor(to);
        return;
    }
    StartRoutine(CrossFadeRoutine(from, to, duration, ignoreTimeScale), CROSS_FADE);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color target = rendererColor_;
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

Routine Graphic::CrossFadeRoutine(Color from, Color to, float duration, bool ignoreTimeScale) {
    float elapsed = 0;
    while (elapsed < duration) {
        // Time is added before the first write, so a fade of 0.5 seconds with a frame of 0.1
        // starts at 20%, not at 0.
        elapsed += ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        SetRendererColor(Color::Lerp(from, to, elapsed / duration));
        co_await NextFrame();
    }
    // The last step can pass the end (elapsed 0.55 of 0.5), so the exact target is written once
    // the loop is over.
    SetRendererColor(to);
}

Color Graphic::DrawnColor() const {
    Color c = color_ * rendererColor_;
    c.a *= CanvasGroup::EffectiveAlpha(Object());
    return c;
}

RectTransform* Graphic::GetRectTransform() const { return Object() ? Object()->GetComponent<RectTransform>() : nullptr; }

void Graphic::Awake() { RectTransform::Of(Object()); }

Canvas* Graphic::GetCanvas() const { return Object() ? Object()->GetComponentInParent<Canvas>() : nullptr; }

bool Graphic::IsDrawn() const {
    if (!IsActiveAndEnabled()) return false;
    Canvas* canvas = GetCanvas();
    return canvas && canvas->IsVisible();
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    if (!raycastTarget_ || !IsDrawn()) return false;
    RectTransform* rect = GetRectTransform();
    // Tested in the graphic's own space, so a rotated graphic is hit on its true shape.
    if (!rect || !rect->ContainsScreenPoint(screenPoint)) return false;
    if (!RectMask2D::IsVisibleAt(Object(), screenPoint)) return false;
    return CanvasGroup::IsBlockingRaycasts(Object());
}

void Graphic::SetAllDirty() { dirty_ = true; }

void Graphic::SetLayoutDirty() {
    SetAllDirty();
    // An inactive object only gets the dirty flag; OnEnable queues its layout when it comes back.
    if (Object() && Object()->ActiveInHierarchy())
        if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void Graphic::OnEnable() { SetLayoutDirty(); }

void Graphic::OnDisable() {
    dirty_ = true;
    // Queued directly, because SetLayoutDirty would skip an object that is already inactive.
    if (RectTransform* rect = Object() ? Object()->GetComponent<RectTransform>() : nullptr)
        LayoutRebuilder::MarkLayoutForRebuild(rect);
}

}  // namespace Engine
