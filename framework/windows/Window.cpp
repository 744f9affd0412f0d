/*
 * Adds to the view's fade a slide, static events and optional destruction after closing. Open and
 * Close replace their argument with fade_, let the View methods change the state, start a slide of
 * the same duration beside the fade, and raise the window event. A closed window is destroyed from
 * Close when nothing faded, from FadeRoutine after a full fade-out, or from
 * OnInterruptedFadeFinished after a cut-off one.
 */
#include "framework/windows/Window.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/windows/WindowHeader.hpp"

namespace Nimbrel::UI::Views {

void Window::Awake() {
    View::Awake();
    OnWindowAwaken.Raise(this);
}

void Window::OnDestroy() {
    // Set before Close, so listeners to the close event can already see that the window is going
    // away.
    isDestroyPending_ = true;
    Close(false);
    OnWindowDestroyed.Raise(this);
}

WindowHeader* Window::Header() {
    if (!headerLookedUp_) {
        header_ = Object()->GetComponent<WindowHeader>();
        // A missing header is remembered too: one added after the first call is not found.
        headerLookedUp_ = true;
    }
    return header_.Get();
}

void Window::Open(bool /*fade*/) {
    bool f = fade_;
    if (WindowHeader* header = Header()) {
        // Shown again when the window has become closable since it was last opened.
        if (Controls::ButtonControl* closeButton = header->CloseButton())
            closeButton->Object()->SetActive(isClosable_);
    }
    if (!isInitialized) Init();
    // A repeated request ends here with the window event alone; View::Open and its event are not
    // reached.
    if (IsOpen()) {
        OnWindowOpenStateUpdated.Raise(this, true, true);
        return;
    }
    View::Open(f);
    // Follows View::Open because CanSlide needs the object active, and opening activates it.
    if (f && CanSlide()) StartSlide(true);
    OnWindowOpenStateUpdated.Raise(this, true, false);
}

void Window::Close(bool /*fade*/) {
    bool f = fade_;
    if (!isInitialized) Init();
    if (!IsOpen()) {
        OnWindowOpenStateUpdated.Raise(this, false, false);
        return;
    }
    if (f && Object()->ActiveSelf() && CanSlide()) StartSlide(false);
    View::Close(f);
    OnWindowOpenStateUpdated.Raise(this, false, true);
    // A close that did not fade (Fade off, or nothing to fade) ends the window's life here;
    // a fading one ends it when the fade-out is over.
    if (destroyOnClose && fadeState == FadeState::FadedOut) DestroyIfClosed();
}

void Window::ApplyAndClose(bool /*fade*/) { Close(fade_); }

Engine::Routine Window::FadeRoutine(float finalAlpha, float fadeDuration, FadeState finalState) {
    co_await View::FadeRoutine(finalAlpha, fadeDuration, finalState);
    if (finalState == FadeState::FadedOut) DestroyIfClosed();
}

void Window::OnInterruptedFadeFinished(FadeState finalState) {
    if (finalState == FadeState::FadedOut) DestroyIfClosed();
}

// Reads the state at the time of the call, so a window that a listener reopened during the close
// event is kept.
void Window::DestroyIfClosed() {
    if (destroyOnClose && fadeState == FadeState::FadedOut) Engine::Destroy(Object());
}

// The conditions of CanFade plus a rect transform, so a slide accompanies a fade and does not run
// alone.
bool Window::CanSlide() const {
    return canvasGroup && FadeDurationOrZero() > 0 && Object()->ActiveInHierarchy() &&
           Object()->GetComponent<Engine::RectTransform>();
}

void Window::StartSlide(bool slideIn) {
    // One slide at a time: two would write the position in the same frame.
    if (slideRoutine_) StopRoutine(slideRoutine_);
    slideRoutine_ = StartRoutine(SlideRoutine(slideIn, FadeDurationOrZero()), slideIn ? "SlideIn" : "SlideOut");
}

Engine::Routine Window::SlideRoutine(bool slideIn, float duration) {
    Engine::RectTransform* rect = Object()->GetComponent<Engine::RectTransform>();
    Engine::Vector2 p = rect->AnchoredPosition();
    // With the rect at (0, 0), start is (0, -2000). At k = 0.25 a slide in is at y = -1500 and a
    // slide out at y = -500.
    Engine::Vector2 start{p.x, p.y - SLIDE_DISTANCE};
    Engine::Vector2 end{0, 0};
    for (float timer = 0; timer < duration; timer += Engine::Time::DeltaTime()) {
        float k = std::clamp(openCurve.Evaluate(timer / duration), 0.f, 1.f);
        if (slideIn) rect->SetAnchoredPosition(start + (end - start) * k);
        else rect->SetAnchoredPosition(end + (start - end) * k);
        co_await Engine::NextFrame();
    }
    // The loop ends before the curve is read at 1, so the exact target is written here.
    rect->SetAnchoredPosition(slideIn ? end : start);
}

}  // namespace Nimbrel::UI::Views
