#pragma once
// A screen part that opens and closes, with or without an alpha fade on real time, keeps a
// four-valued fade state and reports every open or close request through
// OnViewOpenStateUpdated. Base of every module view and, through Window, of every pop-up.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/views/IModuleHost.hpp"
#include "framework/views/ViewAnimationDataSO.hpp"

namespace Engine {
class Canvas;
class CanvasGroup;
}  // namespace Engine

namespace Nimbrel::UI::Views {

class View : public Engine::Component {
public:
    enum class FadeState : int { FadingIn = 0, FadedIn = 1, FadingOut = 2, FadedOut = 3 };
    using OnViewOpenStateUpdatedDelegate = Engine::Event<View*, bool, bool>;

    static constexpr float BLOCKS_RAYCASTS_MIN_ALPHA = 0.9f;

    // Set on the screen object; without it the view never fades.
    std::shared_ptr<ViewAnimationDataSO> animationData;

    // (view, isOpen, wasOpen), raised by every Open and Close, also those that change nothing.
    OnViewOpenStateUpdatedDelegate OnViewOpenStateUpdated;

    virtual void Open(bool fade);
    virtual void Close(bool fade);
    void Toggle(bool fade);

    bool IsOpen() const { return fadeState < FadeState::FadingOut; }
    FadeState GetFadeState() const { return fadeState; }
    bool IsInitialized() const { return isInitialized; }

    // The canvas's enabled flag: hides the drawing without touching the fade state.
    bool Visible() const;
    void SetVisible(bool visible);
    int SortingOrder() const;
    // Turns override sorting on, then stores the value clamped to the 16-bit range.
    void SetSortingOrder(int order);

    const std::shared_ptr<ViewAnimationDataSO>& AnimationData() const { return animationData; }
    Engine::Canvas* GetCanvas() const { return canvas.Get(); }
    Engine::CanvasGroup* GetCanvasGroup() const { return canvasGroup.Get(); }

    // The module open now (not necessarily the one holding this view), or null.
    IModuleHost::Module* GetModule() const { return IModuleHost::Current(); }

    // Component
    void Awake() override;
    void OnDisable() override;

protected:
    virtual void OnViewOpened() {}
    virtual void OnViewClosed() {}
    virtual Engine::Routine FadeRoutine(float finalAlpha, float fadeDuration, FadeState finalState);

    // Whether Open and Close may animate now: a canvas group, a positive duration, and an
    // object that can run routines.
    bool CanFade() const;
    float FadeDurationOrZero() const;
    void Init();
    void StopFade();
    void SetAlphaAndRaycasts(float alpha);
    // The fade's last step: final alpha, touches and active flag by alpha, final state.
    void FinishFade(float finalAlpha, FadeState finalState);
    // A fade whose routine was cut off (its object left the active hierarchy) has been
    // brought to its end state; windows add their own end-of-close work.
    virtual void OnInterruptedFadeFinished(FadeState /*finalState*/) {}

    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    FadeState fadeState = FadeState::FadedOut;
    bool isInitialized = false;

private:
    Engine::RoutineHandle fadeRoutine_;
    // The end the running fade is heading for, kept so a cut-off fade can still get there.
    bool fadePending_ = false;
    float pendingAlpha_ = 0;
    FadeState pendingState_ = FadeState::FadedOut;
};

}  // namespace Nimbrel::UI::Views
