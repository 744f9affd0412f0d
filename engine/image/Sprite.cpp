/*
 * Creates sprites that share a texture, refusing a missing texture, a rect that is empty or
 * reaches outside it, and a scale of zero or less.
 */
#include "engine/image/Sprite.hpp"

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    if (!texture || rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.XMax() > static_cast<float>(texture->Width()) || rect.YMax() > static_cast<float>(texture->Height()) ||
        pixelsPerUnit <= 0)
        return nullptr;
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    // Read through the sprite, because `texture` has been moved from.
    sprite->name_ = sprite->texture_->Name();
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    // A texture without pixels gives an empty rect here, so the result is null.
    Rect whole(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    return Create(std::move(texture), whole);
}

}  // namespace Engine
