#pragma once
// A small screen (200 x 300) with a root canvas, a renderer of the same size, and pixel reads
// in screen coordinates (origin lower left).
#include <memory>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISpace.hpp"
#include "support/PlayerFixture.hpp"

namespace Testing {

class RenderFixture : public PlayerFixture {
protected:
    static constexpr int W = 200;
    static constexpr int H = 300;

    RenderFixture() : renderer(W, H) {
        Engine::UISpace::SetScreenSize({W, H});
        canvas = MakeCanvas("Canvas", 0);
    }

    Engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        auto* canvas = Engine::RectTransform::Create(name)->Object()->AddComponent<Engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A rectangle with its lower-left corner at `min` (screen pixels), under `parent`.
    Engine::RectTransform* Place(const std::string& name, Engine::SceneObject* parent, Engine::Rect r) {
        auto* rect = Engine::RectTransform::Create(name, parent);
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition(r.Min());
        rect->SetSizeDelta(r.Size());
        return rect;
    }
    Engine::Image* Fill(const std::string& name, Engine::SceneObject* parent, Engine::Rect r, Engine::Color color) {
        auto* image = Place(name, parent, r)->Object()->AddComponent<Engine::Image>();
        image->SetColor(color);
        return image;
    }
    Engine::SceneObject* Root() const { return canvas->Object(); }

    // Draws (if anything changed) and reads one pixel of the picture.
    Engine::Color32 Pixel(int x, int y) { return renderer.RenderToTexture()->GetPixel32(x, y); }
    // Pixels inside `r` (screen pixels) that differ from `background`.
    int CountDiffering(Engine::Rect r, Engine::Color32 background) {
        auto frame = renderer.RenderToTexture();
        int count = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x)
                if (x >= 0 && y >= 0 && x < W && y < H && !Near(frame->GetPixel32(x, y), background, 0)) ++count;
        return count;
    }

    static std::string Describe(Engine::Color32 c) {
        return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
               std::to_string(c.a) + ")";
    }
    // Within `tolerance` in every channel.
    static bool Near(Engine::Color32 a, Engine::Color32 b, int tolerance = 3) {
        auto d = [](int x, int y) { return x > y ? x - y : y - x; };
        return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance &&
               d(a.a, b.a) <= tolerance;
    }

    Engine::Renderer renderer;
    Engine::Canvas* canvas = nullptr;
};

#define EXPECT_PIXEL(actual, expected)                                                               \
    EXPECT_TRUE(Near((actual), (expected))) << "pixel " << Describe(actual) << " expected " << Describe(expected)

}  // namespace Testing
