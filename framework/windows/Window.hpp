#pragma once
// A pop-up: a view that the window manager finds or loads by type, parents into the rect of
// its size class and stacks above the module. On top of the view's fade it slides in from
// below and out downwards (scaled time), may destroy itself when closed, and announces its
// creation, destruction and every open or close request through three static events.
#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/views/View.hpp"

namespace Engine {
class RectTransform;
}

namespace Nimbrel::UI::Views {

class WindowHeader;

class Window : public View {
public:
    enum class WindowSize : int {
        FullScreen = 0,
        Center = 1,
        Small = 2,
        Message = 3,
        Onboarding = 4,
        TrueFullScreen = 5,
        Variable = 6,
    };
    using OnWindowOpenStateUpdatedDelegate = Engine::Event<Window*, bool, bool>;

    static constexpr float SLIDE_DISTANCE = 2000;

    // Set on the screen resource.
    bool destroyOnClose = false;
    Engine::AnimationCurve openCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    WindowSize Size = WindowSize::FullScreen;

    static inline Engine::Event<Window*> OnWindowAwaken;
    static inline Engine::Event<Window*> OnWindowDestroyed;
    // (window, isOpen, wasOpen), with the same pairs as the view's own event.
    static inline OnWindowOpenStateUpdatedDelegate OnWindowOpenStateUpdated;

    // The argument is ignored: whether a window fades and slides is its Fade property.
    void Open(bool fade) override;
    void Close(bool fade) override;
    virtual void ApplyAndClose(bool fade);

    bool IsClosable() const { return isClosable_; }
    void SetClosable(bool closable) { isClosable_ = closable; }
    bool IsDestroyPending() const { return isDestroyPending_; }
    void SetDestroyPending(bool pending) { isDestroyPending_ = pending; }
    bool Fade() const { return fade_; }
    void SetFade(bool fade) { fade_ = fade; }

    // The header on the window's own object, looked up on first use; null without one.
    WindowHeader* Header();

    // Component
    void Awake() override;
    void OnDestroy() override;

protected:
    Engine::Routine FadeRoutine(float finalAlpha, float fadeDuration, FadeState finalState) override;
    void OnInterruptedFadeFinished(FadeState finalState) override;

private:
    bool CanSlide() const;
    void StartSlide(bool slideIn);
    Engine::Routine SlideRoutine(bool slideIn, float duration);
    void DestroyIfClosed();

    bool isClosable_ = true;
    bool isDestroyPending_ = false;
    bool fade_ = true;
    bool headerLookedUp_ = false;
    Engine::Ref<WindowHeader> header_;
    Engine::RoutineHandle slideRoutine_;
};

}  // namespace Nimbrel::UI::Views
