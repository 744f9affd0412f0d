#pragma once
// A box that the 3D cameras draw: a centre and size in the object's local space (as a
// BoxCollider has them, so a menu object's picture matches where it is tapped), a colour and
// optionally a texture on every face, tinted by the colour. It shows to the cameras whose
// culling mask holds its object's layer, while it is enabled and its object is active.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Engine {

class Texture;

class BoxRenderer : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size) { size_ = size; }

private:
    Color color_ = Color::White();
    std::shared_ptr<Texture> texture_;
    Vector3 center_;
    Vector3 size_ = Vector3::One();
};

}  // namespace Engine
