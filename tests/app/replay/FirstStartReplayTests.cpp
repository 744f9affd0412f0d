// A first start of the whole app, replayed headless against the demo backend: the initial
// gallery, the welcome tutorial, the unlocked menu and two modules opened and left, each step
// photographed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "AppReplay.hpp"
#include "data/models/NoImage.hpp"
#include "engine/image/Texture2D.hpp"
#include "shell/app/ApplicationController.hpp"
#include "engine/image/ImageCodec.hpp"
#include "engine/ui/UITreeDump.hpp"
#include "shell/mainmenu/MainMenu.hpp"

namespace {

using Orvalis::ApplicationManagement::MainMenu::MainMenu;

constexpr const char* GALLERY = "MainScene/OnboardingManager/OnboardingCanvas";
constexpr const char* GALLERY_NEXT = "MainScene/OnboardingManager/OnboardingCanvas/NextButton";
constexpr int GALLERY_SLIDES = 3;  // the demo backend's initial gallery
constexpr const char* EXIT_GLYPH = "\xE2\x86\x90";  // on a module's exit button

struct Picture {
    bool ok = false;
    std::string error;
    Engine::ImageCodec::Image image;
};

Picture ReadPng(const std::filesystem::path& file) {
    Picture picture;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Engine::ImageCodec::IsPng(bytes)) {
        picture.error = file.string() + " is not a PNG file";
        return picture;
    }
    picture.ok = Engine::ImageCodec::DecodePng(bytes, picture.image, picture.error);
    return picture;
}

// The share of pixels that differ between two pictures of the same size.
double ChangedShare(const Picture& a, const Picture& b) {
    size_t changed = 0;
    for (size_t i = 0; i < a.image.pixels.size(); ++i) changed += a.image.pixels[i] == b.image.pixels[i] ? 0 : 1;
    return static_cast<double>(changed) / static_cast<double>(a.image.pixels.size());
}

class FirstStartReplayTests : public Testing::AppReplay {
protected:
    bool Active(const std::string& path) const {
        const Engine::SceneObject* object = player->SceneRoot()->Find(path);
        return object && object->ActiveInHierarchy();
    }

    // Which dot of the gallery's indicator row is the selected one, or -1.
    int SelectedDot() const {
        const Engine::SceneObject* row = player->SceneRoot()->Find(std::string(GALLERY) + "/SlideIndicators");
        if (!row) return -1;
        std::vector<Engine::SceneObject*> dots = row->Children();
        for (int i = 0; i < static_cast<int>(dots.size()); ++i) {
            const Engine::SceneObject* selected = dots[i]->Find("Selected");
            if (selected && selected->ActiveInHierarchy()) return i;
        }
        return -1;
    }

    bool MenuInScene() const { return player->FindObjectOfType<MainMenu>() != nullptr; }

    // Every screenshot is a PNG of the screen's size; `changes` names the ones that must
    // differ visibly from the shot before them.
    void CheckScreenshots(const std::vector<std::string>& changes) {
        std::vector<Picture> pictures;
        for (const Shot& shot : shots) {
            pictures.push_back(ReadPng(shot.file));
            const Picture& picture = pictures.back();
            ASSERT_TRUE(picture.ok) << shot.name << ": " << picture.error;
            EXPECT_EQ(picture.image.width, WIDTH) << shot.name;
            EXPECT_EQ(picture.image.height, HEIGHT) << shot.name;
        }
        for (size_t i = 1; i < shots.size(); ++i) {
            bool mustChange = std::find(changes.begin(), changes.end(), shots[i].name) != changes.end();
            if (!mustChange) continue;
            // A few per cent of the screen at least: a new slide, a window, another scene.
            EXPECT_GT(ChangedShare(pictures[i - 1], pictures[i]), 0.02)
                << shots[i].name << " looks like " << shots[i - 1].name;
        }
    }
};

// A record whose picture is missing or failed shows the stored placeholder, so the app must
// have it from the start.
TEST_F(FirstStartReplayTests, TheMissingPicturePlaceholderIsThereFromTheStart) {
    Launch();
    auto placeholder = Orvalis::Database::Models::NoImage::Texture();
    ASSERT_TRUE(placeholder);
    EXPECT_GT(placeholder->Width(), 0);
}

