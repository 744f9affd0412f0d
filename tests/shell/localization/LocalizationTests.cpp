// The locale: restored from "Locale" once the tables are ready, OnInitialized once and
// OnLocaleChanged on every switch in call order, texts by table and entry, and the language
// toggle of the main menu.
#include <gtest/gtest.h>

#include "engine/core/Prefs.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/localization/LocalizationToggleButton.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::LocalizationToggleButton;
using Orvalis::ApplicationManagement::Locale;
using Orvalis::ApplicationManagement::LocalizationController;

// Follows the locale from the stored number to the texts and the colours of the language toggle.
// Start writes the preference, starts the app and records both controller events in one list, so
// their order can be compared; WaitUntilInitialized then runs frames until the tables are ready.
// The preference has to be written before the controller's start step reads it. MakeToggle builds
// a toggle with a Croatian and an English half, and Painted reads back which one looks selected.
// The stored number is 0 for HR and 1 for EN.
constexpr Engine::Color NORMAL{1, 1, 1, 1};
constexpr Engine::Color ACTIVE{0, 0.5f, 1, 1};

class LocalizationTest : public ShellFixture {
protected:
    // Builds the scene and records the controller's events; its start step runs in the next frame.
    void Start(std::optional<int> storedLocale) {
        // Without a value the key stays unset, which is what a first start looks like.
        if (storedLocale) Engine::Prefs::SetInt("Locale", *storedLocale);
        StartApp();
        localization = LocalizationController::Instance.Get();
        localization->OnInitialized.Subscribe(localization, [this] { events.push_back("initialized"); });
        localization->OnLocaleChanged.Subscribe(localization, [this](Locale l) {
            events.push_back(l == Locale::HR ? "HR" : "EN");
            // The current locale must already be the new one when listeners are called.
            EXPECT_EQ(localization->CurrentLocale(), l);
        });
    }
    bool WaitUntilInitialized() {
        // The limit turns tables that never load into a failed assertion instead of an endless
        // wait.
        return driver->RunUntil([&] { return localization->IsInitialized(); }, 600);
    }
    LocalizationToggleButton* MakeToggle() {
        Engine::BuildScope scope;
        Engine::SceneObject* object = Engine::RectTransform::Create("LanguageToggle")->Object();
        auto* toggle = object->AddComponent<LocalizationToggleButton>();
        toggle->button = object->AddComponent<Engine::Button>();
        toggle->normalColor = NORMAL;
        toggle->activeColor = ACTIVE;
        for (Locale l : {Locale::HR, Locale::EN}) {
            Engine::SceneObject* half = Engine::RectTransform::Create(l == Locale::HR ? "HR" : "EN", object)->Object();
            Engine::SceneObject* label = Engine::RectTransform::Create("Label", half)->Object();
            // The image sits on the half and the text on a child object; the toggle paints the two
            // in opposite colours.
            toggle->options.push_back({l, half->AddComponent<Engine::Image>(), label->AddComponent<Engine::Text>()});
        }
        return toggle;
    }
    // Which half of the toggle shows the swapped colours.
    static std::string Painted(LocalizationToggleButton* toggle) {
        std::string current;
        for (const auto& option : toggle->options) {
            // Both colours are compared, so a half with only its background or only its text
            // repainted matches neither state and fails.
            bool active = option.BackgroundImage->GetColor() == ACTIVE && option.Text->GetColor() == NORMAL;
            bool normal = option.BackgroundImage->GetColor() == NORMAL && option.Text->GetColor() == ACTIVE;
            EXPECT_TRUE(active || normal);
            // Names are appended, so two selected halves give "HREN" and none gives an empty
            // string; a match with one name proves that just one is selected.
            if (active) current += option.Locale == Locale::HR ? "HR" : "EN";
        }
        return current;
    }

    LocalizationController* localization = nullptr;
    std::vector<std::string> events;
};

TEST_F(LocalizationTest, FirstStartIsCroatianStoredOnceTheTablesAreReady) {
    Start(std::nullopt);
    EXPECT_FALSE(localization->IsInitialized());
    EXPECT_EQ(localization->CurrentLocale(), Locale::HR);
    ASSERT_TRUE(WaitUntilInitialized());
    // HR was current from the start, yet it is still announced, after the initialized event.
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "HR"}));
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Engine::Prefs::GetInt("Locale", -1), 0);
    EXPECT_EQ(localization->GetLocalizedString("Onboarding", "Button.Next"), "Dalje");
}

