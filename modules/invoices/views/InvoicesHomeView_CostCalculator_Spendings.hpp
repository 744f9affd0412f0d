#pragma once
// What was spent this week, month or year against the range's limit: a three-point slider
// picks the range, a radial gauge turns from green through yellow to red as the spending nears
// the limit.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/json/DateTime.hpp"
#include "framework/views/View.hpp"

namespace Engine {
class Image;
class RectTransform;
class SceneObject;
class Slider;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class TextControl;
}

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

class InvoicesHomeView_CostCalculator_Spendings : public Nimbrel::UI::Views::View {
public:
    static constexpr const char* ONBOARDING_ID = "CostCalculatorSpendingsHomeScreen";

    int _slidePointCount = 3;
    Engine::Color _slidePointInactiveColor{1, 1, 1, 1};
    Engine::Color _slidePointActiveColor{1, 1, 1, 1};
    Engine::Color _radialGraphColorInterpolationGreenColor{0, 1, 0, 1};
    Engine::Color _radialGraphColorInterpolationYellowColor{1, 0.92156863f, 0.015686275f, 1};
    Engine::Color _radialGraphColorInterpolationRedColor{1, 0, 0, 1};
    std::string _currencySuffixText = "\xE2\x82\xAC";
    // Set on the screen resource. Makes one dot under the given parent.
    std::function<Engine::Image*(Engine::SceneObject* parent)> _slidePointTemplate;
    Engine::Ref<Engine::RectTransform> _slidePointRootRect;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> _slidePointCurrentSlideTextControl;
    Engine::Ref<Engine::Slider> _slidePointSlider;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> _currentSpentTextControl;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> _currentLimitTextControl;
    Engine::Ref<Engine::Image> _radialGraphFilledImage;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> _selectedTimeRangeTextControl;
    std::vector<Engine::Ref<Engine::Image>> _slidePointImageList;
    float _slidePointRectXFullSize = 0;
    std::function<Engine::DateTime()> clock = [] { return Engine::DateTime::Now(); };

    void SlideValueChanged(float value);
    // Bound to the release of the slider's handle (with false).
    void OnSliderReleased(bool overrideChangeSliderValue);
    void UpdateSpendingsGraph();

protected:
    void OnViewOpened() override;
    void OnViewClosed() override;

private:
    int ShowTimeline(float sliderValue);
    void DestroyDots();

    Engine::Connection sliderListener_ = 0;
};

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
