// One module as the user meets it, driven through the player: it opens behind its initializer
// screen, the content fades in over 0.25 s when the start-up data arrives, a tab tap and a
// detail view with its own header button go onto the trail, and the back key walks the trail
// back and finally leaves the module.
#include <gtest/gtest.h>

#include "engine/ui/input/InputInjector.hpp"
#include "tests/shell/module/ModuleFixture.hpp"

namespace {

using namespace ModuleTesting;

class ModuleEndToEndTest : public ModuleFixture {};

TEST_F(ModuleEndToEndTest, OpenTabDetailBackBackAndLeave) {
    StartWithModule({.startUpDelay = 1});
    Engine::InputInjector input(*driver);
    int closed = 0;
    app->OnModuleClosed.Subscribe(app, [&] { ++closed; });

    Open();
    auto* group = module->initializerScreenCanvasGroup.Get();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.f) << "hidden until the start-up data is there";
    EXPECT_EQ(Trail(), std::vector<View*>{home});

    // The start-up data arrives after a second; the content then fades in on real time.
    driver->RunFor(0.95);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.f);
    EXPECT_TRUE(module->loadingIndicator->Object()->ActiveSelf());
    ASSERT_TRUE(driver->RunUntil([&] { return !module->loadingIndicator->Object()->ActiveSelf(); }, 10));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.f);
    // 0.25 s at 60 frames a second: fifteen frames, the last of them at alpha 1.
    int frames = 0, partial = 0;
    for (float previous = 0; group->Alpha() < 1.f && frames < 30; ++frames) {
        driver->Step();
        EXPECT_GE(group->Alpha(), previous);
        previous = group->Alpha();
        if (previous > 0.f && previous < 1.f) ++partial;
    }
    EXPECT_FLOAT_EQ(group->Alpha(), 1.f);
    EXPECT_NEAR(partial, 14, 1);

    // A tap on the map tab: the home view fades out while the map fades in.
    input.Tap(TabButton(2)->Object());
    EXPECT_EQ(module->tabGroup->CurrentTab, 2);
    EXPECT_EQ(Trail(), (std::vector<View*>{home, map}));
    EXPECT_EQ(home->GetFadeState(), View::FadeState::FadingOut);
    EXPECT_EQ(map->GetFadeState(), View::FadeState::FadingIn);
    driver->RunFor(0.3);
    EXPECT_EQ(home->GetFadeState(), View::FadeState::FadedOut);
    EXPECT_EQ(map->GetFadeState(), View::FadeState::FadedIn);

    // A detail view with its own button in the header.
    module->OpenView(detail);
    EXPECT_EQ(Trail(), (std::vector<View*>{home, map, detail}));
    EXPECT_EQ(detail->shareButton->Object()->Parent(), module->rightHeaderContainer->Object());
    driver->RunFor(0.3);

    // Back: the detail view closes and gives its header button back; the map stays.
    input.PressKey(Engine::Key::Escape);
    EXPECT_EQ(Trail(), (std::vector<View*>{home, map}));
    EXPECT_EQ(detail->shareButton->Object()->Parent(), detail->Object());
    EXPECT_TRUE(module->headerControls.empty());
    driver->RunFor(0.3);
    EXPECT_FALSE(detail->IsOpen());
    EXPECT_TRUE(map->IsOpen());

    // Back: to the home tab.
    input.PressKey(Engine::Key::Escape);
    EXPECT_EQ(Trail(), std::vector<View*>{home});
    EXPECT_EQ(module->tabGroup->CurrentTab, 0);
    driver->RunFor(0.3);
    EXPECT_TRUE(home->IsOpen());
    EXPECT_FALSE(map->IsOpen());

    // Back from home: the module closes.
    Engine::Ref<Engine::SceneObject> moduleObject(module->Object());
    input.PressKey(Engine::Key::Escape);
    EXPECT_EQ(app->CurrentModule(), nullptr);
    EXPECT_EQ(closed, 1);
    driver->Step();
    EXPECT_FALSE(moduleObject);
}

}  // namespace
