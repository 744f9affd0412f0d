#pragma once
// Tells listeners which rows of a scroll view come into or go out of its viewport (only the
// vertical overlap counts). The viewport is measured once, at Initialize.
#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Engine {
class ScrollRect;
}

namespace Orvalis::UI::Controls {

class ScrollViewVisibleMemberControl : public Engine::Component {
public:
    // Set on the screen object.
    Engine::Ref<Engine::ScrollRect> scrollRect;
    Engine::Ref<Engine::RectTransform> contentRectTransform;
    Engine::Ref<Engine::RectTransform> viewportRectTransform;

    Engine::UIEvent<Engine::RectTransform*> OnMemberShown;
    Engine::UIEvent<Engine::RectTransform*> OnMemberHidden;

    // Takes the members in list order, measures the viewport, forgets the visible set without
    // raising OnMemberHidden and evaluates once.
    void Initialize(const std::vector<Engine::RectTransform*>& memberRectTransformList);
    // The scroll rect's value-changed listener; the position is not used.
    void OnScrollRectChanged(Engine::Vector2 position);

    const std::vector<Engine::Ref<Engine::RectTransform>>& VisibleMembers() const {
        return currentVisibleLayoutMemberRectTransformList;
    }

    // Component
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Ref<Engine::RectTransform>> currentVisibleLayoutMemberRectTransformList;
    std::vector<Engine::Ref<Engine::RectTransform>> allMemberRectTransformList;
    std::array<Engine::Vector2, 4> viewportRectCorners{};
    Engine::Ref<Engine::ScrollRect> listenedTo_;
    Engine::Connection listener_ = 0;
};

}  // namespace Orvalis::UI::Controls
