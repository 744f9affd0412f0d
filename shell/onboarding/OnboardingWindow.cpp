/*
 * Shows one tutorial step at a time as a bubble that grows into view and stays beside the object
 * it points at. Open stores the step's callbacks, fits the message area to its text, sets the
 * focus object and starts the scale-in routine, while Update repeats the placement. A button click
 * hides the bubble first, clears both callback members and only then runs the one that applies, so
 * a callback may call Open again at once. Withdraw and teardown clear the callbacks without
 * running either.
 */
#include "shell/onboarding/OnboardingWindow.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/localization/StringTables.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UISpace.hpp"
#include "engine/ui/layout/LayoutRebuilder.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::Onboarding {

using ApplicationManagement::LocalizationController;
using ApplicationManagement::WindowsController;

namespace {

std::string GetLocalizedString(const std::string& table, const std::string& entry) {
    // Without a localization controller the default string tables supply the text.
    if (LocalizationController* localization = LocalizationController::Instance.Get())
        return localization->GetLocalizedString(table, entry);
    return Engine::StringTables::Default().GetLocalizedString(table, entry);
}

void SetShown(Engine::Component* component, bool shown) {
    if (component) component->Object()->SetActive(shown);
}

}  // namespace

void OnboardingWindow::Awake() {
    Window::Awake();
    if (!rectTransform) rectTransform = Object()->GetComponent<Engine::RectTransform>();
    // The listeners hold a Ref and test it at each click, so a click does nothing once the Ref is
    // empty.
    Engine::Ref<OnboardingWindow> self(this);
    if (closeButton) closeButton->OnClick().AddListener(this, [self] {
        if (self) self->OnCloseButtonClickEventHandler();
    });
    if (nextButton) nextButton->OnClick().AddListener(this, [self] {
        if (self) self->OnNextButtonClickEventHandler();
    });
    if (skipButton) skipButton->OnClick().AddListener(this, [self] {
        if (self) self->OnSkipButtonClickEventHandler();
    });
    SetFade(false);
}

void OnboardingWindow::OnEnable() {
    // Zero scale keeps the bubble unseen from the moment it is enabled until ScaleInRoutine grows
    // it.
    if (rectTransform) rectTransform->SetLocalScale({0, 0, 0});
}

void OnboardingWindow::Open(const std::string& message, bool isLastInSequence, Engine::SceneObject* context,
                            float adjustY, std::function<void()> onNext, std::function<void()> onClose) {
    Window::Open(true);
    onNextButtonClickCallback = std::move(onNext);
    onCloseButtonClickCallback = std::move(onClose);

    std::string text = ExtensionMethods::TryTrim(message);
    if (nextButtonText)
        nextButtonText->SetText(isLastInSequence ? GetLocalizedString("Onboarding", "Button.Ok")
                                                 : GetLocalizedString("Onboarding", "Button.Next"));

    if (messageText) messageText->SetText(text);
    // The text takes the height its lines need at the area's width.
    if (_messageScrollRectContentWindow)
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_messageScrollRectContentWindow.Get());
    if (_messageTextRect && messageText) {
        _messageTextRect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, messageText->PreferredHeight());
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_messageTextRect.Get());
    }
    // The message area is as high as the text, up to the height it was designed with.
    if (_messageScrollRect) {
        // The designed height is read once, because the resize below overwrites it. With a design
        // of 400, a text of 250 shrinks the area to 250; read again at the next step, the limit
        // would be 250 and a text of 600 could no longer get its 400.
        if (!_maxMessageRectSizeSet) {
            _maxMessageRectSize = _messageScrollRect->GetRect().height;
            _maxMessageRectSizeSet = true;
        }
        float textHeight = _messageTextRect ? _messageTextRect->GetRect().height : 0.f;
        _messageScrollRect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical,
                                                      std::min(textHeight, _maxMessageRectSize));
    }
    if (_messageScrollRectContentWindow)
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_messageScrollRectContentWindow.Get());
    if (rectTransform) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform.Get());
        rectTransform->SetLocalScale({0, 0, 0});
    }
    // Set before SetFocus, which places the bubble at once using this offset.
    contextAdjustY = adjustY;
    SetFocus(context, true);

    // A routine still running from the previous step would write its own scale over that of the
    // new one.
    if (scaleRoutine_) StopRoutine(scaleRoutine_);
    scaleRoutine_ = StartRoutine(ScaleInRoutine(), "ScaleIn");
}

Engine::Routine OnboardingWindow::ScaleInRoutine() {
    if (!rectTransform) co_return;
    rectTransform->SetLocalScale({0, 0, 0});
    // The scale grows linearly: at t = 0.1 it is 0.1 / 0.25 = 0.4. The loop ends as soon as t
    // reaches the duration, so the full scale is set after it.
    for (float t = 0; t < SCALE_IN_DURATION; t += Engine::Time::DeltaTime()) {
        float k = std::clamp(t / SCALE_IN_DURATION, 0.f, 1.f);
        rectTransform->SetLocalScale({k, k, k});
        co_await Engine::NextFrame();
    }
    rectTransform->SetLocalScale({1, 1, 1});
    if (_messageScroll) _messageScroll->SetVerticalNormalizedPosition(1);
}

