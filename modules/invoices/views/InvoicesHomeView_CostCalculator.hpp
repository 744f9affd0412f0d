#pragma once
// The cost calculator's start screen: one button to the limits, one to the spendings.
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"

namespace Nimbrel::UI::Controls {
class ButtonControl;
}

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

class InvoicesHomeView_CostCalculator : public Nimbrel::UI::Views::View {
public:
    static constexpr const char* ONBOARDING_ID = "CostCalculatorHomeScreen";

    // Set on the screen resource.
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _addLimitsButtonControl;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _viewSpendingsButtonControl;

protected:
    void OnViewOpened() override;
    void OnViewClosed() override;

private:
    Engine::Connection limitsClick_ = 0;
    Engine::Connection spendingsClick_ = 0;
};

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
