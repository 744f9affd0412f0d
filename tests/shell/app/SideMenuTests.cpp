// The side menu panel in a module of the app's main scene: its selection and analytics, the
// slide, the blocker and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/input/InputInjector.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "shell/sidemenu/SideMenuController.hpp"
#include "shell/sidemenu/SideMenuScreen.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::ApplicationManagement::SideMenuController;
using Orvalis::UI::Controls::BuildSideMenu;
using Orvalis::UI::Controls::SideMenu;
using Orvalis::UI::Controls::SideMenuOptions;

// The ids have gaps (3, 4, 6 and 7 are missing), which lets a test ask for values that no category
// has. The first text is the one analytics uses: "Hrana & Piće" is sent as hrana_and_piće, in
// lower case, with the ampersand spelled out and spaces as underscores.
SideMenuOptions FiveCategories(std::string prefix = "") {
    return {.categories = {{1, "Hrana & Piće", "Hrana i piće"},
                           {2, "Kozmetika", "Kozmetika"},
                           {5, "Sport", "Sport"},
                           {8, "Djeca", "Djeca"},
                           {9, "Kućni ljubimci", "Ljubimci"}},
            .parameterPrefix = std::move(prefix)};
}

class SideMenuTest : public ShellFixture {
protected:
    SideMenuTest() {
        // Registers MenuModule and MenuModuleloyalty. They share a tag and differ only in the
        // event prefix, so a difference in their events comes from the prefix.
        for (const char* prefix : {"", "loyalty"}) {
            std::string name = std::string("MenuModule") + prefix;
            // The builder runs when the module is opened, long after this loop has ended, so it
            // needs its own copy of the prefix.
            std::string p = prefix;
            RegisterModuleScreen({.name = name,
                                  .tag = "menu_module",
                                  .tabs = {{"HomeButton", [p](Engine::SceneObject* views) {
                                                auto* view = AddModuleView(views, "Home");
                                                BuildSideMenu(view->Object(), FiveCategories(p));
                                                return view;
                                            }}},
                                  .revealAtStart = true});
        }
        StartApp();
        driver->Step();
        controller = SideMenuController::Instance.Get();
    }

    // Gives null when no module opened or it holds no menu, which is why callers assert on the
    // result. The steps give the module time to bring up its Home view.
    SideMenu* OpenModuleWithMenu(const std::string& name = "MenuModule") {
        app->OpenModule(name);
        driver->Step(3);
        Module* module = app->CurrentModule();
        return module ? module->Object()->GetComponentInChildren<SideMenu>(true) : nullptr;
    }

    // Renders each matching record as "module event value". Searching for part of the name also
    // catches the prefixed form and leaves out unrelated events, such as those from opening a
    // module.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const auto& record : loggedEvents)
            if (record.eventName.find("category_filter") != std::string::npos)
                events.push_back(record.moduleName + " " + record.eventName + " " + record.value);
        return events;
    }

    void PressBack() {
        Engine::InputInjector input(*driver);
        input.PressKey(Engine::Key::Escape);
    }

    float X(SideMenu* menu) { return Engine::RectTransform::Of(menu->Object())->AnchoredPosition().x; }

    SideMenuController* controller = nullptr;
};

