#pragma once
// The store-map radius slider: its positions are the radius table's indexes. Dragging changes
// the radius at once (the map redraws its circle and zoom), letting go applies it (the map
// views ask for their stores again) and may log the applied label. The label reads "100 m" to
// "30 km". The control sits on the slider's own object, where it hears the pointer let go.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/input/EventHandlers.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class Image;
class Slider;
class Text;
}  // namespace Engine

namespace Nimbrel::UI::Controls {

class SliderControl : public Control, public Engine::IPointerUpHandler {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Image> sliderHandle;
    Engine::Ref<Engine::Text> text;
    bool analyticsEnabled = false;
    std::string parameterName;

    // The radius as the label shows it: metres below 0.99 km (rounded, halves to even), else
    // kilometres.
    static std::string RadiusLabel(float kilometres);

    // Moves the handle without telling the slider's listeners.
    void SetValueWithoutNotify(float value);
    // While dragging.
    void OnSliderValueChangedEventHandler(float currentValue);
    // When let go.
    void OnSliderValueAppliedEventHandler();
    std::string LabelText() const;

    // Control
    void OnAppearanceChangedEventHandler(const Appearance& appearance) override;
    // IPointerUpHandler
    void OnPointerUp(Engine::PointerEventData& eventData) override;

    // Component
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int SliderIndex() const;
    void RefreshLabel();

    Engine::Connection sliderListener_ = 0;
};

}  // namespace Nimbrel::UI::Controls
