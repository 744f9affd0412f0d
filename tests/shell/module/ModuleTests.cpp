// The module frame: its trail of views and the back step, header controls, lookups of its
// views, its colours on the header and menu, and the reveal of its content.
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "tests/shell/module/ModuleFixture.hpp"

namespace {

using namespace ModuleTesting;

class ModuleTest : public ModuleFixture {};

TEST_F(ModuleTest, TheTrailStartsAtTheHomeView) {
    StartWithModule();
    Open();
    EXPECT_EQ(Trail(), std::vector<View*>{home});
    EXPECT_TRUE(home->IsOpen());
}

// Each case starts from [home] and runs its steps; Back is the module's back step.
struct TrailCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::function<void(ModuleFixture&)> steps;
    std::vector<int> trail;  // 0 home, 1 list, 2 map, 3 detail
    // When true, the trail is not compared. When false, the trail must not be empty, because its
    // last entry is taken as the open view.
    bool moduleClosed = false;
    bool onlyTopOpen = true;  // a view that is no tab stays open while tabs change
};

void Tab(ModuleFixture& f, int i) { f.module->tabGroup->ShowTab(i); }
void OpenDetail(ModuleFixture& f) { f.module->OpenView(f.detail); }
// False asks for an ordinary step back; true leaves the module from wherever the trail stands.
void Back(ModuleFixture& f) { f.module->OnExitButtonClickEventHandler(false); }

class TrailTest : public ModuleFixture, public ::testing::WithParamInterface<TrailCase> {
protected:
    // The order must match the numbers in TrailCase::trail. The array is built on each call
    // because Open fills the pointers only after the fixture exists.
    View* ViewNumber(int i) const {
        View* all[] = {home, list, map, detail};
        return all[i];
    }
};