TEST_F(FirstStartReplayTests, GalleryWelcomeTutorialAndTheUnlockedMenu) {
    Launch();
    Replay("wait 0.1");
    ASSERT_TRUE(frontEnd->FirstFrameMilliseconds());
    std::cout << "[replay] first frame drawn " << *frontEnd->FirstFrameMilliseconds() << " ms after launch\n";

    // The initial gallery arrives from the demo backend and fades in over the empty scene.
    ASSERT_TRUE(WaitFor([&] { return Active(GALLERY_NEXT); }, 10));
    Replay("wait 1");
    std::vector<std::string> changes;
    for (int slide = 0; slide < GALLERY_SLIDES; ++slide) {
        std::string name = "gallery-" + std::to_string(slide + 1);
        const Shot& shot = Screenshot(name);
        if (slide > 0) changes.push_back(name);
        EXPECT_EQ(SelectedDot(), slide) << shot.tree;
        EXPECT_TRUE(ShowsText("\xE2\x86\x92")) << "the next button's arrow\n" << shot.tree;
        Replay(std::string("tap ") + GALLERY_NEXT + "\nwait 1");
    }
    ASSERT_TRUE(MenuInScene()) << "the main scene has no main menu";

    // Then the notification gallery and the welcome tutorial's bubbles, one after another,
    // until the menu unlocks.
    auto bubbleNext = [&] { return PathOf("OnboardingWindow").empty() ? std::string() : PathOf("NextButton"); };
    int bubbles = 0;
    int moreSlides = 0;
    for (int step = 0; step < 20 && !MainMenu::IntroOnboardingComplete(); ++step) {
        ASSERT_TRUE(WaitFor([&] { return Active(GALLERY_NEXT) || !bubbleNext().empty() || MainMenu::IntroOnboardingComplete(); }, 10))
            << Engine::UITreeDump(player->SceneRoot());
        if (MainMenu::IntroOnboardingComplete()) break;
        Replay("wait 1");
        if (Active(GALLERY_NEXT)) {
            std::string name = "permission-" + std::to_string(++moreSlides);
            Screenshot(name);
            changes.push_back(name);
            Replay(std::string("tap ") + GALLERY_NEXT + "\nwait 0.5");
        } else {
            std::string name = "tutorial-" + std::to_string(++bubbles);
            const Shot& shot = Screenshot(name);
            changes.push_back(name);
            EXPECT_NE(shot.tree.find("MessageText"), std::string::npos) << shot.tree;
            Replay("tap " + bubbleNext() + "\nwait 0.5");
        }
    }
    EXPECT_GT(bubbles, 0) << "no welcome tutorial on a first start";
    ASSERT_TRUE(WaitFor([] { return MainMenu::IntroOnboardingComplete(); }, 10));
    Replay("wait 1");
    const Shot& menu = Screenshot("main-menu");
    changes.push_back("main-menu");
    for (const char* text : {"Orvalis", "HR", "EN"}) EXPECT_TRUE(ShowsText(text)) << text << "\n" << menu.tree;
    ASSERT_TRUE(menuUnlockedMs);
    std::cout << "[replay] menu unlocked " << *menuUnlockedMs << " ms after launch\n";

    // A module tile opens its module, and the module's introduction gallery comes over it.
    auto* app = Orvalis::ApplicationManagement::ApplicationController::Instance.Get();
    ASSERT_TRUE(app);
    MainMenu* mainMenu = player->FindObjectOfType<MainMenu>();
    ASSERT_TRUE(mainMenu);
    Replay("tap MainScene/MainMenu/Modules/PromotionsModule");
    EXPECT_EQ(app->CurrentModuleTag(), "promotions_module");
    ASSERT_TRUE(WaitFor([&] { return Active(GALLERY_NEXT); }, 10)) << Engine::UITreeDump(player->SceneRoot());
    Replay("wait 1");
    Screenshot("module-gallery");
    changes.push_back("module-gallery");
    Replay(std::string("tap ") + GALLERY_NEXT + "\nwait 3");
    // The promotions home view uses the position: the location gallery of the module follows.
    ASSERT_TRUE(Active(GALLERY_NEXT)) << Engine::UITreeDump(player->SceneRoot());
    Replay(std::string("tap ") + GALLERY_NEXT + "\nwait 3");
    // Then the home view's hint, which the back key would close first.
    const std::string hintNext = "MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton";
    ASSERT_TRUE(Active(hintNext)) << Engine::UITreeDump(player->SceneRoot());
    Replay("tap " + hintNext + "\nwait 1");
    const Shot& opened = Screenshot("module-open");
    changes.push_back("module-open");
    EXPECT_FALSE(Active(GALLERY));
    EXPECT_TRUE(ShowsText(EXIT_GLYPH)) << "the module's exit button\n" << opened.tree;
    EXPECT_FALSE(ShowsText("Orvalis")) << opened.tree;

    // The back key brings the menu back; the converter, which has no gallery, opens at once.
    Replay("key back\nwait 2");
    EXPECT_FALSE(app->CurrentModule());
    EXPECT_FALSE(mainMenu->IsModuleOpen());
    const Shot& back = Screenshot("module-left");
    changes.push_back("module-left");
    EXPECT_FALSE(ShowsText(EXIT_GLYPH)) << back.tree;
    EXPECT_TRUE(ShowsText("Orvalis")) << back.tree;
    Replay("tap MainScene/MainMenu/Modules/ConverterModule\nwait 2");
    EXPECT_EQ(app->CurrentModuleTag(), "converter_module");
    EXPECT_FALSE(Active(GALLERY));
    // Its own hint comes first, and the back key closes that before it leaves the module.
    EXPECT_TRUE(Active(hintNext)) << Engine::UITreeDump(player->SceneRoot());
    Replay("key back\nwait 1");
    EXPECT_EQ(app->CurrentModuleTag(), "converter_module");
    Replay("key back\nwait 2");
    EXPECT_FALSE(app->CurrentModule());

    CheckScreenshots(changes);
}

}  // namespace
