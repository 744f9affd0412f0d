/*
 * Moves a view between open and closed, by a fade or in one step. Open and Close run Init if
 * needed; a real change then stops the old fade, sets the new direction and either starts
 * FadeRoutine or writes the end state directly. A fade ends in FinishFade, called by the routine
 * or, if the object is disabled first, by OnDisable with the pending values. The hook and the
 * event follow at once, so listeners may run while the fade is still going.
 */
#include "framework/views/View.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace Nimbrel::UI::Views {

void View::Awake() { canvas = Object()->GetComponentInParent<Engine::Canvas>(true); }

// Runs on the first Open or Close and makes object, alpha and state agree on closed; canvasGroup
// is null until then.
void View::Init() {
    isInitialized = true;
    canvas = Object()->GetComponentInParent<Engine::Canvas>(true);
    canvasGroup = Object()->GetComponent<Engine::CanvasGroup>();
    Object()->SetActive(false);
    if (canvasGroup) canvasGroup->SetAlpha(0);
    fadeState = FadeState::FadedOut;
}

float View::FadeDurationOrZero() const { return animationData ? animationData->FadeDuration() : 0.f; }

bool View::CanFade() const {
    // An object under an inactive parent cannot run the routine; such a request completes at
    // once instead of leaving the view half-way for good.
    return canvasGroup && FadeDurationOrZero() > 0 && Object()->ActiveInHierarchy();
}

// Leaves alpha and fadeState as they are, so the next fade starts from the alpha reached so far.
void View::StopFade() {
    if (fadeRoutine_) StopRoutine(fadeRoutine_);
    fadeRoutine_ = {};
    fadePending_ = false;
}

void View::SetAlphaAndRaycasts(float alpha) {
    canvasGroup->SetAlpha(alpha);
    canvasGroup->SetBlocksRaycasts(alpha >= BLOCKS_RAYCASTS_MIN_ALPHA);
}

void View::Open(bool fade) {
    if (!isInitialized) Init();
    // True while still fading in as well, so a repeated Open lets the running fade go on.
    if (IsOpen()) {
        OnViewOpenStateUpdated.Raise(this, true, true);
        return;
    }
    StopFade();
    fadeState = FadeState::FadingIn;
    bool animate = fade && canvasGroup && FadeDurationOrZero() > 0;
    if (animate) {
        // A closed view is inactive, and CanFade needs an active object, so activation comes
        // before the test. If a parent is inactive the test still fails and the view opens in one
        // step.
        Object()->SetActive(true);
        animate = CanFade();
    }
    if (animate) {
        // Recorded before the routine starts, so that OnDisable can complete the fade from here
        // on.
        fadePending_ = true;
        pendingAlpha_ = 1;
        pendingState_ = FadeState::FadedIn;
        fadeRoutine_ = StartRoutine(FadeRoutine(1, FadeDurationOrZero(), FadeState::FadedIn), "FadeRoutine");
    } else {
        if (canvasGroup) {
            canvasGroup->SetAlpha(1);
            canvasGroup->SetBlocksRaycasts(true);
        }
        Object()->SetActive(true);
        fadeState = FadeState::FadedIn;
    }
    OnViewOpened();
    OnViewOpenStateUpdated.Raise(this, true, false);
}

void View::Close(bool fade) {
    if (!isInitialized) Init();
    if (!IsOpen()) {
        OnViewOpenStateUpdated.Raise(this, false, false);
        return;
    }
    // Also clears fadePending_, so an OnDisable caused by the SetActive(false) below does not
    // finish an outdated fade.
    StopFade();
    fadeState = FadeState::FadingOut;
    if (fade && Object()->ActiveSelf() && CanFade()) {
        fadePending_ = true;
        pendingAlpha_ = 0;
        pendingState_ = FadeState::FadedOut;
        fadeRoutine_ = StartRoutine(FadeRoutine(0, FadeDurationOrZero(), FadeState::FadedOut), "FadeRoutine");
    } else {
        Object()->SetActive(false);
        if (canvasGroup) {
            canvasGroup->SetAlpha(0);
            canvasGroup->SetBlocksRaycasts(false);
        }
        fadeState = FadeState::FadedOut;
    }
    OnViewClosed();
    OnViewOpenStateUpdated.Raise(this, false, true);
}

void View::Toggle(bool fade) {
    if (IsOpen()) Close(fade);
    else Open(fade);
}

Engine::Routine View::FadeRoutine(float finalAlpha, float fadeDuration, FadeState finalState) {
    float initial = canvasGroup->Alpha();
    canvasGroup->SetBlocksRaycasts(initial >= BLOCKS_RAYCASTS_MIN_ALPHA);
    for (float timer = 0; timer < fadeDuration; timer += Engine::Time::UnscaledDeltaTime()) {
        // Interpolates from the alpha at the start: closing from 0.4 gives 0.2 at half time.
        // Opening from 0 over 0.5 s starts to block raycasts at about 0.45 s, when alpha reaches
        // 0.9.
        SetAlphaAndRaycasts(initial + std::clamp(timer / fadeDuration, 0.f, 1.f) * (finalAlpha - initial));
        co_await Engine::NextFrame();
    }
    FinishFade(finalAlpha, finalState);
}

void View::FinishFade(float finalAlpha, FadeState finalState) {
    // Cleared before SetActive, since deactivating the object can run OnDisable, which would
    // otherwise finish the same fade again.
    fadePending_ = false;
    if (!canvasGroup) return;
    canvasGroup->SetAlpha(finalAlpha);
    bool blocks = canvasGroup->Alpha() >= BLOCKS_RAYCASTS_MIN_ALPHA;
    canvasGroup->SetBlocksRaycasts(blocks);
    // Final alpha 1 keeps the object active; final alpha 0 deactivates it.
    Object()->SetActive(blocks);
    fadeState = finalState;
}

void View::OnDisable() {
    // The fade routine stops with the object; the view still ends where the fade was going.
    if (!fadePending_) return;
    fadeRoutine_ = {};
    FadeState finalState = pendingState_;
    FinishFade(pendingAlpha_, finalState);
    OnInterruptedFadeFinished(finalState);
}

bool View::Visible() const { return canvas && canvas->Enabled(); }

void View::SetVisible(bool visible) {
    if (canvas) canvas->SetEnabled(visible);
}

int View::SortingOrder() const { return canvas ? canvas->SortingOrder() : 0; }

void View::SetSortingOrder(int order) {
    if (!canvas) return;
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(std::clamp(order, -32768, 32767));
}

}  // namespace Nimbrel::UI::Views
