/*
 * Swaps the texture or the shown part of it, asking for a redraw only when the value differs;
 * layout is not involved.
 */
#include "engine/ui/RawImage.hpp"

#include "engine/image/Texture.hpp"

namespace Engine {

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    if (texture_ == texture) return;
    texture_ = std::move(texture);
    SetAllDirty();
}

void RawImage::SetUvRect(Engine::Rect rect) {
    if (uvRect_ == rect) return;
    uvRect_ = rect;
    SetAllDirty();
}

}  // namespace Engine
