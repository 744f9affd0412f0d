#pragma once
// A fix placed on a scroll view: in each frame in which its vertical position changed it
// forces a redraw (by the canvas, or by rebuilding every pending layout) and optionally snaps
// the content or the normalized position to steps of `_snapAmount`.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Canvas;
class ScrollRect;
}  // namespace Engine

class ScrollRectManuallyMarkDirty : public Engine::Component {
public:
    // Set on the screen object. A snap amount of 0 or less turns both snaps off.
    float _snapAmount = 1;
    bool _useCanvasDisableEnable = false;
    bool _useCanvasForceUpdate = false;
    bool _useScrollRectContentPositionSnap = false;
    bool _useVerticalNormalizedPositionSnap = false;

    // Component
    void Start() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::ScrollRect> _scrollRect;
    float _lastNormalizedPosition = 0;
    Engine::Ref<Engine::Canvas> _canvas;
};
