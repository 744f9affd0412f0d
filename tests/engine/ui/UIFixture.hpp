#pragma once
// A player with a screen-sized root canvas, and short ways to hang rectangles under it.
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISpace.hpp"
#include "support/PlayerFixture.hpp"

namespace Testing {

class UIFixture : public PlayerFixture {
protected:
    UIFixture() {
        canvas = Engine::RectTransform::Create("Canvas")->Object()->AddComponent<Engine::Canvas>();
        root = canvas->GetRectTransform();
    }

    // A rectangle of `size` with centred anchors and pivot, at `position` from the parent's centre.
    Engine::RectTransform* Box(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 size,
                               Engine::Vector2 position = {0, 0}) {
        auto* rect = Engine::RectTransform::Create(name, parent);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }
    Engine::RectTransform* Stretch(const std::string& name, Engine::SceneObject* parent) {
        auto* rect = Engine::RectTransform::Create(name, parent);
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        return rect;
    }

    Engine::Canvas* canvas = nullptr;
    Engine::RectTransform* root = nullptr;
};

}  // namespace Testing