TEST_F(LocalizationTest, StoredEnglishAppliesOnceTheTablesAreReadyAndRepaintsTheToggle) {
    Start(1);
    LocalizationToggleButton* toggle = MakeToggle();
    // The toggle is painted as soon as it exists, in the language current then and not in the
    // stored one.
    EXPECT_EQ(Painted(toggle), "HR");
    driver->Step();
    EXPECT_EQ(localization->CurrentLocale(), Locale::HR) << "until the tables are ready";
    ASSERT_TRUE(WaitUntilInitialized());
    EXPECT_EQ(localization->CurrentLocale(), Locale::EN);
    EXPECT_EQ(Painted(toggle), "EN");
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "EN"}));
    EXPECT_EQ(localization->GetLocalizedString("Onboarding", "Button.Next"), "Next");
}

TEST_F(LocalizationTest, AStoredLocaleOtherThanTheTwoLanguagesReadsAsCroatian) {
    // One value just past EN, one below HR and one far outside.
    for (int stored : {2, -1, 77}) {
        SCOPED_TRACE(stored);
        Engine::Prefs::SetInt("Locale", stored);
        // The controller is created by itself, without StartApp, so each stored value gets a fresh
        // one.
        LocalizationController* controller = MakeObject("Localization")->AddComponent<LocalizationController>();
        ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 600));
        EXPECT_EQ(controller->CurrentLocale(), Locale::HR);
        // The bad number is replaced by 0, which is why each round has to store its own again.
        EXPECT_EQ(Engine::Prefs::GetInt("Locale", -1), 0);
        // Removed at once so that the next round does not start beside a controller that is
        // already initialized.
        Engine::DestroyImmediate(controller->Object());
    }
}

TEST_F(LocalizationTest, EverySwitchIsAnnouncedButInitializationOnlyOnce) {
    Start(std::nullopt);
    ASSERT_TRUE(WaitUntilInitialized());
    localization->SetLocale(Locale::EN);
    // Setting the current locale again is announced too, hence the two EN entries below.
    localization->SetLocale(Locale::EN);
    driver->Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "HR", "EN", "EN"}));
    // The button switches to the other language: from EN, set above, back to HR.
    localization->OnLanguageSwitchButtonClickedEventHandler();
    driver->Step(2);
    EXPECT_EQ(events.back(), "HR");
    EXPECT_EQ(Engine::Prefs::GetInt("Locale", -1), 0);
}

TEST_F(LocalizationTest, AToggleTapWhileTheStoredLanguageIsPendingCompletesAfterIt) {
    Start(std::nullopt);
    LocalizationToggleButton* toggle = MakeToggle();
    driver->Step();  // the controller's start step asks for the stored language
    ASSERT_FALSE(localization->IsInitialized());
    toggle->button->Press();  // the language current now is HR, so the tap asks for EN
    ASSERT_TRUE(WaitUntilInitialized());
    driver->Step(2);
    // The stored language is applied first and the tap second, so the tap decides the final
    // locale.
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "HR", "EN"}));
    EXPECT_EQ(localization->CurrentLocale(), Locale::EN);
    EXPECT_EQ(Painted(toggle), "EN");
    toggle->button->Press();
    driver->Step(2);
    EXPECT_EQ(localization->CurrentLocale(), Locale::HR);
    EXPECT_EQ(Painted(toggle), "HR");
}

TEST_F(LocalizationTest, ADestroyedToggleStopsListening) {
    Start(std::nullopt);
    // Other listeners may already be subscribed, so the toggle is measured as a difference from
    // this count.
    std::size_t before = localization->OnLocaleChanged.Count();
    LocalizationToggleButton* toggle = MakeToggle();
    EXPECT_EQ(localization->OnLocaleChanged.Count(), before + 1);
    Engine::DestroyImmediate(toggle->Object());
    EXPECT_EQ(localization->OnLocaleChanged.Count(), before);
}

}  // namespace
