#pragma once
// A graphic that shows a whole texture (or the part of it given by a UV rectangle), tinted by
// its colour: camera previews, video frames, downloaded pictures.
#include <memory>

#include "engine/ui/Graphic.hpp"

namespace Engine {

class Texture;

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture);
    // The part of the texture shown, in texture fractions (0, 0, 1, 1 = all of it).
    Engine::Rect UvRect() const { return uvRect_; }
    void SetUvRect(Engine::Rect rect);

private:
    std::shared_ptr<Texture> texture_;
    Engine::Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Engine
