#pragma once
// Base of everything drawn on a canvas (images, raw images, texts). A graphic has a colour,
// a renderer tint that cross-fades animate (the "drawn" colour and alpha, multiplied on top of
// the colour, as button transitions and state images use it), and a raycast-target flag that
// decides whether pointer hits can land on it.
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color color);
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    // The renderer's tint, multiplied on top of the colour.
    Color RendererColor() const { return rendererColor_; }
    void SetRendererColor(Color color);
    float RendererAlpha() const { return rendererColor_.a; }
    void SetRendererAlpha(float alpha);
    // Fades the renderer tint towards `target` (its alpha too when `useAlpha`) over `duration`
    // seconds of scaled or unscaled time. A duration at or below zero, or an inactive object,
    // sets it at once. A new fade replaces a running one.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Colour as drawn: colour x renderer tint, alpha also x the canvas groups above.
    Color DrawnColor() const;
    float EffectiveAlpha() const { return DrawnColor().a; }

    // The object's rect transform (null only before the graphic has woken without one).
    RectTransform* GetRectTransform() const;
    // The canvas it draws on (nearest above, active ones only), or null.
    Canvas* GetCanvas() const;
    // Whether it is drawn this frame: active and enabled on a visible canvas.
    bool IsDrawn() const;

    // Whether a pointer at `screenPoint` hits this graphic: drawn, a raycast target, inside its
    // rectangle and every clip above it, and no canvas group above blocks raycasts.
    bool Raycast(Vector2 screenPoint) const;

    // Change tracking for the renderer: set by every visible change, cleared by whoever draws.
    bool IsDirty() const { return dirty_; }
    void SetAllDirty();
    void ClearDirty() { dirty_ = false; }

    // Gives the object a rect transform when its builder did not.
    void Awake() override;
    // Hooks: a graphic appearing, disappearing or changing size asks its layout for a pass.
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Layout input changed (text, sprite): the rect's layout is marked for a pass.
    void SetLayoutDirty();

private:
    Routine CrossFadeRoutine(Color from, Color to, float duration, bool ignoreTimeScale);

    Color color_ = Color::White();
    Color rendererColor_ = Color::White();
    bool raycastTarget_ = true;
    bool dirty_ = true;
};

}  // namespace Engine
