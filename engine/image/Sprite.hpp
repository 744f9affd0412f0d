#pragma once
// A part of a texture with a pivot, as image components show it. The sprite shares the
// texture; it neither copies nor owns its pixels alone.
#include <memory>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/image/Texture.hpp"

namespace Engine {

class Sprite : public Asset {
public:
    // `rect` in texture pixels (y up); `pivot` as a fraction of the rect (0.5, 0.5 = centre).
    // Null when the texture is missing or the rect does not lie inside it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f);
    // The whole texture, pivot in the centre, 100 pixels per unit.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    const Rect& GetRect() const { return rect_; }
    Vector2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in units (pixels / pixels per unit).
    Vector2 Size() const { return rect_.Size() / pixelsPerUnit_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    Sprite() = default;
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.f;
    std::string name_;
};

}  // namespace Engine
