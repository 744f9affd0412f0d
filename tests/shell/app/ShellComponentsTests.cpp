// The smaller shell components the application controller stands on: the locale restored at
// start, tutorial bookkeeping, and a module's back step along its trail.
#include <gtest/gtest.h>

#include "engine/core/Prefs.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::ApplicationManagement::LocalizationController;
using Orvalis::ApplicationManagement::Locale;
using Orvalis::ApplicationManagement::Tutorial;

class LocaleStartTest : public ShellFixture {};

// Runs once with no stored locale, which must give HR, and once with 1 stored, which must give EN.
// Both start as HR, because the stored value only takes effect when the tables are ready.
TEST_F(LocaleStartTest, StoredLocaleIsAppliedOnceTheTablesAreReady) {
    struct Case {
        int stored;  // -1: absent
        Locale expected;
    };
    for (Case c : {Case{-1, Locale::HR}, Case{1, Locale::EN}}) {
        SCOPED_TRACE(c.stored);
        // Makes the tables unready again. Without it the second pass would find them loaded by the
        // first and could not show the Croatian phase.
        Engine::StringTables::Default().Reset();
        // The previous pass left its locale under this key, so the absent case needs it deleted.
        // The value must be in place before the controller is created.
        Engine::Prefs::DeleteKey("Locale");
        if (c.stored >= 0) Engine::Prefs::SetInt("Locale", c.stored);
        auto* object = MakeObject("Localization");
        auto* localization = object->AddComponent<LocalizationController>();
        int initialized = 0;
        std::vector<Locale> changes;
        // Both subscriptions are made before the first frame, so that the events raised while the
        // tables load are counted too.
        localization->OnInitialized.Subscribe(localization, [&] { ++initialized; });
        localization->OnLocaleChanged.Subscribe(localization, [&](Locale l) { changes.push_back(l); });
        driver->Step();
        EXPECT_EQ(localization->CurrentLocale(), Locale::HR) << "Croatian until the tables are ready";
        ASSERT_TRUE(driver->RunUntil([&] { return localization->IsInitialized(); }, 600));
        EXPECT_EQ(localization->CurrentLocale(), c.expected);
        // The default of -1 matches neither locale, so the check also proves that the key is
        // written when it was absent before.
        EXPECT_EQ(Engine::Prefs::GetInt("Locale", -1), static_cast<int>(c.expected));
        EXPECT_EQ(Orvalis::Database::Controller::ILocaleReader::EnglishNow(), c.expected == Locale::EN);
        localization->SetLocale(Locale::EN);
        // Repeats the current locale on purpose. The total below is three in both passes, although
        // in the EN pass the locale is already EN at both calls.
        localization->SetLocale(Locale::EN);
        driver->Step();
        EXPECT_EQ(initialized, 1);
        EXPECT_EQ(changes.size(), 3u);
        // Removes the controller at once, so that the next pass does not run beside the old one.
        Engine::DestroyImmediate(object);
    }
}

class TutorialBookkeepingTest : public ShellFixture {
protected:
    TutorialBookkeepingTest() {
        // Leaves out the user-data and loyalty parts, which the onboarding bookkeeping does not
        // need.
        StartApp(false);
        driver->Step();
    }
};

TEST_F(TutorialBookkeepingTest, CompletedIdsAreStoredInOrderAndRestored) {
    // The doubled separator makes an empty entry between the two ids. It must be dropped on
    // reading, as the stored string ends up as "A;B;C".
    Engine::Prefs::SetString("Onboarding", "A;;B");
    // Stored ids are read when the app starts, so the running scene and its registrations are
    // removed and the app is started again with the new value.
    Engine::DestroyImmediate(scene);
    Engine::Resources::Clear();
    StartApp(false);
    EXPECT_TRUE(windows->HasOnboarding("A"));
    EXPECT_TRUE(windows->HasOnboarding("B"));
    windows->AddOnboarding("C");
    // A repeated id and, on the next line, a blank one must leave the stored list as it is.
    windows->AddOnboarding("C");
    windows->AddOnboarding(" ");
    EXPECT_EQ(Engine::Prefs::GetString("Onboarding"), "A;B;C");
}

