/*
 * Stores how a sprite is shown and derives from it the drawn rectangle and the preferred size.
 * Setters that feed the preferred size (sprite, type, border) queue a layout pass as well as a
 * redraw; the aspect and fill setters ask for a redraw alone.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>

#include "engine/image/Sprite.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite_ == sprite) return;
    sprite_ = std::move(sprite);
    SetLayoutDirty();
}

void Image::SetType(Type type) {
    if (type_ == type) return;
    type_ = type;
    SetLayoutDirty();
}

void Image::SetPreserveAspect(bool value) {
    preserveAspect_ = value;
    SetAllDirty();
}

void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    SetAllDirty();
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.f, 1.f);
    SetAllDirty();
}

void Image::SetFillOrigin(int origin) {
    fillOrigin_ = origin;
    SetAllDirty();
}

void Image::SetFillClockwise(bool value) {
    fillClockwise_ = value;
    SetAllDirty();
}

void Image::SetBorder(Border border) {
    if (border_ == border) return;
    border_ = border;
    SetLayoutDirty();
}

Engine::Rect Image::DrawRect() const {
    RectTransform* rectTransform = GetRectTransform();
    Engine::Rect r = rectTransform ? rectTransform->GetRect() : Engine::Rect();
    if (!preserveAspect_ || !sprite_ || (type_ != Type::Simple && type_ != Type::Filled)) return r;
    Vector2 size = sprite_->GetRect().Size();
    // Guards the divisions below, and returns the empty rectangle of an image without a rect
    // transform before its pivot is read.
    if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteRatio = size.x / size.y;
    float rectRatio = r.width / r.height;
    // A sprite relatively wider than the rectangle keeps the full width: 200x100 in 100x100 gives
    // a height of 50.
    if (spriteRatio > rectRatio) {
        float height = r.width / spriteRatio;
        // The pivot splits the spare space: of 50 spare, pivot y 0.5 leaves 25 below and pivot y 0
        // leaves none.
        return {r.x, r.y + (r.height - height) * rectTransform->Pivot().y, r.width, height};
    }
    float width = r.height * spriteRatio;
    return {r.x + (r.width - width) * rectTransform->Pivot().x, r.y, width, r.height};
}

namespace {
// At 200 pixels per unit the factor is 0.5, so a sprite 64 pixels wide prefers 32 units; a value
// of zero or less falls back to 1.
float CanvasUnitsPerPixel(const Sprite& sprite) {
    return sprite.PixelsPerUnit() > 0 ? 100.f / sprite.PixelsPerUnit() : 1.f;
}
}  // namespace

float Image::PreferredWidth() const {
    if (!sprite_) return 0;
    float scale = CanvasUnitsPerPixel(*sprite_);
    if (type_ == Type::Sliced || type_ == Type::Tiled) return (border_.left + border_.right) * scale;
    return sprite_->GetRect().width * scale;
}

float Image::PreferredHeight() const {
    if (!sprite_) return 0;
    float scale = CanvasUnitsPerPixel(*sprite_);
    if (type_ == Type::Sliced || type_ == Type::Tiled) return (border_.bottom + border_.top) * scale;
    return sprite_->GetRect().height * scale;
}

}  // namespace Engine
