#pragma once
// The invoices module's home view: the module's banners and three buttons, to the user's
// invoices, to the user's guarantees (one list view serves both) and to the cost calculator.
// Each opening tells the camera service, which may ask for the camera step first.
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/views/View.hpp"

namespace Nimbrel::UI::Controls {
class ButtonControl;
}
namespace Orvalis::UI::Controls {
class PromotionControl;
}

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

class InvoicesHomeView : public Nimbrel::UI::Views::View {
public:
    static constexpr const char* CAMERA_STEP_TAG = "invoices_module_home_view";

    // Set on the screen resource.
    Engine::Ref<Controls::PromotionControl> promotionControl;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> myInvoicesButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> myGuaranteesButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> costCalculator;

    void OnMyInvoicesButtonClickEventHandler();
    void OnMyGuaranteesButtonClickEventHandler();
    void OnCostCalculatorButtonClickEventHandler();

    // Component
    void Awake() override;
    void Start() override;

protected:
    void OnViewOpened() override;

private:
    // The views start before the module's start-up record is in: the banners follow it.
    void FillBanners();
    Engine::Routine FillBannersWhenDataArrives();

    Engine::RoutineHandle fillBanners_;
};

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
