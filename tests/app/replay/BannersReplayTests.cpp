// The banner carousels replayed headless against the demo backend, as resources/replays/banners.txt
// drives them: the promotions list's carousel advancing and dragged, a tap opening the banner
// window, back, and the offers list with its carousel; judged by the screen and by the analytics events
// the demo backend received (each one signed, or the backend would have refused it).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AppReplay.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/core/Paths.hpp"
#include "engine/net/WebRequest.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "modules/promotions/windows/PromotionBannerWindow.hpp"

namespace {

using Orvalis::UI::Controls::PromotionControl;

class BannersReplayTests : public Testing::AppReplay {
protected:
    // The events the demo backend took in, as it logged them: "name (module) = value".
    std::vector<std::string> Received(const std::string& event, const std::string& module) {
        std::vector<std::string> values;
        const std::string prefix = "analytics event: " + event + " (" + module + ") = ";
        for (const std::string& line : server.LogLines())
            if (line.rfind(prefix, 0) == 0) values.push_back(line.substr(prefix.size()));
        return values;
    }
    int Refused() {
        int count = 0;
        for (const std::string& line : server.LogLines()) count += line.find("analytics record refused") != std::string::npos;
        return count;
    }
    PromotionControl* Carousel() const {
        for (auto* c : player->FindObjectsOfType<PromotionControl>())
            if (c->Object()->ActiveInHierarchy() && c->IsInitialized()) return c;
        return nullptr;
    }
};

TEST_F(BannersReplayTests, CarouselsAdvanceDragOpenTheBannerWindowAndReportEachStep) {
    std::ifstream file(Engine::Paths::ResourcesPath() / "replays" / "banners.txt");
    std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(script.empty());
    Launch();

    std::istringstream lines(script);
    std::string chunk, line;
    int slidesBefore = 0;
    while (std::getline(lines, line)) {
        if (!line.starts_with("screenshot ")) {
            chunk += line + "\n";
            continue;
        }
        Replay(chunk);
        chunk.clear();
        const std::string name = line.substr(11);
        const Shot& shot = Screenshot(name);
        PromotionControl* carousel = Carousel();
        if (name == "promotions-banners") {
            ASSERT_NE(carousel, nullptr) << shot.tree;
            EXPECT_EQ(carousel->aeModuleName, "promotions_module");
            EXPECT_GE(carousel->Slides().size(), 6u) << "the module's banners and the demo's three";
        } else if (name == "promotions-advanced") {
            ASSERT_NE(carousel, nullptr);
            EXPECT_EQ(carousel->CurrentSlide(), 4) << "five seconds on the video banner, picked by its dot";
            slidesBefore = static_cast<int>(Received("banner_slide", "promotions_module").size());
        } else if (name == "promotions-dragged") {
            ASSERT_NE(carousel, nullptr);
            EXPECT_EQ(carousel->CurrentSlide(), 5) << "the drag took it on by one";
        } else if (name == "banner-window") {
            auto* window = player->FindObjectOfType<Orvalis::UI::Windows::PromotionBannerWindow>();
            ASSERT_NE(window, nullptr) << shot.tree;
            ASSERT_TRUE(window->IsOpen());
            ASSERT_TRUE(window->Promotion());
            EXPECT_TRUE(ShowsText(window->Promotion()->Name)) << shot.tree;
            EXPECT_TRUE(ShowsText("Web stranica")) << shot.tree;
            EXPECT_TRUE(ShowsText("Kupi")) << shot.tree;
        } else if (name == "banner-window-closed") {
            auto* window = player->FindObjectOfType<Orvalis::UI::Windows::PromotionBannerWindow>();
            EXPECT_TRUE(!window || !window->IsOpen());
        } else if (name == "offers-list") {
            bool placed = false;
            for (auto* c : player->FindObjectsOfType<PromotionControl>())
                placed = placed || c->aeModuleName == "offers_module";
            EXPECT_TRUE(placed) << "the offer list's carousel logs as the offers module\n" << shot.tree;
        } else if (name == "offers-advanced") {
            ASSERT_NE(carousel, nullptr) << shot.tree;
            EXPECT_EQ(carousel->aeModuleName, "offers_module");
        }
    }
    Replay(chunk);

    // Each event goes out in a request of its own, on the wire in real time while the frames run
    // on the virtual clock: let the last ones arrive before the backend stops.
    WaitFor([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 60);

    // What the demo backend received, every record signed with the demo key.
    server.Stop();
    EXPECT_EQ(Refused(), 0);
    EXPECT_EQ(Received("application_start", "").size(), 1u);
    auto promotionSlides = Received("banner_slide", "promotions_module");
    ASSERT_GE(promotionSlides.size(), 3u) << "the first banner, the timer's and the drag's";
    EXPECT_EQ(static_cast<int>(promotionSlides.size()), slidesBefore + 1) << "the drag's";
    EXPECT_EQ(Received("banner_open", "promotions_module").size(), 1u);
    std::string sendErrors;
    for (const Engine::LogLine& logged : log.Lines())
        if (logged.text.starts_with("--> Error")) sendErrors += logged.text + "\n";
    EXPECT_EQ(Received("offers_module_started", "offers_module").size(), 1u) << sendErrors;
    EXPECT_GE(Received("banner_slide", "offers_module").size(), 2u) << "the offers carousel's first banner and the next";
}

}  // namespace