TEST_P(TrailTest, FollowsTheTrailRules) {
    StartWithModule();
    Open();
    const TrailCase& c = GetParam();
    c.steps(*this);
    // Has to return before the trail is read, since that goes through the module that has just
    // closed.
    if (c.moduleClosed) {
        EXPECT_EQ(app->CurrentModule(), nullptr);
        return;
    }
    ASSERT_EQ(app->CurrentModule(), module);
    std::vector<View*> expected;
    for (int i : c.trail) expected.push_back(ViewNumber(i));
    EXPECT_EQ(Trail(), expected);
    EXPECT_TRUE(expected.back()->IsOpen());
    if (c.onlyTopOpen) {
        // Exactly one of the four views may be open, and it must be the last on the trail.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(ViewNumber(i)->IsOpen(), ViewNumber(i) == expected.back()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Module, TrailTest,
    ::testing::Values(
        TrailCase{"BackFromATabReturnsToTheTabBefore",
                  [](ModuleFixture& f) {
                      // The trail grows from [0] to [0, 1] and [0, 1, 2]; the back step drops the
                      // 2 and shows the list again.
                      Tab(f, 1);
                      Tab(f, 2);
                      Back(f);
                  },
                  {0, 1}},
        TrailCase{"BackFromAViewThatIsNoTabReopensTheViewBefore",
                  [](ModuleFixture& f) {
                      Tab(f, 1);
                      OpenDetail(f);
                      Back(f);
                  },
                  {0, 1}},
        TrailCase{"BackFromHomeLeavesTheModule", [](ModuleFixture& f) { Back(f); }, {}, true},
        TrailCase{"ForcedBackLeavesFromAnyView",
                  [](ModuleFixture& f) {
                      // From [0, 2] an ordinary step would stop at [0]; the forced one leaves at
                      // once.
                      Tab(f, 2);
                      f.module->OnExitButtonClickEventHandler(true);
                  },
                  {},
                  true},
        TrailCase{"ShowingTheHomeTabClearsTheTrail",
                  [](ModuleFixture& f) {
                      // [0, 1, 3] shrinks to [0]. The detail view is no tab, so changing tabs does
                      // not close it, and the check for a single open view is switched off.
                      Tab(f, 1);
                      OpenDetail(f);
                      Tab(f, 0);
                  },
                  {0},
                  false,
                  false},
        TrailCase{"ATabShownTwiceHasOneEntryMovedToTheEnd",
                  [](ModuleFixture& f) {
                      // [0, 2] becomes [0, 2, 1]; showing the map again moves its entry to the
                      // end, giving [0, 1, 2] and not [0, 2, 1, 2].
                      Tab(f, 2);
                      Tab(f, 1);
                      Tab(f, 2);
                  },
                  {0, 1, 2}},
        TrailCase{"OpeningAViewFromTheMiddleSwapsItWithTheTop",
                  [](ModuleFixture& f) {
                      // The trail is [0, 1, 2, 3] when the list is opened again. Its entry trades
                      // places with the top one, giving [0, 3, 2, 1]; moving it to the end as a
                      // tab does would give [0, 2, 3, 1].
                      Tab(f, 1);
                      Tab(f, 2);
                      OpenDetail(f);
                      f.module->OpenView(f.list);
                  },
                  {0, 3, 2, 1},
                  false,
                  false},
        TrailCase{"CloseViewTakesItOffTheTrail",
                  [](ModuleFixture& f) {
                      // [0, 1, 3] loses its last entry, which leaves the list open on top.
                      Tab(f, 1);
                      OpenDetail(f);
                      f.module->CloseView(f.detail);
                      f.module->RemoveFromTrail(f.map);  // not on the trail: nothing
                  },
                  {0, 1}}),
    [](const ::testing::TestParamInfo<TrailCase>& info) { return std::string(info.param.name); });

TEST_F(ModuleTest, ASingleViewOtherThanHomeStaysOnBack) {
    StartWithModule();
    Open();
    module->tabGroup->ShowTab(1);
    // Written by hand so that the list stands alone without home below it. The back step leaves
    // the module only from home, and here there is no earlier view to return to, so nothing
    // changes.
    module->viewTrail = {Engine::Ref<View>(list)};
    module->OnExitButtonClickEventHandler(false);
    EXPECT_EQ(app->CurrentModule(), module);
    EXPECT_EQ(Trail(), std::vector<View*>{list});
    EXPECT_TRUE(list->IsOpen());
}

TEST_F(ModuleTest, TheExitButtonStepsBack) {
    StartWithModule();
    Open();
    EXPECT_TRUE(module->exitToMainMenuButton->Object()->ActiveSelf());
    module->tabGroup->ShowTab(1);
    // The first press goes from [home, list] to [home], the second one leaves the module.
    module->exitToMainMenuButton->button->Press();
    EXPECT_EQ(Trail(), std::vector<View*>{home});
    module->exitToMainMenuButton->button->Press();
    EXPECT_EQ(app->CurrentModule(), nullptr);
}

TEST_F(ModuleTest, AModuleCanHideItsExitButton) {
    StartWithModule({.showExitButton = false});
    Open();
    EXPECT_FALSE(module->exitToMainMenuButton->Object()->ActiveSelf());
    EXPECT_FALSE(module->ShowExitToMainMenuButton());
}

TEST_F(ModuleTest, HeaderControlsOfOneViewShareOneEntryAndReturnUnderItsFirstParent) {
    StartWithModule();
    Open();
    ButtonControl* first = AddButton(list->Object(), "First");
    ButtonControl* second = AddButton(map->Object(), "Second");
    // The first view owns the entry, the second is the parent that the controls return to, and
    // true selects the left container.
    module->AddControlsToHeader(list, list, true, {first});
    // The same owner joins the existing entry, which keeps the parent from the first call. The map
    // given here is therefore not used for the return.
    module->AddControlsToHeader(list, map, false, {second});
    ASSERT_EQ(module->headerControls.size(), 1u);
    EXPECT_EQ(module->headerControls[0].ParentView.Get(), list);
    EXPECT_EQ(module->headerControls[0].Controls.size(), 2u);
    EXPECT_EQ(first->Object()->Parent(), module->leftHeaderContainer->Object());
    EXPECT_EQ(second->Object()->Parent(), module->rightHeaderContainer->Object());

    module->RemoveControlsFromHeader(list);
    EXPECT_TRUE(module->headerControls.empty());
    EXPECT_EQ(first->Object()->Parent(), list->Object());
    // This button was built under the map, yet it goes back under the list, the first parent of
    // the shared entry.
    EXPECT_EQ(second->Object()->Parent(), list->Object());
    module->RemoveControlsFromHeader(list);  // no entry: nothing
    EXPECT_EQ(first->Object()->Parent(), list->Object());
}

TEST_F(ModuleTest, MenuViewLookupsMatchTheExactTypeOnly) {
    StartWithModule();
    Open();
    EXPECT_EQ(module->GetMenuView<ListView>(), nullptr) << "the tab holds a subclass";
    EXPECT_EQ(module->GetMenuView<SpecialListView>(), list);
    EXPECT_EQ(module->GetMenuView<DetailView>(), nullptr);
    // Starts out non-null, so the check below proves that a failed lookup clears it.
    View* opened = home;
    EXPECT_FALSE(module->TryGotoMenuView<DetailView>(opened));
    EXPECT_EQ(opened, nullptr);
    // Success also shows the tab, which is why the map joins the trail.
    EXPECT_TRUE(module->TryGotoMenuView<MapView>(opened));
    EXPECT_EQ(opened, map);
    EXPECT_EQ(Trail(), (std::vector<View*>{home, map}));
    EXPECT_EQ(module->GetView<DetailView>(), detail) << "found although its object is inactive";
    EXPECT_FALSE(detail->Object()->ActiveSelf());
}

TEST_F(ModuleTest, ColoursGoToTheGradientsAndTheInitializerWhileTheContentStartsHidden) {
    StartWithModule();
    Open();
    EXPECT_EQ(module->headerGradientComponent->m_color1, MAIN);
    EXPECT_EQ(module->headerGradientComponent->m_color2, SECOND);
    EXPECT_EQ(module->menuGradientComponent->m_color1, MAIN);
    EXPECT_EQ(module->menuGradientComponent->m_color2, SECOND);
    EXPECT_EQ(module->initializerScreenImage->GetColor(), MAIN);
    EXPECT_FLOAT_EQ(module->initializerScreenCanvasGroup->Alpha(), 0.f);
    EXPECT_TRUE(module->loadingIndicator->Object()->ActiveSelf());
    // ModuleStartUpTests steps 9.5 s to get past a nine second wait, so a longer timeout here
    // calls for a look at those tests.
    EXPECT_EQ(module->TIMEOUT, 9.0f);
}

TEST_F(ModuleTest, MenuButtonsKeepTheirColoursAndShowTheirMarkWhileNotSelected) {
    StartWithModule();
    Open();
    auto* homeButton = dynamic_cast<ModuleMenuButton*>(TabButton(0));
    auto* listButton = dynamic_cast<ModuleMenuButton*>(TabButton(1));
    EXPECT_EQ(homeButton->image->GetColor(), Engine::Color::White()) << "menu buttons ignore the module colour";
    EXPECT_EQ(module->exitToMainMenuButton->image->GetColor(), MAIN);
    // Home is the selected tab at the start, so its mark is hidden and the list's is shown;
    // changing the tab swaps the two.
    EXPECT_FALSE(homeButton->toggleableObject->ActiveSelf());
    EXPECT_TRUE(listButton->toggleableObject->ActiveSelf());
    module->tabGroup->ShowTab(1);
    EXPECT_TRUE(homeButton->toggleableObject->ActiveSelf());
    EXPECT_FALSE(listButton->toggleableObject->ActiveSelf());
}

TEST_F(ModuleTest, BottomMenuShowsAndHides) {
    StartWithModule();
    Open();
    module->ToggleBottomMenu(false);
    EXPECT_FALSE(module->bottomMenuRootRect->Object()->ActiveSelf());
    module->ToggleBottomMenu(true);
    EXPECT_TRUE(module->bottomMenuRootRect->Object()->ActiveSelf());
}

TEST_F(ModuleTest, AnInitializationErrorRevealsTheContentLikeCompletion) {
    // With 100 s of delay the start-up component cannot report first, so the reveal can only come
    // from the error.
    StartWithModule({.startUpDelay = 100});
    Open();
    module->OnInitializationError("no data");
    // The indicator goes at once, while the content still needs time to fade in.
    EXPECT_FALSE(module->loadingIndicator->Object()->ActiveSelf());
    driver->RunFor(0.5);
    EXPECT_FLOAT_EQ(module->initializerScreenCanvasGroup->Alpha(), 1.f);
}

TEST_F(ModuleTest, TheRevealRunsOnRealTime) {
    StartWithModule({.startUpDelay = 100});
    Open();
    // Scaled time stands still from here on. A fade that used it would stay at alpha 0, while one
    // on real time is finished within the 0.3 s.
    player->SetTimeScale(0);
    module->OnInitializationComplete();
    driver->RunFor(0.3);
    EXPECT_FLOAT_EQ(module->initializerScreenCanvasGroup->Alpha(), 1.f);
}

}  // namespace
