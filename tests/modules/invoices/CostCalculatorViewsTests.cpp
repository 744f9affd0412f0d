/*
 * Runs the cost calculator's three screens inside the opened invoices module. The start screen
 * leads to the limits and the spendings; the limits screen writes the typed monthly limit to the
 * data manager and shows the limits derived from it, and the spendings screen adds up the stored
 * invoices of the range its slider picks. The data manager carries the limit, the timeline and the
 * invoices between screens, so tests set it before they show a view. OpenCalculator has to come
 * first, as it finds the views and fixes their clocks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.hpp"
#include "engine/ui/widgets/Slider.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/CurrencyInputFieldControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "modules/invoices/views/InvoicesHomeView_CostCalculator.hpp"
#include "modules/invoices/views/InvoicesHomeView_CostCalculator_Limits.hpp"
#include "modules/invoices/views/InvoicesHomeView_CostCalculator_Spendings.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "tests/modules/invoices/InvoicesFixture.hpp"

namespace {

using Orvalis::ApplicationManagement::Locale;
using Orvalis::ApplicationManagement::LocalizationController;
using Orvalis::User::InvoicesDataManager;
using namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule;

// A std::string rather than a character pointer, so that a literal can be joined to it with +.
const std::string EURO = "\xE2\x82\xAC";

// The pointers are borrowed from the running app and stay null until OpenCalculator has run.
class CostCalculatorViewsTests : public InvoicesTesting::InvoicesFixture {
protected:
    void OpenCalculator() {
        Open();
        module = app->CurrentModule();
        home = module->GetMenuView<InvoicesHomeView_CostCalculator>();
        limits = module->GetMenuView<InvoicesHomeView_CostCalculator_Limits>();
        spendings = module->GetMenuView<InvoicesHomeView_CostCalculator_Spendings>();
        ASSERT_TRUE(home && limits && spendings);
        // Wednesday 6 May 2026, in a 31-day month; its week runs from 4 to 10 May.
        auto now = [] { return *Engine::DateTime::TryCreate(2026, 5, 6, 15, 30, 0); };
        // Both clocks are fixed before a view is shown, because the expected numbers need a 31-day
        // month: a limit of 300 gives 9,68 a day in May but 10 in April.
        limits->clock = now;
        spendings->clock = now;
        store = InvoicesDataManager::Instance.Get();
        ASSERT_NE(store, nullptr);
    }
    // The price is written with a decimal point and the purchase time in ISO form, unlike the
    // comma and day-first dates on screen. Callers give each invoice its own id, as the store's
    // call can also update an existing one.
    void AddInvoice(const char* id, InvoiceContentType type, const char* price, const char* bought) {
        Invoice invoice = Invoice::Create(type);
        invoice.Id = id;
        invoice.PriceFormat = price;
        invoice.PurchaseDateAndTimeFormat = bought;
        store->AddOrUpdateInvoice(invoice);
    }
    template <class T>
    void Show() {
        // The call needs a place for the opened view, but the tests use the pointers saved by
        // OpenCalculator instead. The two steps come before any text on the new screen is read.
        Nimbrel::UI::Views::View* opened = nullptr;
        ASSERT_TRUE(module->TryGotoMenuView<T>(opened));
        driver->Step(2);
    }
    // A change of language is not finished when SetLocale returns, so this waits until the
    // controller reports that it is ready, then steps once more before a test reads texts.
    void SwitchTo(Locale locale) {
        LocalizationController::Instance->SetLocale(locale);
        ASSERT_TRUE(driver->RunUntil([] { return LocalizationController::Instance->IsInitialized(); }, 600));
        driver->Step();
    }

    Orvalis::ApplicationManagement::Modules::Module* module = nullptr;
    InvoicesHomeView_CostCalculator* home = nullptr;
    InvoicesHomeView_CostCalculator_Limits* limits = nullptr;
    InvoicesHomeView_CostCalculator_Spendings* spendings = nullptr;
    InvoicesDataManager* store = nullptr;
};

TEST_F(CostCalculatorViewsTests, TheStartScreenLeadsToBothViews) {
    OpenCalculator();
    Show<InvoicesHomeView_CostCalculator>();
    // The click event is invoked directly, with no pointer input, and the steps after it give the
    // change of screen time to finish.
    home->_addLimitsButtonControl->OnClick().Invoke();
    driver->Step(30);
    EXPECT_TRUE(limits->IsOpen());
    // The second button sits on the start screen, so the test has to go back there first.
    Show<InvoicesHomeView_CostCalculator>();
    home->_viewSpendingsButtonControl->OnClick().Invoke();
    driver->Step(30);
    EXPECT_TRUE(spendings->IsOpen());
}

TEST_F(CostCalculatorViewsTests, TheLimitsFollowTheTypedLimitInBothLanguages) {
    OpenCalculator();
    for (Locale locale : {Locale::HR, Locale::EN}) {
        SCOPED_TRACE(static_cast<int>(locale));
        SwitchTo(locale);
        // Clears the 300 that the first pass leaves in the store; without this the second language
        // would not start from "0".
        store->SetCurrentMonthlyLimit(0);
        Show<InvoicesHomeView_CostCalculator_Limits>();
        EXPECT_EQ(limits->_dailyLimitTextControl->Text(), "0 " + EURO);
        EXPECT_EQ(limits->_annualLimitTextControl->Text(), "0 " + EURO);
        // Raises the field's validated event itself, so the comma text goes straight to the view.
        // 300 / 31 gives 9,68 a day, seven unrounded days give 67,74, and twelve months 3600.
        limits->_monthlyLimitCurrencyInputFieldControl->OnCurrencyInputFieldValidated.Invoke("300,00");
        EXPECT_EQ(store->CurrentMonthlyLimit(), 300.f);
        EXPECT_EQ(limits->_dailyLimitTextControl->Text(), "9,68 " + EURO);
        EXPECT_EQ(limits->_weeklyLimitTextControl->Text(), "67,74 " + EURO);
        EXPECT_EQ(limits->_monthlyLimitTextControl->Text(), "300 " + EURO);
        EXPECT_EQ(limits->_annualLimitTextControl->Text(), "3600 " + EURO);
        // Text that is no number leaves the limit as it was.
        limits->_monthlyLimitCurrencyInputFieldControl->OnCurrencyInputFieldValidated.Invoke("abc");
        EXPECT_EQ(store->CurrentMonthlyLimit(), 300.f);
        // Leaves the limits screen, so the next pass opens it anew with the other language and the
        // cleared limit.
        Show<InvoicesHomeView_CostCalculator>();
    }
}

// The purchase times sit on the edges of the week from 4 to 10 May: 12.5 at its first moment and
// 0.1 in its last second count, which makes 12,6. The 40 bought at midnight on 11 May belongs to
// the month but not the week, and the 100.2 from January to the year alone. The plain guarantee's
// 999 never counts.
TEST_F(CostCalculatorViewsTests, TheSpendingsAddTheInvoicesOfTheChosenRangeExactly) {
    OpenCalculator();
    // With 31 days in May, 310 is 10 a day, so the week's limit is 70 and the gauge stands at 12.6
    // / 70 = 0.18.
    store->SetCurrentMonthlyLimit(310);
    store->SetCurrentSpendingsTimelineValue(0);
    AddInvoice("11111111-1111-4111-8111-111111111111", InvoiceContentType::Invoice, "12.5", "2026-05-04T00:00:00");
    AddInvoice("22222222-2222-4222-8222-222222222222", InvoiceContentType::InvoiceAndGuarantee, "0.1",
               "2026-05-10T23:59:59");
    AddInvoice("33333333-3333-4333-8333-333333333333", InvoiceContentType::Guarantee, "999", "2026-05-06T10:00:00");
    AddInvoice("44444444-4444-4444-8444-444444444444", InvoiceContentType::Invoice, "40", "2026-05-11T00:00:00");
    AddInvoice("55555555-5555-4555-8555-555555555555", InvoiceContentType::Invoice, "100.2", "2026-01-02T09:00:00");
    struct Case {
        Locale locale;
        const char* name;
    };
    // The range's name changes with the language, while dates and amounts keep the same form in
    // both.
    for (const Case& c : {Case{Locale::HR, "Ovaj tjedan"}, Case{Locale::EN, "This week"}}) {
        SwitchTo(c.locale);
        Show<InvoicesHomeView_CostCalculator_Spendings>();
        // One dot for each range. The second pass expects three again, so dots left over from the
        // first would show up here.
        EXPECT_EQ(spendings->_slidePointImageList.size(), 3u);
        EXPECT_EQ(spendings->_slidePointCurrentSlideTextControl->Text(), c.name);
        EXPECT_EQ(spendings->_selectedTimeRangeTextControl->Text(), "04.05.2026. - 10.05.2026.");
        EXPECT_EQ(spendings->_currentSpentTextControl->Text(), "12,6 " + EURO);
        EXPECT_EQ(spendings->_currentLimitTextControl->Text(), "70 " + EURO);
        EXPECT_NEAR(spendings->_radialGraphFilledImage->FillAmount(), 12.6 / 70, 1e-5);
        Show<InvoicesHomeView_CostCalculator>();
    }

    // Dragging past a quarter switches to the month at once; releasing snaps to its point.
    Show<InvoicesHomeView_CostCalculator_Spendings>();
    // 0.3 lies past the switch at 0.25, so the month is chosen and the 40 from 11 May joins: 12.6
    // + 40 = 52.6. Setting the value is enough to store the new timeline and refresh the texts.
    spendings->_slidePointSlider->SetValue(0.3f);
    EXPECT_EQ(store->CurrentSpendingsTimelineValue(), 1);
    EXPECT_EQ(spendings->_currentSpentTextControl->Text(), "52,6 " + EURO);
    EXPECT_EQ(spendings->_currentLimitTextControl->Text(), "310 " + EURO);
    // The month is the middle one of three points, so the slider moves from 0.3 to 0.5.
    spendings->OnSliderReleased(false);
    EXPECT_EQ(spendings->_slidePointSlider->Value(), 0.5f);

    // The year adds January's 100.2 to 52.6, giving 152.8, against a limit of 12 * 310 = 3720. The
    // texts follow without a release.
    spendings->_slidePointSlider->SetValue(1);
    EXPECT_EQ(spendings->_selectedTimeRangeTextControl->Text(), "01.01.2026. - 31.12.2026.");
    EXPECT_EQ(spendings->_currentSpentTextControl->Text(), "152,8 " + EURO);
    EXPECT_EQ(spendings->_currentLimitTextControl->Text(), "3720 " + EURO);
    // Closing takes the dots away.
    Show<InvoicesHomeView_CostCalculator>();
    EXPECT_TRUE(spendings->_slidePointImageList.empty());
}

}  // namespace
