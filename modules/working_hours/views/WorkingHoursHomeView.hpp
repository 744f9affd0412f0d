#pragma once
// The working-hours module's start screen: the module's banner and two buttons, one to this
// Sunday's and the coming holidays' hours, one to all stores. Each shows its map tab and opens
// the retailer filter over it.
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/views/View.hpp"

namespace Nimbrel::UI::Controls {
class ButtonControl;
}
namespace Orvalis::UI::Controls {
class PromotionControl;
}

namespace Orvalis::UI::Views::WorkingHours {

class WorkingHoursHomeView : public Nimbrel::UI::Views::View {
public:
    static constexpr const char* VIEW_TAG = "working_hours_module_home_view";

    // Set on the screen resource.
    Engine::Ref<Controls::PromotionControl> promotionControl;  // optional
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> thisSundayButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> allButton;

    void OnSundayButtonClickEventHandler();
    void OnAllButtonClickEventHandler();

    // Component
    void Awake() override;
    void Start() override;

protected:
    void OnViewOpened() override;

private:
    void FillBanner();
    Engine::Routine WaitForData();

    Engine::RoutineHandle dataWait_;
};

}  // namespace Orvalis::UI::Views::WorkingHours