// With an object, `reset` has no effect. Without one and with `reset` false, contextObject is
// kept, so Update goes on placing the bubble beside the earlier object.
void OnboardingWindow::SetFocus(Engine::SceneObject* context, bool reset) {
    SetShown(arrowHolder.Get(), false);
    if (context) {
        contextObject = context->GetComponent<Engine::RectTransform>();
        PlaceNearContext();
        SetShown(arrowHolder.Get(), true);
        return;
    }
    if (reset) {
        contextObject = nullptr;
        if (rectTransform) rectTransform->SetAnchoredPosition({0, 0});
    }
}

void OnboardingWindow::Update() { PlaceNearContext(); }

void OnboardingWindow::PlaceNearContext() {
    Engine::RectTransform* context = contextObject.Get();
    if (!context || !rectTransform) return;
    float cy = context->Position().y;
    float screenHeight = Engine::UISpace::ScreenHeight();
    float ch = context->GetRect().height;
    float bh = rectTransform->GetRect().height;
    float s = 1;
    if (WindowsController* windows = WindowsController::Instance.Get())
        if (Engine::Canvas* canvas = windows->ParentCanvas()) s = canvas->ScaleFactor();
    float a = contextAdjustY;
    // Rect heights are in canvas units and positions in screen units, hence the factor s. For
    // centred pivots d is the distance between the centres when the edges touch: heights of 100
    // and 300 at scale 1 give 200.
    float d = (ch + bh) * 0.5f * s;

    bool below = cy > 0.5f * screenHeight;
    Engine::Vector3 position = rectTransform->Position();
    // An object above the middle of the screen gets the bubble below it, any other gets it above.
    // With cy 1500, d 200, s 1 and no adjustment, y is 1500 - 200 - 80 = 1220. A positive
    // adjustment moves the bubble up in both cases, so it narrows the gap below an object and
    // widens the one above.
    position.y = below ? cy - d - (CONTEXT_GAP - a) * s : cy + d + (CONTEXT_GAP + a) * s;
    position.z = 0;
    rectTransform->SetPosition(position);
    if (arrowRotator) arrowRotator->SetLocalRotationZ(below ? 0.f : 180.f);

    if (arrowHolder) {
        float pivot = std::clamp(context->Pivot().x, 0.f, 1.f);
        Engine::Vector3 arrow = arrowHolder->Position();
        // Corrects for the object's pivot: with pivot 0 and a size delta of 200 the arrow moves
        // 100 to the right, with pivot 0.5 not at all.
        arrow.x = context->Position().x + context->SizeDelta().x * (0.5f - pivot);
        arrowHolder->SetPosition(arrow);
        // Runs after SetPosition so that the x just set is read back and kept while y moves to the
        // bubble's edge facing the object.
        arrowHolder->SetAnchoredPosition({arrowHolder->AnchoredPosition().x, (below ? 0.5f : -0.5f) * bh});
    }
}

void OnboardingWindow::CloseBubble() {
    SetFocus(nullptr, false);
    // The qualified call goes to the base class; a plain Close would enter the override below and
    // end the step.
    Window::Close(false);
}

void OnboardingWindow::Withdraw() {
    onNextButtonClickCallback = nullptr;
    onCloseButtonClickCallback = nullptr;
    CloseBubble();
}

void OnboardingWindow::OnNextButtonClickEventHandler() {
    CloseBubble();
    // Taken out first: the next step opens the bubble again with callbacks of its own.
    auto onNext = std::move(onNextButtonClickCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    onNextButtonClickCallback = nullptr;
    onCloseButtonClickCallback = nullptr;
    if (onNext) onNext();
}

void OnboardingWindow::OnCloseButtonClickEventHandler() {
    CloseBubble();
    auto onClose = std::move(onCloseButtonClickCallback);
    onNextButtonClickCallback = nullptr;
    onCloseButtonClickCallback = nullptr;
    if (onClose) onClose();
}

void OnboardingWindow::OnSkipButtonClickEventHandler() {
    // The step's close callback runs before onboarding is switched off.
    OnCloseButtonClickEventHandler();
    if (WindowsController* windows = WindowsController::Instance.Get()) windows->EnableOnboarding(false);
}

void OnboardingWindow::Close(bool /*fade*/) {
    // A bubble already closed has no step left to end. One torn down with its scene ends
    // nothing either: the sequence was not finished, so it is neither stored nor reported.
    if (!IsOpen() || IsDestroyPending()) {
        if (IsDestroyPending()) {
            onNextButtonClickCallback = nullptr;
            onCloseButtonClickCallback = nullptr;
        }
        Window::Close(false);
        return;
    }
    // Ends the step as a click would; the handler closes through the base class, so this override
    // is not entered again.
    OnCloseButtonClickEventHandler();
}

}  // namespace Orvalis::Onboarding
