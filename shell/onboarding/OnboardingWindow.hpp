#pragma once
// The hint bubble of the tutorials: one step's text with a Next (or OK) button, a close button
// and a skip button, placed above or below the object it points at with an arrow towards it,
// or centred without an arrow. It follows its object every frame.
#include <functional>
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/windows/Window.hpp"

namespace Engine {
class RectTransform;
class ScrollRect;
class Text;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
}

namespace Orvalis::Onboarding {

class OnboardingWindow : public Nimbrel::UI::Views::Window {
public:
    static constexpr float SCALE_IN_DURATION = 0.25f;  // seconds of scaled time
    static constexpr float CONTEXT_GAP = 80;           // canvas units between object and bubble

    // Set on the screen resource.
    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> closeButton;
    Engine::Ref<Engine::Text> messageText;
    Engine::Ref<Engine::SceneObject> nextButtonHolder;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> nextButton;
    Engine::Ref<Engine::Text> nextButtonText;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> skipButton;
    Engine::Ref<Engine::RectTransform> arrowHolder;
    Engine::Ref<Engine::RectTransform> arrowRotator;
    Engine::Ref<Engine::RectTransform> _messageScrollRect;
    Engine::Ref<Engine::RectTransform> _messageScrollRectContentWindow;
    Engine::Ref<Engine::RectTransform> _messageTextRect;
    Engine::Ref<Engine::ScrollRect> _messageScroll;

    // Shows one step; the callbacks replace those of the previous step.
    void Open(const std::string& message, bool isLastInSequence, Engine::SceneObject* contextObject,
              float contextAdjustY, std::function<void()> onNextButtonClick, std::function<void()> onCloseButtonClick);
    using Window::Open;
    // The back key, closing all windows and destruction: as the close button.
    void Close(bool fade) override;
    // Takes the bubble off the screen without ending its step: no callback runs, and the
    // sequence opens it again later.
    void Withdraw();

    // Points the bubble at an object; without one, `reset` centres it, else only the arrow hides.
    void SetFocus(Engine::SceneObject* contextObject, bool reset);

    Engine::RectTransform* ContextObject() const { return contextObject.Get(); }
    float MaxMessageRectSize() const { return _maxMessageRectSize; }

    // Component
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void OnNextButtonClickEventHandler();
    void OnCloseButtonClickEventHandler();
    void OnSkipButtonClickEventHandler();
    // Hides the bubble at once without running a callback.
    void CloseBubble();
    void PlaceNearContext();
    Engine::Routine ScaleInRoutine();

    std::function<void()> onCloseButtonClickCallback;
    std::function<void()> onNextButtonClickCallback;
    float _maxMessageRectSize = 0;
    bool _maxMessageRectSizeSet = false;
    Engine::Ref<Engine::RectTransform> contextObject;
    float contextAdjustY = 0;
    Engine::RoutineHandle scaleRoutine_;
};

}  // namespace Orvalis::Onboarding
