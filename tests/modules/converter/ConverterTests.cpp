// The euro/kuna converter: the typing and end-edit rules, results exact to the cent however
// large the amount, and the module opened from its resource with its analytics and tutorial.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/InputFieldControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "modules/converter/controller/ConverterController.hpp"
#include "modules/converter/screens/ConverterScreens.hpp"
#include "modules/converter/views/ConverterView.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::UI::Views::Converter::ConverterController;
using Orvalis::UI::Views::Converter::ConverterView;

// The euro sign U+20AC as its three UTF-8 bytes, so the expected texts do not depend on the
// encoding this source is read with.
const char* const EURO = "\xE2\x82\xAC";

// A dot counts as a comma, and a second separator ends the text: "1.2.3" gives "1,2", not "1,23".
// Letters, spaces and signs are skipped and reading goes on, so "12a,3b4" gives "12,34". Extra
// decimals are cut, not rounded ("0,999" gives "0,99"). A thirteenth whole digit is dropped
// without losing the decimals after it. A trailing comma stays, because decimals may still follow.
TEST(ConverterRules, TypingKeepsDigitsOneCommaTwoDecimalsAndTwelveWholeDigits) {
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"12.345", "12,34"},
        {"1,2,3", "1,2"},
        {"abc", ""},
        {"", ""},
        {"1 000", "1000"},
        {"-5", "5"},
        {",", ","},
        {"7.", "7,"},
        {"1.2.3", "1,2"},
        {"0,999", "0,99"},
        {"12a,3b4", "12,34"},
        {"1234567890123", "123456789012"},
        {"1234567890123,45", "123456789012,45"},
        {"123456789012,99", "123456789012,99"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConverterView::FormatInputFieldTextOnValueChanged(c.typed), c.kept) << c.typed;
}

