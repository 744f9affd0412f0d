/*
 * Keeps a panel of category toggles in step with a select-all toggle and slides the panel in and
 * out from the left. A user's change enters through the toggle listeners set in Awake, brings the
 * toggles into agreement without notification, then is logged and raised as OnValueChanged.
 * SetValues takes the silent path, so a view can set the selection without hearing it back.
 * Opening and closing share isOpen_, the static Instance and the controller's registration, while
 * Slide owns the one running animation.
 */
#include "shell/sidemenu/SideMenu.hpp"

#include <algorithm>

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/sidemenu/SideMenuController.hpp"

namespace Orvalis::UI::Controls {

using ApplicationManagement::SideMenuController;
using Nimbrel::UI::Controls::ToggleControl;


void SideMenu::Awake() {
    myTransform_ = Engine::RectTransform::Of(Object());
    // ClosedX is derived from this width: 820 gives -830, ten units past the panel's own width.
    width_ = myTransform_ ? myTransform_->SizeDelta().x : 0;
    for (const auto& toggle : toggleControls) {
        if (!toggle) continue;
        // Every category starts off, set silently and before the listener is attached. Toggles put
        // in the list after Awake get no listener.
        toggle->SetIsOnWithoutNotify(false);
        toggle->OnValueChanged().AddListener(this, [this](bool isOn) { OnToggleValueChanged(isOn); });
    }
    if (selectAllControl)
        selectAllControl->OnValueChanged().AddListener(this, [this](bool isOn) { OnSelectAllValueChanged(isOn); });
}

// Select-all is refreshed first, so listeners of OnValueChanged find it already matching the
// toggles.
void SideMenu::OnToggleValueChanged(bool) {
    RefreshSelectAll();
    SendAnalytics();
    OnValueChanged.Raise();
}

void SideMenu::OnSelectAllValueChanged(bool isOn) {
    // Set silently, so that one tap gives one log call and one OnValueChanged instead of one for
    // each category.
    for (const auto& toggle : toggleControls)
        if (toggle) toggle->SetIsOnWithoutNotify(isOn);
    SendAnalytics();
    OnValueChanged.Raise();
}

void SideMenu::RefreshSelectAll() {
    if (!selectAllControl) return;
    // Null entries count as on, and an empty list gives true, so select-all then shows as on.
    bool all = std::all_of(toggleControls.begin(), toggleControls.end(),
                           [](const auto& toggle) { return !toggle || toggle->IsOn(); });
    selectAllControl->SetIsOnWithoutNotify(all);
}

void SideMenu::SetValues(const std::vector<int>& values) {
    for (const auto& toggle : toggleControls) {
        if (!toggle) continue;
        auto value = toggle->IntValue();
        // A toggle without an integer value is switched off whatever `values` holds.
        toggle->SetIsOnWithoutNotify(value && std::find(values.begin(), values.end(), *value) != values.end());
    }
    RefreshSelectAll();
}

std::vector<int> SideMenu::GetValues() const {
    std::vector<int> values;
    for (const auto& toggle : toggleControls)
        if (toggle && toggle->IsOn())
            if (auto value = toggle->IntValue()) values.push_back(*value);
    return values;
}

// Logs only for a panel that sits under a Module. With every toggle on the value is "all"; with
// tags a and b on out of three, "a;b" is joined and formatted; with none on, nothing is logged.
void SideMenu::SendAnalytics() {
    if (!analyticsEnabled || !Object()->GetComponentInParent<ApplicationManagement::Modules::Module>(true)) return;
    std::string joined;
    bool every = true;
    bool any = false;
    for (const auto& toggle : toggleControls) {
        if (!toggle) continue;
        if (!toggle->IsOn()) {
            every = false;
            continue;
        }
        if (any) joined += ";";
        joined += toggle->Tag();
        any = true;
    }
    if (!any) return;
    std::string value = "all";
    if (!every) {
        value.clear();
        // Semicolons are widened to ", " only after formatting, so ToFormat sees the joined tags
        // with the bare separator.
        for (char c : EventLogging::AnalyticsEvent::ToFormat(joined)) {
            if (c == ';') value += ", ";
            else value += c;
        }
    }
    // A prefix of only whitespace counts as none; "shop" gives "shop_category_filter".
    std::string eventName = parameterPrefix.find_first_not_of(" \t\r\n") == std::string::npos
                                ? "category_filter"
                                : parameterPrefix + "_category_filter";
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    EventLogging::AnalyticsEvent::Log(app ? app->CurrentModuleTag() : "root", eventName, value);
}

void SideMenu::OpenMenu() {
    if (isOpen_) return;
    isOpen_ = true;
    Instance = this;
    if (SideMenuController* controller = SideMenuController::Instance.Get()) controller->RegisterSideMenu(this);
    Slide(0);
}

void SideMenu::CloseMenu() {
    if (!isOpen_) return;
    // Marked closed before the slide starts, so IsOpen is false and the blocker is released while
    // the panel is still moving out.
    MarkClosed();
    Slide(ClosedX());
}

// Has no isOpen_ guard, so it also stops a closing slide that is still running and puts the panel
// at its closed place.
void SideMenu::ResetSideMenu() {
    MarkClosed();
    if (slide_) StopRoutine(slide_);
    slide_ = {};
    if (myTransform_) myTransform_->SetAnchoredPosition({ClosedX(), myTransform_->AnchoredPosition().y});
}

void SideMenu::MarkClosed() {
    isOpen_ = false;
    // Cleared only when it points here, so that closing this panel does not erase another one that
    // has opened since.
    if (Instance.Get() == this) Instance = nullptr;
    if (SideMenuController* controller = SideMenuController::Instance.Get()) controller->UnRegisterSideMenu(this);
}

void SideMenu::OnDisable() {
    // A panel that leaves the screen while open (its module closed) takes its blocker along.
    if (isOpen_) ResetSideMenu();
}

// Only the shared state is released here; the panel is not moved.
void SideMenu::OnDestroy() {
    if (isOpen_) MarkClosed();
}

void SideMenu::Slide(float targetX) {
    // The running slide is stopped first, or two routines would both write the position. The new
    // one starts from wherever the panel is, so reversing midway does not jump.
    if (slide_) StopRoutine(slide_);
    slide_ = {};
    // On an inactive object no routine is started; the panel is put at its target at once.
    if (!Object()->ActiveInHierarchy()) {
        if (myTransform_) myTransform_->SetAnchoredPosition({targetX, myTransform_->AnchoredPosition().y});
        return;
    }
    slide_ = StartRoutine(SlideRoutine(targetX), "Slide");
}

Engine::Routine SideMenu::SlideRoutine(float targetX) {
    if (!myTransform_) co_return;
    const float start = myTransform_->AnchoredPosition().x;
    const float duration = slideDuration;
    for (float t = 0; t < duration; t += Engine::Time::DeltaTime()) {
        float k = std::clamp(t / duration, 0.f, 1.f);
        // Smoothstep easing, slow at both ends: k = 0.25 gives 0.15625 and k = 0.5 gives 0.5, so
        // opening from -830 is at -415 halfway through.
        float e = 3 * k * k - 2 * k * k * k;
        myTransform_->SetAnchoredPosition({e * targetX + (1 - e) * start, myTransform_->AnchoredPosition().y});
        co_await Engine::NextFrame();
    }
    // The loop ends before k reaches 1, so the exact target is set here. A duration of zero skips
    // the loop and lands here directly.
    myTransform_->SetAnchoredPosition({targetX, myTransform_->AnchoredPosition().y});
    slide_ = {};
}

}  // namespace Orvalis::UI::Controls