TEST_F(SideMenuTest, SelectionAndItsAnalytics) {
    SideMenu* menu = OpenModuleWithMenu();
    ASSERT_NE(menu, nullptr);
    int changes = 0;
    menu->OnValueChanged.Subscribe([&] { ++changes; });
    auto& toggles = menu->toggleControls;
    ASSERT_EQ(toggles.size(), 5u);

    toggles[0]->SetIsOn(true);
    toggles[1]->SetIsOn(true);
    // Each switch sent its own event, and the latest one lists the whole selection in category
    // order.
    EXPECT_EQ(Events().back(), "menu_module category_filter hrana_and_piće, kozmetika");
    EXPECT_EQ(menu->GetValues(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(menu->selectAllControl->IsOn());

    // Once the fifth toggle is on, the event value becomes "all" instead of five names, and
    // select-all switches itself on.
    for (int i = 2; i < 5; ++i) toggles[i]->SetIsOn(true);
    EXPECT_EQ(Events().back(), "menu_module category_filter all");
    EXPECT_TRUE(menu->selectAllControl->IsOn());

    // Off one by one: the last switched off sends nothing but still tells the view.
    for (int i = 0; i < 5; ++i) toggles[i]->SetIsOn(false);
    // Five events from switching on and four from switching off make nine; the fifth switch off
    // leaves an empty selection and sends none.
    EXPECT_EQ(Events().size(), 9u);
    // The last event sent is the one from the fourth switch off, when only the fifth category
    // remained.
    EXPECT_EQ(Events().back(), "menu_module category_filter kućni_ljubimci");
    // The view is told about all ten switches, including the one without an event.
    EXPECT_EQ(changes, 10);

    // Select-all: every category on and one event.
    menu->selectAllControl->SetIsOn(true);
    EXPECT_EQ(menu->GetValues(), (std::vector<int>{1, 2, 5, 8, 9}));
    // Switching on five toggles together must count as a single change: one event more than the
    // nine before.
    EXPECT_EQ(Events().size(), 10u);
    EXPECT_EQ(Events().back(), "menu_module category_filter all");

    // Values set by the view: no event, select-all follows.
    menu->SetValues({3, 4});
    // No category has the id 3 or 4, so the call leaves all toggles off instead of failing.
    EXPECT_TRUE(menu->GetValues().empty());
    EXPECT_FALSE(menu->selectAllControl->IsOn());
    // The ids are given out of order; select-all depends on the set being complete, not on its
    // order.
    menu->SetValues({9, 1, 2, 5, 8});
    EXPECT_TRUE(menu->selectAllControl->IsOn());
    EXPECT_EQ(Events().size(), 10u);
    // Ten single switches plus one for select-all. Neither SetValues call notified the view, so a
    // view can set values without hearing its own change back.
    EXPECT_EQ(changes, 11);
}

TEST_F(SideMenuTest, PrefixedEventName) {
    SideMenu* menu = OpenModuleWithMenu("MenuModuleloyalty");
    ASSERT_NE(menu, nullptr);
    // Index 3 is the fourth category, Djeca with id 8; the index is a position in the list, not an
    // id.
    menu->toggleControls[3]->SetIsOn(true);
    EXPECT_EQ(Events(), std::vector<std::string>{"menu_module loyalty_category_filter djeca"});
}

TEST_F(SideMenuTest, PanelOutsideAModuleSendsNoAnalytics) {
    // Placed directly under the main scene, so the panel has no module above it to name in an
    // event.
    Engine::SceneObject* holder = Nimbrel::UI::Screens::ScreenKit::Node(scene, "Holder")->Object();
    SideMenu* menu = BuildSideMenu(holder, FiveCategories());
    int changes = 0;
    menu->OnValueChanged.Subscribe([&] { ++changes; });
    menu->selectAllControl->SetIsOn(true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Events().empty());
}

TEST_F(SideMenuTest, SlidesInWithSmoothstepAndOutBehindTheBlocker) {
    SideMenu* menu = OpenModuleWithMenu();
    ASSERT_NE(menu, nullptr);
    const float closed = menu->ClosedX();
    // The closed position lies 830 units left of the open one, which is at 0.
    EXPECT_FLOAT_EQ(closed, -830);
    EXPECT_FLOAT_EQ(X(menu), closed);
    EXPECT_FALSE(controller->BlockerShown());

    menu->OpenMenu();
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(SideMenu::Instance.Get(), menu);
    EXPECT_EQ(controller->RegisteredSideMenu(), menu);
    EXPECT_TRUE(controller->BlockerShown());
    driver->Step(1, 0.2);  // half way: the smoothstep's middle
    // A slide takes 0.4 seconds, so after 0.2 the fraction is 0.5. Smoothstep gives 0.5 there as
    // well, which puts the panel at -415.
    EXPECT_NEAR(X(menu), closed / 2, 1);
    driver->Step(1, 0.2);
    EXPECT_FLOAT_EQ(X(menu), 0);

    // Slides run in scaled time: at half speed the same frames get half as far.
    Engine::Time::SetTimeScale(0.5f);
    menu->CloseMenu();
    // The blocker and the instance are released as soon as the close begins, not when the slide
    // ends.
    EXPECT_FALSE(controller->BlockerShown());
    EXPECT_EQ(SideMenu::Instance.Get(), nullptr);
    driver->Step(1, 0.2);  // a quarter of the way in time: 3k^2 - 2k^3 of the distance
    // At half speed 0.2 seconds count as 0.1 of 0.4, so k is 0.25. Then 3 * 0.0625 - 2 * 0.015625
    // = 0.15625, and the panel is at about -130.
    EXPECT_NEAR(X(menu), closed * 0.15625f, 1);
    // Three more frames add 0.3 scaled seconds, which completes the 0.4 of the slide.
    driver->Step(3, 0.2);
    EXPECT_FLOAT_EQ(X(menu), closed);
    // The time scale is global, so the test puts back the normal speed it changed.
    Engine::Time::SetTimeScale(1);
}

TEST_F(SideMenuTest, BlockerTapAndBackKeyClose) {
    SideMenu* menu = OpenModuleWithMenu();
    ASSERT_NE(menu, nullptr);
    menu->OpenMenu();
    // Lets the slide finish, so that the panel is in its final place and the tap lands beside it.
    driver->Step(30);
    Engine::InputInjector input(*driver);
    input.Tap(Engine::Vector2{1000, 960});  // right of the panel: on the blocker
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(controller->BlockerShown());

    menu->OpenMenu();
    // Pressed without a frame in between: a panel counts as open from the call to OpenMenu, even
    // before it has moved.
    PressBack();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(controller->BlockerShown());
    EXPECT_NE(app->CurrentModule(), nullptr);
    PressBack();  // on to the module's back step
    EXPECT_EQ(app->CurrentModule(), nullptr);
}

TEST_F(SideMenuTest, ResetJumpsOutAndOnlyItsOwnPanelLeaves) {
    SideMenu* menu = OpenModuleWithMenu();
    ASSERT_NE(menu, nullptr);
    menu->OpenMenu();
    driver->Step(30);
    menu->ResetSideMenu();
    // Checked without a step, because a reset places the panel outside at once instead of sliding
    // it.
    EXPECT_FLOAT_EQ(X(menu), menu->ClosedX());
    EXPECT_FALSE(controller->BlockerShown());
    EXPECT_EQ(SideMenu::Instance.Get(), nullptr);

    // A second, closed panel reset or closed by its view leaves the open one's blocker.
    SideMenu* other = BuildSideMenu(menu->Object()->Parent(), FiveCategories());
    menu->OpenMenu();
    // The other panel is not the registered one, so neither its reset nor its close may touch the
    // shared blocker or the registration.
    other->ResetSideMenu();
    other->CloseMenu();
    EXPECT_TRUE(controller->BlockerShown());
    EXPECT_EQ(controller->RegisteredSideMenu(), menu);
    // Shows that the registration is still intact in practice: the key finds the first panel and
    // closes it.
    PressBack();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(controller->BlockerShown());
}

TEST_F(SideMenuTest, ModuleClosedWithThePanelOpenTakesTheBlockerAlong) {
    SideMenu* menu = OpenModuleWithMenu();
    ASSERT_NE(menu, nullptr);
    menu->OpenMenu();
    driver->Step(5);
    app->CloseModule();
    // Gives the module's objects time to be destroyed, since the panel is never closed explicitly
    // here and its registration must end with it.
    driver->Step(2);
    EXPECT_FALSE(controller->BlockerShown());
    EXPECT_EQ(controller->RegisteredSideMenu(), nullptr);
    EXPECT_EQ(SideMenu::Instance.Get(), nullptr);
    // The next module starts with no blocker over it.
    SideMenu* next = OpenModuleWithMenu();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(controller->BlockerShown());
}

}  // namespace