// Leading zeros go, a missing whole part becomes 0, and decimals are filled to two places, so
// "007,1" gives "7,10". A comma with no digits after it is dropped, while "100,00" keeps its
// zeros. Empty text becomes "0".
TEST(ConverterRules, EndingAnEditTidiesTheAmount) {
    struct Case {
        const char* text;
        const char* tidy;
    } cases[] = {
        {"0005,", "5"}, {",5", "0,50"},  {"0", "0"},   {"000", "0"},        {"1,25", "1,25"},
        {"", "0"},      {"0,5", "0,50"}, {"10", "10"}, {"100,00", "100,00"}, {"007,1", "7,10"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConverterView::FormatInputFieldTextOnEndEdit(c.text), c.tidy) << c.text;
}

TEST(ConverterRules, ResultsAreExactToTheCentAtAnySize) {
    // Kuna per euro times 10,000, which keeps the rate 7.5345 a whole number. 12,34 euros are 1234
    // cents: 1234 * 75345 / 10000 = 9297.573, rounded to 9298 and shown as 92,98. The largest row
    // multiplies to about 7.53e18, which still fits a signed 64-bit integer (about 9.22e18); one
    // more whole digit would not.
    const std::int64_t ratio = 75345;
    struct Case {
        const char* typed;
        bool fromEuro;
        std::string shown;
    } cases[] = {
        {"12,34", true, "92,98 kn"},
        {"1,2", true, "9,04 kn"},
        {"1", true, "7,53 kn"},
        {"100", false, std::string("13,27 ") + EURO},
        // Above about 100,000 a 32-bit float is already wrong in the cents.
        {"123456,78", true, "930185,11 kn"},
        {"654321,12", true, "4929982,48 kn"},
        {"1000000", true, "7534500,00 kn"},
        {"7534500", false, std::string("1000000,00 ") + EURO},
        {"930185,11", false, std::string("123456,78 ") + EURO},
        {"999999999999,99", true, "7534499999999,92 kn"},
        {"0,01", true, "0,08 kn"},
        {"0,02", false, std::string("0,00 ") + EURO},
        {"0,04", false, std::string("0,01 ") + EURO},
    };
    for (const Case& c : cases) {
        // The amount must be present before it is dereferenced, so a failed parse ends the test
        // here.
        auto cents = ConverterView::ParseCents(c.typed);
        ASSERT_TRUE(cents.has_value()) << c.typed;
        std::int64_t result =
            c.fromEuro ? ConverterView::EurToKnCents(*cents, ratio) : ConverterView::KnToEurCents(*cents, ratio);
        EXPECT_EQ(ConverterView::FormatCents(result, c.fromEuro ? "kn" : EURO), c.shown) << c.typed;
    }
    // Exact halves of a cent round up, in both directions.
    EXPECT_EQ(ConverterView::EurToKnCents(1, 5000), 1);
    // This is 1.5 cents and gives 2. The line above starts from 0.5, where rounding halves to even
    // would give 0 instead of 1.
    EXPECT_EQ(ConverterView::EurToKnCents(3, 5000), 2);
    // In this direction the ratio divides: 1 * 10000 / 20000 is again half a cent.
    EXPECT_EQ(ConverterView::KnToEurCents(1, 20000), 1);
    EXPECT_EQ(ConverterView::KnToEurCents(3, 20000), 2);
    // Text without digits yields no amount, which stays distinct from an amount of zero.
    for (const char* nothing : {"", ",", "abc"}) EXPECT_FALSE(ConverterView::ParseCents(nothing).has_value()) << nothing;
}

class ConverterModuleTests : public ShellFixture {
protected:
    // Registers the screens before the app starts, then steps the driver after the start and again
    // after opening the module, before looking up the controller and the view. Tests call it
    // first, since both pointers are null until then. It returns void because the fatal ASSERT
    // macros need that.
    void Open() {
        Orvalis::Converter::RegisterConverterScreens();
        StartApp();
        driver->Step();
        app->OpenModule("ConverterModule");
        driver->Step();
        controller = ConverterController::Instance.Get();
        ASSERT_NE(controller, nullptr);
        view = app->CurrentModule()->Object()->GetComponentInChildren<ConverterView>();
        ASSERT_NE(view, nullptr);
    }
    Engine::InputField* Euro() const { return view->eurToKnInputField->InputField(); }
    Engine::InputField* Kuna() const { return view->knToEurInputField->InputField(); }
    std::string EuroResult() const { return view->eurToKnResultText->Text(); }
    std::string KunaResult() const { return view->knToEurResultText->Text(); }
    // The comparison's bool adds 0 or 1, so an event counts when both its module and its name
    // match.
    int Logged(const std::string& event) const {
        int n = 0;
        for (const auto& e : loggedEvents) n += e.moduleName == "converter_module" && e.eventName == event;
        return n;
    }
    // The tutorial counts as asked for whether it is showing now or still in the waiting list.
    bool TutorialAsked() const {
        if (windows->ShowingOnboardingId() == ConverterView::ONBOARDING_ID) return true;
        for (const auto& id : windows->WaitingOnboardingIds())
            if (id == ConverterView::ONBOARDING_ID) return true;
        return false;
    }
    ConverterController* controller = nullptr;
    ConverterView* view = nullptr;
};

TEST_F(ConverterModuleTests, StartsRevealedWithZeroResultsAndItsTutorialAndLeavesCleanly) {
    Open();
    EXPECT_TRUE(controller->IsInitialized());
    // The comparison is exact, so the reveal has to end at an alpha of 1, not merely near it.
    EXPECT_TRUE(driver->RunUntil([&] { return app->CurrentModule()->initializerScreenCanvasGroup->Alpha() == 1.f; }, 600));
    EXPECT_EQ(Logged("converter_module_started"), 1);
    EXPECT_EQ(EuroResult(), "0,00 kn");
    EXPECT_EQ(KunaResult(), std::string("0,00 ") + EURO);
    EXPECT_TRUE(TutorialAsked());
    app->CurrentModule()->OnExitButtonClickEventHandler(false);
    // The instance is looked up again after a step, since the pointer saved by Open cannot tell
    // that the controller is gone.
    driver->Step();
    EXPECT_EQ(ConverterController::Instance.Get(), nullptr);
}

TEST_F(ConverterModuleTests, TypingConvertsAndEndingTheEditLogsTheTextAsTyped) {
    Open();
    // SetText raises the change event, which rewrites the field by the typing rules and converts
    // what is left.
    Euro()->SetText("12.345");
    EXPECT_EQ(Euro()->GetText(), "12,34");
    EXPECT_EQ(EuroResult(), "92,98 kn");
    Kuna()->SetText("100");
    EXPECT_EQ(KunaResult(), std::string("13,27 ") + EURO);
    EXPECT_EQ(EuroResult(), "92,98 kn") << "the converters are independent";

    // The typing rules leave this text as it is, so the tidying to "5" comes from the end-edit
    // handler called next. 5 * 7.5345 = 37.6725, shown as 37,67.
    Euro()->SetText("0005,");
    view->OnEurToKnInputFieldEndEditEventHandler(Euro()->GetText());
    EXPECT_EQ(Euro()->GetText(), "5");
    EXPECT_EQ(EuroResult(), "37,67 kn") << "the number is the same, the result is not recomputed";
    // The count is asserted first, because the loop below would also pass if no event matched.
    ASSERT_EQ(Logged("eur_to_kn_input_field"), 1);
    for (const auto& e : loggedEvents) {
        if (e.eventName == "eur_to_kn_input_field") {
            EXPECT_EQ(e.value, "0005,");
        }
    }

    Kuna()->SetText("");
    view->OnKnToEurInputFieldEndEditEventHandler(Kuna()->GetText());
    EXPECT_EQ(Kuna()->GetText(), "0");
    EXPECT_EQ(KunaResult(), std::string("0,00 ") + EURO);
    EXPECT_EQ(Logged("kn_to_eur_input_field"), 0) << "an empty field logs nothing";

    // Enabled again, the results follow the fields' texts.
    Euro()->SetTextWithoutNotify("1");
    // The silent set raises no change event, so it is switching the view off and on that makes it
    // read "1" and show 7,53.
    view->Object()->SetActive(false);
    view->Object()->SetActive(true);
    EXPECT_EQ(EuroResult(), "7,53 kn");
}

}  // namespace
