#pragma once
// One graphic that draws many pictures, each a texture (or part of one) in a rectangle of
// the graphic's own space: map tiles and marker pins, thousands of them, without a screen
// object each. Items are drawn in list order; none of them takes pointer hits.
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/Graphic.hpp"

namespace Engine {

class Texture;

class RawImageBatch : public Graphic {
public:
    struct Item {
        std::shared_ptr<Texture> texture;
        // Where it is drawn, in the local space of the graphic's rect transform (y up).
        Rect rect;
        // The part of the texture shown, in texture fractions (0, 0, 1, 1 = all of it).
        Rect uv{0, 0, 1, 1};
        Color tint = Color::White();
    };

    const std::vector<Item>& Items() const { return items_; }
    // Replaces every item; the next frame draws the new list.
    void SetItems(std::vector<Item> items);
    void Clear();

private:
    std::vector<Item> items_;
};

}  // namespace Engine
