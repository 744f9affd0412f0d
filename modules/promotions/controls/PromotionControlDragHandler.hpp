#pragma once
// Moves the banner carousel's strip: drags move it three times as far as the finger and
// select the slide whose half they pass; a release or a selection snaps the strip to the
// selected slide's resting place (x = -0.5 w - slide x w) in `smoothTime` with smoothstep.
// The strip's children are the hidden slide template and the slides.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/input/EventHandlers.hpp"

namespace Engine {
class RectTransform;
}

namespace Orvalis::UI::Controls {

class PromotionControlDragHandler : public Engine::Component,
                                    public Engine::IDragHandler,
                                    public Engine::IBeginDragHandler,
                                    public Engine::IEndDragHandler {
public:
    // Set on the screen object.
    float smoothTime = 0.4f;

    int CurrentSlide() const { return currentSlide; }
    bool IsActive() const { return isActive; }
    float RectWidth() const { return rectWidth; }
    // Slides on the strip: its children but the template.
    int SlideCount() const;

    // Takes over the callbacks and becomes active (with at least one slide); the selected slide
    // is kept, limited to the slides there are now, and the strip snaps to it.
    void Initialize(bool setActive, std::function<void(int)> slideChanged, std::function<void()> dragStart,
                    std::function<void()> dragEnd, int initialSlide);
    void Tick(float width) { rectWidth = width; }
    void NextSlide(bool loop);
    void PrevSlide(bool loop);
    void SetCurrentSlide(int index) { Select(index, true); }

    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

private:
    void Select(int index, bool move);
    Engine::Routine SnapMove();
    Engine::RectTransform* Strip() const;

    Engine::Ref<Engine::RectTransform> myTransform;
    Engine::Vector3 currentPosition{0, 0, 0};
    int currentSlide = 0;
    float rectWidth = 0;
    Engine::RoutineHandle snap_;
    bool isActive = false;
    std::function<void(int)> onSlideChangedCallback;
    std::function<void()> onDragStart;
    std::function<void()> onDragEnd;
};

}  // namespace Orvalis::UI::Controls
