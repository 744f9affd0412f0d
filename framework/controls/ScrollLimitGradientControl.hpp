#pragma once
// An effect placed on a scroll view: a gradient that shows once the content is pulled past
// its top (or bottom) limit by more than the dead zone, and grows with the pull.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Image;
class RectTransform;
class ScrollRect;
}  // namespace Engine

class ScrollLimitGradientControl : public Engine::Component {
public:
    // Set on the screen object.
    bool _topLimit = true;  // false: the bottom limit
    float _maxSizeValue = 350;
    float _deadZone = 20;
    Engine::Ref<Engine::ScrollRect> _scrollRect;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Ref<Engine::Image> _image;

    void OnScrollValueChanged(Engine::Vector2 position);

    // Component
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::ScrollRect> listenedTo_;
    Engine::Connection listener_ = 0;
};
