/*
 * Runs one item's picture gallery from fade-in to fade-out. SetupOnboardingSlides takes the
 * downloaded pictures and starts a chain of routines: the fade-in builds the slides and calls
 * NextSlide, each change moves one shared root sideways while the gradient turns and recolours,
 * and the change past the last picture hands over to PostOnboardingCRT. That ends in
 * DisableOnboarding, whose fade-out clears the item's state and asks for the next one.
 * _currentSlideIndex runs from -1 (nothing shown yet) to the picture count (leaving), and
 * slideChanging_ keeps two changes from overlapping.
 */
#include "shell/onboarding/OnboardingManagerSingleton.hpp"

// The carousel: showing a gallery over the app, changing slides, and fading it out again.

#include <algorithm>
#include <utility>

#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/image/ColorUtility.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SetDirty.hpp"
#include "engine/ui/UIGradient.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/onboarding/PermissionOnboardingSlide.hpp"
#include "shell/onboarding/PermissionOnboardingSlideIndicator.hpp"
#include "shell/onboarding/PermissionOnboardingSwipeController.hpp"

namespace Orvalis::PermissionOnboarding {

namespace {

float Clamp01(float value) { return std::clamp(value, 0.f, 1.f); }

Engine::Color Lerp(Engine::Color a, Engine::Color b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

Engine::Color WithAlpha(Engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

}  // namespace

// ---- showing -------------------------------------------------------------------------------

void OnboardingManagerSingleton::SetupOnboardingSlides(const Item& item) {
    // An item without pictures does not open the canvas. It goes straight to its post step, which
    // still ends in DisableOnboarding and so frees the queue.
    if (item->SlideGallerySpriteList.empty()) {
        StartRoutine(PostOnboardingCRT(item->SlideGalleryType, item->SlideGalleryModuleType), "PostOnboarding");
        return;
    }
    _onboardingSpriteList = item->SlideGallerySpriteList;
    _currentSlideIndex = -1;
    if (_slideRoot && _slideRootPosOriginal) _slideRoot->SetAnchoredPosition(_slideRootPosOriginal->AnchoredPosition());
    // The flag pairs each AddListener with one RemoveListener, in DisableOnboarding or OnDestroy.
    // A second add would overwrite the stored connection and leave the first one with no way to
    // remove it.
    if (_nextButton && !nextButtonListening_) {
        nextButtonListener_ = _nextButton->onClick.AddListener(this, [this] { NextSlide(); });
        nextButtonListening_ = true;
    }
    ShowNextButton(false);
    if (_swipeController) _swipeController->SetEnabled(false);
    StartRoutine(EnableBackgroundGradientCRT(), "EnableBackgroundGradient");
}

Engine::Routine OnboardingManagerSingleton::EnableBackgroundGradientCRT() {
    SetupSlides();
    ResetGradient();
    ToggleCanvas(true);
    if (backgroundImageSetDirty) backgroundImageSetDirty->m_initialized = true;
    float duration = _backgroundImageGradientAlphaChangeTimer;
    // t moves on before it is used, so the clamp catches the overshoot of the last frame: 0.41 of
    // 0.4 seconds gives 1. A duration of zero skips the loop, and the division with it; the line
    // after the loop sets the end value.
    for (float t = 0; t < duration;) {
        t += Engine::Time::DeltaTime();
        SetBackgroundGradientAlpha(Clamp01(t / duration));
        co_await Engine::NextFrame();
    }
    SetBackgroundGradientAlpha(1);
    // Moves the index from -1 to 0, so the first picture slides in by the same path as the later
    // ones.
    NextSlide();
}

// Builds a row of slides under one root, so that a change only has to move the root. With the
// centre marker at x = 0 and the right one at 1080, the step is 1080, the slides sit at 0, 1080
// and 2160, and the root starts at 1080. The first change brings the root to 0, which shows
// picture 0; the next brings it to -1080, which shows picture 1.
void OnboardingManagerSingleton::SetupSlides() {
    ClearSlides();
    _currentSlideIndex = -1;
    if (_slideRootPosRight && _slideRootPosCenter)
        _positionOffset = _slideRootPosRight->AnchoredPosition() - _slideRootPosCenter->AnchoredPosition();
    if (_slideRoot && _slideRootPosRight) _slideRoot->SetAnchoredPosition(_slideRootPosRight->AnchoredPosition());
    for (std::size_t i = 0; i < _onboardingSpriteList.size(); ++i) {
        if (_slideRoot) {
            Engine::SceneObject* object = Engine::Resources::Instantiate(_slideResource, _slideRoot->Object());
            if (auto* slide = object ? object->GetComponent<PermissionOnboardingSlide>() : nullptr) {
                // Slides lie side by side, one slide step apart.
                Engine::RectTransform::Of(object)->SetAnchoredPosition({_positionOffset.x * static_cast<float>(i), 0});
                _slideList.emplace_back(slide);
                slide->SetImage(_onboardingSpriteList[i]);
            }
        }
        if (_slideIndicatorRoot) {
            Engine::SceneObject* object =
                Engine::Resources::Instantiate(_slideIndicatorResource, _slideIndicatorRoot->Object());
            if (auto* dot = object ? object->GetComponent<PermissionOnboardingSlideIndicator>() : nullptr)
                _slideIndicatorList.emplace_back(dot);
        }
    }
    // The dots stay hidden during the fade-in; NextSlideCRT shows them once the first slide has
    // arrived.
    if (_slideIndicatorRoot) _slideIndicatorRoot->Object()->SetActive(false);
}

void OnboardingManagerSingleton::ClearSlides() {
    while (!_slideIndicatorList.empty()) {
        if (auto* dot = _slideIndicatorList.back().Get()) Engine::Destroy(dot->Object());
        _slideIndicatorList.pop_back();
    }
    while (!_slideList.empty()) {
        if (auto* slide = _slideList.back().Get()) Engine::Destroy(slide->Object());
        _slideList.pop_back();
    }
}

// Later angles are counted on from the current one, so without this reset a gallery would begin at
// the angle where the last one stopped.
void OnboardingManagerSingleton::ResetGradient() {
    Engine::UIGradient* gradient = _backgroundImageGradient.Get();
    if (!gradient) return;
    gradient->m_angle = 30;
    gradient->m_color1 = WithAlpha(_defaultGradientColor1, 0);
    gradient->m_color2 = WithAlpha(_defaultGradientColor2, 0);
}

// Changes only the alpha, so the fade-out works on the colours the last change left. Each colour
// has its own curve, and those curves decide the real alpha at both ends of the fade.
void OnboardingManagerSingleton::SetBackgroundGradientAlpha(float progress) {
    Engine::UIGradient* gradient = _backgroundImageGradient.Get();
    if (!gradient) return;
    gradient->m_color1.a = _backgroundImageGradientColor1AlphaChangeCurve.Evaluate(progress);
    gradient->m_color2.a = _backgroundImageGradientColor2AlphaChangeCurve.Evaluate(progress);
}

// The fade-out also calls this with false for an item that showed no gallery, so switching off has
// to work without a switch on before it. The hold is passed on even when there is no canvas.
void OnboardingManagerSingleton::ToggleCanvas(bool on) {
    // Hint bubbles sit above the gallery and would cover the button the user has to press:
    // they wait while a gallery shows, whichever came first.
    if (ApplicationManagement::WindowsController* windows = ApplicationManagement::WindowsController::Instance.Get())
        windows->HoldOnboarding(on);
    Engine::Canvas* canvas = _permissionOnboardingCanvas.Get();
    if (!canvas) return;
    canvas->SetEnabled(on);
    canvas->Object()->SetActive(on);
}

void OnboardingManagerSingleton::ShowNextButton(bool shown) {
    Engine::Button* button = _nextButton.Get();
    if (!button) return;
    button->Object()->SetActive(shown);
    button->SetInteractable(shown);
}

void OnboardingManagerSingleton::ShowIndicators(bool shown, int selected) {
    if (_slideIndicatorRoot) _slideIndicatorRoot->Object()->SetActive(shown);
    if (!shown) return;
    for (std::size_t i = 0; i < _slideIndicatorList.size(); ++i)
        if (auto* dot = _slideIndicatorList[i].Get()) dot->SetSelected(static_cast<int>(i) == selected);
}

// ---- slide changes -------------------------------------------------------------------------

void OnboardingManagerSingleton::NextSlide() {
    // Only while a gallery is on screen, and one change at a time.
    if (!_currentOnboarding || _onboardingSpriteList.empty() || slideChanging_) return;
    // The index may reach the picture count but not pass it: with 3 pictures, a call on the last
    // one (index 2) moves to 3, which NextSlideCRT reads as leaving. Further calls stop here while
    // the post step and the fade-out run.
    if (_currentSlideIndex >= static_cast<int>(_onboardingSpriteList.size())) return;
    ++_currentSlideIndex;
    slideChanging_ = true;
    StartRoutine(NextSlideCRT(), "NextSlide");
}

void OnboardingManagerSingleton::PreviousSlide() {
    if (!_currentOnboarding || _onboardingSpriteList.empty() || slideChanging_) return;
    // Turns away the first slide, the time before it (-1) and a gallery that is already leaving
    // (index equal to the count).
    if (_currentSlideIndex <= 0 || _currentSlideIndex >= static_cast<int>(_onboardingSpriteList.size())) return;
    --_currentSlideIndex;
    slideChanging_ = true;
    StartRoutine(PreviousSlideCRT(), "PreviousSlide");
}

// Needs a current item, which NextSlide and PreviousSlide check before they start a routine. A
// slide's own colour fills both ends of the gradient, which makes the background flat. The leaving
// index lies past the end of the code list and so gets the defaults, as does an empty or
// unreadable code.
std::pair<Engine::Color, Engine::Color> OnboardingManagerSingleton::SlideColors(int index) const {
    const auto& hexCodes = _currentOnboarding->SlideGalleryImageBackgroundHexCodeList;
    if (index >= 0 && index < static_cast<int>(hexCodes.size()) && !hexCodes[static_cast<std::size_t>(index)].empty()) {
        Engine::Color color;
        if (Engine::ColorUtility::TryParseHtmlString("#" + hexCodes[static_cast<std::size_t>(index)], color))
            return {color, color};
    }
    return {_defaultGradientColor1, _defaultGradientColor2};
}

// Serves both directions. Position and colours follow one curve and the angle follows its own; the
// height of the root stays as it was. The calling routine waits for the end before it lets input
// back in.
Engine::Routine OnboardingManagerSingleton::SlideChange(float endX, float endAngle, Engine::Color endColor1,
                                                        Engine::Color endColor2) {
    Engine::UIGradient* gradient = _backgroundImageGradient.Get();
    Engine::RectTransform* root = _slideRoot.Get();
    Engine::Vector2 startPosition = root ? root->AnchoredPosition() : Engine::Vector2{0, 0};
    Engine::Vector2 endPosition{endX, startPosition.y};
    float startAngle = gradient ? gradient->m_angle : 0;
    Engine::Color startColor1 = gradient ? gradient->m_color1 : endColor1;
    Engine::Color startColor2 = gradient ? gradient->m_color2 : endColor2;
    float duration = _slideChangeTimer;
    for (float t = 0; t < duration;) {
        t += Engine::Time::DeltaTime();
        float p = Clamp01(t / duration);
        float move = Clamp01(_slideChangeCurve.Evaluate(p));
        float turn = Clamp01(_slideChangeGradientRotationCurve.Evaluate(p));
        // Looked up again each frame, because the object may be destroyed while the routine waits.
        // The pointers taken at the top are used only before the first wait.
        if (Engine::RectTransform* r = _slideRoot.Get())
            r->SetAnchoredPosition(startPosition + (endPosition - startPosition) * move);
        if (Engine::UIGradient* g = _backgroundImageGradient.Get()) {
            g->m_angle = startAngle + (endAngle - startAngle) * turn;
            g->m_color1 = Lerp(startColor1, endColor1, move);
            g->m_color2 = Lerp(startColor2, endColor2, move);
        }
        co_await Engine::NextFrame();
    }
    // Lands on the exact values whatever the curves give at 1. The next change starts from the
    // position and angle found here, so small errors would add up.
    if (Engine::RectTransform* r = _slideRoot.Get()) r->SetAnchoredPosition(endPosition);
    if (Engine::UIGradient* g = _backgroundImageGradient.Get()) g->m_angle = endAngle;
}

Engine::Routine OnboardingManagerSingleton::NextSlideCRT() {
    int count = static_cast<int>(_onboardingSpriteList.size());
    int index = _currentSlideIndex;
    if (_nextButton) _nextButton->SetInteractable(false);
    if (_swipeController) _swipeController->SetEnabled(false);
    float startX = _slideRoot ? _slideRoot->AnchoredPosition().x : 0;
    float startAngle = _backgroundImageGradient ? _backgroundImageGradient->m_angle : 0;
    // The full turn is shared among count + 1 changes, one for each picture and one for leaving.
    // With 3 pictures and an offset of 360, each change adds 90, so the angle goes from 30 through
    // 120, 210 and 300 to 390.
    float endAngle = startAngle + _slideChangeGradientRotationOffset / static_cast<float>(count + 1);
    auto [endColor1, endColor2] = SlideColors(index);
    bool leaving = index == count;
    if (leaving) {
        ShowNextButton(false);
        if (_swipeController) _swipeController->SetEnabled(false);
        ShowIndicators(false, -1);
    }
    Engine::Routine change = SlideChange(startX - _positionOffset.x, endAngle, endColor1, endColor2);
    co_await change;
    // Can be cleared before the post step starts: when leaving, the index equals the count, and
    // that alone makes NextSlide and PreviousSlide return.
    slideChanging_ = false;
    if (leaving) {
        StartRoutine(PostOnboardingCRT(_currentOnboarding->SlideGalleryType, _currentOnboarding->SlideGalleryModuleType),
                     "PostOnboarding");
        co_return;
    }
    ShowNextButton(true);
    if (_swipeController) _swipeController->SetEnabled(true);
    ShowIndicators(true, index);
}

// Mirrors NextSlideCRT with both signs turned, so a step forward and a step back end at the same
// position and angle. PreviousSlide keeps the index at 0 or above, so there is no leaving case.
Engine::Routine OnboardingManagerSingleton::PreviousSlideCRT() {
    int count = static_cast<int>(_onboardingSpriteList.size());
    int index = _currentSlideIndex;
    if (_nextButton) _nextButton->SetInteractable(false);
    if (_swipeController) _swipeController->SetEnabled(false);
    float startX = _slideRoot ? _slideRoot->AnchoredPosition().x : 0;
    float startAngle = _backgroundImageGradient ? _backgroundImageGradient->m_angle : 0;
    float endAngle = startAngle - _slideChangeGradientRotationOffset / static_cast<float>(count + 1);
    auto [endColor1, endColor2] = SlideColors(index);
    Engine::Routine change = SlideChange(startX + _positionOffset.x, endAngle, endColor1, endColor2);
    co_await change;
    slideChanging_ = false;
    ShowNextButton(true);
    if (_swipeController) _swipeController->SetEnabled(true);
    ShowIndicators(true, index);
}

void OnboardingManagerSingleton::DisableOnboarding() {
    if (_nextButton && nextButtonListening_) _nextButton->onClick.RemoveListener(nextButtonListener_);
    nextButtonListening_ = false;
    StartRoutine(DisableBackgroundGradientCRT(), "DisableBackgroundGradient");
}

Engine::Routine OnboardingManagerSingleton::DisableBackgroundGradientCRT() {
    ClearSlides();
    float duration = _backgroundImageGradientAlphaChangeTimer;
    for (float t = duration; t > 0;) {
        t -= Engine::Time::DeltaTime();
        SetBackgroundGradientAlpha(Clamp01(t / duration));
        co_await Engine::NextFrame();
    }
    SetBackgroundGradientAlpha(0);
    if (backgroundImageSetDirty) backgroundImageSetDirty->m_initialized = false;
    // The canvas goes off before the gradient is reset, so the jump back to the default colours
    // and angle is not seen.
    ToggleCanvas(false);
    ResetGradient();
    _onboardingSpriteList.clear();
    _currentSlideIndex = -1;
    _currentOnboarding = nullptr;
    // StartNextOnboarding refuses to run while this is set and then fills _currentOnboarding
    // itself, so the old state has to be cleared before that call.
    _inOnboarding = false;
    StartNextOnboarding();
}

}  // namespace Orvalis::PermissionOnboarding
