#pragma once
// The monthly spending limit the user types, and the daily, weekly, monthly and annual limits
// derived from it, following the store's limit while the view is open.
#include <functional>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/json/DateTime.hpp"
#include "framework/views/View.hpp"

namespace Nimbrel::UI::Controls {
class CurrencyInputFieldControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

class InvoicesHomeView_CostCalculator_Limits : public Nimbrel::UI::Views::View {
public:
    static constexpr const char* ONBOARDING_ID = "CostCalculatorLimitsHomeScreen";

    // Set on the screen resource.
    std::string _currencySuffixText = "\xE2\x82\xAC";
    Engine::Ref<Nimbrel::UI::Controls::CurrencyInputFieldControl> _monthlyLimitCurrencyInputFieldControl;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> _dailyLimitTextControl;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> _weeklyLimitTextControl;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> _monthlyLimitTextControl;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> _annualLimitTextControl;
    // Where "now" comes from (tests fix it).
    std::function<Engine::DateTime()> clock = [] { return Engine::DateTime::Now(); };

    // The validated input ("0" when empty, the field's separator for decimals).
    void MonthlyLimitInputFieldChanged(const std::string& limitText);
    void MonthlyLimitChanged(float monthlyLimit);

protected:
    void OnViewOpened() override;
    void OnViewClosed() override;

private:
    Engine::Connection inputListener_ = 0;
    Engine::Connection storeListener_ = 0;
};

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
