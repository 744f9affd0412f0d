/*
 * Keeps a slider, the favorites manager's radius index and a text label in step. The manager owns
 * the radius: OnEnable brings its index to the handle, a drag sends the new index back through
 * SetRadiusIndex, and letting go sends it through ApplyRadiusIndex. After each of these the label
 * is built from the manager's kilometres, not from the slider's position, so the index has to be
 * set before RefreshLabel runs.
 */
#include "modules/working_hours/controls/SliderControl.hpp"

#include <cmath>
#include <cstdio>

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Slider.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "shell/modules/Module.hpp"

namespace Nimbrel::UI::Controls {

namespace {

using Favorites = Orvalis::WorkingHours::WorkingHoursFavoritesManager;

}  // namespace

std::string SliderControl::RadiusLabel(float kilometres) {
    char buffer[32];
    // Compares the kilometres before any rounding: 0.5 gives "500 m", while 1 takes the other
    // branch and gives "1 km".
    if (kilometres < 0.99f) {
        // nearbyint rounds halves to the even neighbour in the default rounding mode.
        std::snprintf(buffer, sizeof buffer, "%.0f m", std::nearbyint(static_cast<double>(kilometres) * 1000.0));
    } else {
        // %g drops trailing zeros, so 1.5 reads "1.5 km" and 30 reads "30 km".
        std::snprintf(buffer, sizeof buffer, "%g km", static_cast<double>(kilometres));
    }
    return buffer;
}

void SliderControl::Awake() {
    if (Engine::Slider* s = slider.Get())
        sliderListener_ = s->onValueChanged.AddListener(this, [this](float value) { OnSliderValueChangedEventHandler(value); });
}

void SliderControl::Start() { RegisterOnAppearanceChangedCallback(); }

void SliderControl::OnEnable() {
    Favorites* favorites = Favorites::Instance.Get();
    if (!favorites) return;
    // Moved silently, since a notification would run the drag handler while the control is only
    // being shown.
    SetValueWithoutNotify(static_cast<float>(favorites->GetRadiusIndex()));
    int radius = 0;
    // The index is read back from the slider, so the manager ends up with the position the handle
    // shows. The radius handed back is not needed, as the label asks the manager itself.
    favorites->SetRadiusIndex(SliderIndex(), radius);
    RefreshLabel();
}

void SliderControl::OnDestroy() {
    if (Engine::Slider* s = slider.Get(); s && sliderListener_) s->onValueChanged.RemoveListener(sliderListener_);
    sliderListener_ = 0;
    Control::OnDestroy();
}

void SliderControl::SetValueWithoutNotify(float value) {
    if (Engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(value);
}

int SliderControl::SliderIndex() const {
    // Truncated toward zero, as the slider's values are whole positions.
    return slider ? static_cast<int>(slider->Value()) : Favorites::DEFAULT_MAP_RADIUS_INDEX;
}

std::string SliderControl::LabelText() const {
    Favorites* favorites = Favorites::Instance.Get();
    // Without a manager the label falls back to "1 km".
    return RadiusLabel(favorites ? favorites->GetRadiusInKiloMeters() : 1.f);
}

void SliderControl::RefreshLabel() {
    if (Engine::Text* label = text.Get()) label->SetText(LabelText());
}

void SliderControl::OnSliderValueChangedEventHandler(float currentValue) {
    Favorites* favorites = Favorites::Instance.Get();
    if (!favorites) return;
    int radius = 0;
    favorites->SetRadiusIndex(static_cast<int>(currentValue), radius);
    RefreshLabel();
}

void SliderControl::OnSliderValueAppliedEventHandler() {
    Favorites* favorites = Favorites::Instance.Get();
    if (!favorites) return;
    int radius = 0;
    favorites->ApplyRadiusIndex(SliderIndex(), radius);
    RefreshLabel();
    // An empty or blank parameterName turns logging off even when analyticsEnabled is set; the
    // radius has been applied by then either way.
    if (!analyticsEnabled || parameterName.find_first_not_of(" \t\r\n") == std::string::npos) return;
    Module* module = GetModule();
    if (!module) return;
    Orvalis::EventLogging::AnalyticsEvent::Log(module->ModuleTag(), parameterName, LabelText());
}

void SliderControl::OnPointerUp(Engine::PointerEventData& /*eventData*/) { OnSliderValueAppliedEventHandler(); }

void SliderControl::OnAppearanceChangedEventHandler(const Appearance& appearance) {
    if (Engine::Image* handle = sliderHandle.Get()) handle->SetColor(appearance.GradientColor1);
}

}  // namespace Nimbrel::UI::Controls
