#pragma once
// A UI toggle with its label, an image, an optional background image and loading indicator,
// and a string value and tag that filter windows keep ids in. Its background alpha (or its
// target image, or its label colour) follows the state; its check graphic takes the module
// colour.
#include <optional>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class Image;
class RectTransform;
class Sprite;
class Text;
class Toggle;
}  // namespace Engine

namespace Orvalis::UI::Misc {
class LoadingIndicator;
}

namespace Nimbrel::UI::Controls {

class ToggleControl : public Control {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::RectTransform> rect;
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::Image> image;
    bool applyAppearanceChanges = true;
    // The second look: the toggle's target image hides while on, the background takes the
    // module colour and is never made transparent.
    bool applyAppearanceChangesToBackgroundImage2 = false;
    Engine::Ref<Orvalis::UI::Misc::LoadingIndicator> loadingIndicator;
    // The label turns black while on and white while off.
    bool specialUseCase = false;
    Engine::Ref<Engine::Image> backgroundImage;
    float unselectedAlpha = 0.5f;
    std::string _value;
    std::string _tag;

    bool IsOn() const;
    // Notifies the toggle's listeners when the state changes; the look is refreshed either way.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    // The wrapped toggle's value-changed event (an unused one when no toggle is set).
    Engine::UIEvent<bool>& OnValueChanged();

    const std::string& StringValue() const { return _value; }
    void SetStringValue(std::string value) { _value = std::move(value); }
    // The value read as a decimal integer, an invariant-culture number or "True"/"False" in
    // any letter case; nothing when it does not read so.
    std::optional<int> IntValue() const;
    std::optional<float> FloatValue() const;
    std::optional<bool> BoolValue() const;
    const std::string& Tag() const { return _tag; }

    std::string Text() const;
    void SetText(const std::string& value);
    float FontSize() const;
    void SetFontSize(float size);
    std::shared_ptr<Engine::Sprite> Sprite() const;
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite);
    Engine::Image* Image() const { return image.Get(); }
    Engine::RectTransform* Rect() const { return rect.Get(); }

    void SetLoadingIndicatorState(bool show);

    // Control
    void OnAppearanceChangedEventHandler(const Appearance& appearance) override;

    // Component
    void Awake() override;
    void OnEnable() override;

protected:
    void RefreshLook(bool isOn);

private:
    Engine::UIEvent<bool> noToggleValueChanged_;
};

}  // namespace Nimbrel::UI::Controls
