/*
 * Turns the typed monthly limit into a stored amount and shows the limits derived from it.
 * Validated input is parsed, rounded and handed to the store; the store's change event then brings
 * the value to MonthlyLimitChanged, which redraws the four texts. The input handler therefore
 * never touches the texts itself. Both listeners last from opening to closing.
 */
#include "modules/invoices/views/InvoicesHomeView_CostCalculator_Limits.hpp"

#include <cmath>

#include "engine/json/Decimal.hpp"
#include "framework/controls/CurrencyInputFieldControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "modules/invoices/calculator/CostCalculator.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "shell/app/Tutorial.hpp"
#include "shell/app/WindowsController.hpp"

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

void InvoicesHomeView_CostCalculator_Limits::OnViewOpened() {
    auto* store = User::InvoicesDataManager::Instance.Get();
    const float limit = store ? store->CurrentMonthlyLimit() : 0;
    if (auto* input = _monthlyLimitCurrencyInputFieldControl.Get()) {
        // The text goes in before the listener is added, so filling the field can't come back as
        // user input.
        input->InitializeText(CostCalculator::FormatAmount(limit));
        inputListener_ = input->OnCurrencyInputFieldValidated.AddListener(
            this, [this](const std::string& text) { MonthlyLimitInputFieldChanged(text); });
    }
    // The first drawing is done directly, as the subscription below only covers later changes.
    MonthlyLimitChanged(limit);
    if (store) storeListener_ = store->OnCurrentMonthlyLimitChanged.Subscribe(this, [this](float value) { MonthlyLimitChanged(value); });
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (windows && !windows->HasOnboarding(ONBOARDING_ID)) {
        Engine::SceneObject* input =
            _monthlyLimitCurrencyInputFieldControl ? _monthlyLimitCurrencyInputFieldControl->Object() : nullptr;
        windows->ShowOnboarding(
            ONBOARDING_ID,
            {ApplicationManagement::Tutorial("InvoicesAndGuarantees.CostCalculatorLimitsHomeScreen"),
             ApplicationManagement::Tutorial("InvoicesAndGuarantees.CostCalculatorLimitsLimitInputField", input, 0)},
            false, nullptr);
    }
}

void InvoicesHomeView_CostCalculator_Limits::OnViewClosed() {
    if (_monthlyLimitCurrencyInputFieldControl && inputListener_)
        _monthlyLimitCurrencyInputFieldControl->OnCurrencyInputFieldValidated.RemoveListener(inputListener_);
    if (auto* store = User::InvoicesDataManager::Instance.Get(); store && storeListener_)
        store->OnCurrentMonthlyLimitChanged.Unsubscribe(storeListener_);
    inputListener_ = storeListener_ = 0;
}

void InvoicesHomeView_CostCalculator_Limits::MonthlyLimitInputFieldChanged(const std::string& limitText) {
    const std::string separator =
        _monthlyLimitCurrencyInputFieldControl ? _monthlyLimitCurrencyInputFieldControl->PunctuationCharacter() : ",";
    std::string text;
    // Puts a "." wherever the field's separator stands, ready for parsing. The separator is a
    // string and may span several bytes, so it is skipped whole: with ",", "12,345" becomes
    // "12.345".
    for (std::size_t i = 0; i < limitText.size();) {
        if (!separator.empty() && limitText.compare(i, separator.size(), separator) == 0) {
            text += '.';
            i += separator.size();
        } else {
            text += limitText[i++];
        }
    }
    auto value = Engine::Decimal::Parse(text);
    // Text that is no number leaves the stored limit as it was.
    if (!value) return;
    // Rounded while still decimal, so halves are exact: 12.345 becomes 12.35. Negative amounts
    // then count as 0.
    double limit = value->Round(2, Engine::MidpointRounding::AwayFromZero).ToDouble();
    if (limit < 0) limit = 0;
    // The store takes a float; an amount that fits a double but not a float is dropped here.
    if (!std::isfinite(static_cast<float>(limit))) return;
    if (auto* store = User::InvoicesDataManager::Instance.Get()) store->SetCurrentMonthlyLimit(static_cast<float>(limit));
}

void InvoicesHomeView_CostCalculator_Limits::MonthlyLimitChanged(float monthlyLimit) {
    // The clock is read on each call and no timer redraws the texts, so they hold for the moment
    // of the last opening or change.
    const CostCalculator::Limits limits = CostCalculator::DerivedLimits(monthlyLimit, clock());
    auto show = [this](Nimbrel::UI::Controls::TextControl* text, float value) {
        if (text) text->SetText(CostCalculator::FormatAmount(value) + " " + _currencySuffixText);
    };
    show(_dailyLimitTextControl.Get(), limits.daily);
    show(_weeklyLimitTextControl.Get(), limits.weekly);
    show(_monthlyLimitTextControl.Get(), limits.monthly);
    show(_annualLimitTextControl.Get(), limits.annual);
}

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