TEST_F(TutorialBookkeepingTest, CallbacksRunWhenASequenceCannotShowOrHasNoSteps) {
    int done = 0;
    // A sequence without steps counts as completed at once: its callback runs and its id is
    // recorded.
    windows->ShowOnboarding("Empty", {}, false, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(windows->HasOnboarding("Empty"));
    windows->ShowOnboarding("Empty", {Tutorial("X")}, false, [&] { ++done; });
    EXPECT_EQ(done, 2) << "completed already: the callback runs at once";

    // Adding 10 instead of 1 makes a wrong call easy to tell: if this callback ever ran, done
    // would be 12 instead of 2.
    windows->ShowOnboarding("First", {Tutorial("X")}, false, [&] { done += 10; });
    windows->ShowOnboarding("Second", {Tutorial("Y")}, false, nullptr);
    EXPECT_EQ(windows->ShowingOnboardingId(), "Second");
    // Completing the sequence on show must not complete the one it replaced, so "First" can still
    // be shown later.
    windows->AddOnboarding("Second");
    EXPECT_EQ(done, 2) << "the replaced sequence's callback was dropped";
    EXPECT_FALSE(windows->HasOnboarding("First"));
}

TEST_F(TutorialBookkeepingTest, HintsOffAndOnAgainForgetsCompletedIds) {
    windows->AddOnboarding("Welcome");
    // Switching hints off keeps the completed ids; it is switching them on again that clears them,
    // so that the hints start over.
    windows->EnableOnboarding(false);
    EXPECT_EQ(Engine::Prefs::GetInt("OnboardingEnabled", -1), 0);
    EXPECT_TRUE(windows->HasOnboarding("Welcome"));
    windows->ShowOnboarding("Welcome2", {Tutorial("X")}, false, nullptr);
    EXPECT_EQ(windows->ShowingOnboardingId(), "");
    // The third argument forces the sequence through although hints are off; the same call with
    // false just above showed nothing.
    windows->ShowOnboarding("Forced", {Tutorial("X")}, true, nullptr);
    EXPECT_EQ(windows->ShowingOnboardingId(), "Forced");
    windows->EnableOnboarding(true);
    EXPECT_FALSE(windows->HasOnboarding("Welcome"));
    // The key itself is removed, not just set to an empty string.
    EXPECT_FALSE(Engine::Prefs::HasKey("Onboarding"));
}

class ModuleTrailTest : public ShellFixture {
protected:
    ModuleTrailTest() {
        StartApp(false);
        driver->Step();
        app->OpenModule("TestModule");
        module = app->CurrentModule();
    }
    // Builds an opened view below the module's object, so it goes away with the module. It does
    // not enter viewTrail; the test fills that itself.
    Nimbrel::UI::Views::View* MakeView(const std::string& name) {
        auto* object = Engine::RectTransform::Create(name, module->Object())->Object();
        object->AddComponent<Engine::CanvasGroup>();
        auto* view = object->AddComponent<Nimbrel::UI::Views::View>();
        view->Open(false);
        return view;
    }
    Module* module = nullptr;
};

TEST_F(ModuleTrailTest, BackStepReturnsAlongTheTrailAndStaysOnASingleView) {
    auto* a = MakeView("A");
    auto* b = MakeView("B");
    // Puts the views in the state they have after moving from A to B: only the newest is open.
    a->Close(false);
    // The trail runs from oldest to newest, so the view on show is the last element and the back
    // step returns to the one before it.
    module->viewTrail = {a, b};
    module->OnExitButtonClickEventHandler(false);
    EXPECT_FALSE(b->IsOpen());
    EXPECT_TRUE(a->IsOpen());
    ASSERT_EQ(module->viewTrail.size(), 1u);
    // With only A left there is nothing to go back to, so an unforced exit changes nothing.
    module->OnExitButtonClickEventHandler(false);
    EXPECT_EQ(app->CurrentModule(), module) << "a single view stays";
    EXPECT_TRUE(a->IsOpen());
    module->OnExitButtonClickEventHandler(true);
    EXPECT_EQ(app->CurrentModule(), nullptr) << "a forced exit leaves the module";
}

}  // namespace
