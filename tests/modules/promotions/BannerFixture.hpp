#pragma once
// The app's main scene with the banner screens registered, and a carousel built as module
// screens build it under the main canvas, with promotions made in the test.
#include <memory>
#include <string>
#include <vector>

#include "data/models/SpecialPromotion.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISpace.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "modules/promotions/controls/PromotionControlDragHandler.hpp"
#include "modules/promotions/controls/PromotionControlSlide.hpp"
#include "modules/promotions/screens/BannerScreens.hpp"
#include "shell/app/ShellFixture.hpp"

namespace Testing {

class BannerFixture : public ShellTesting::ShellFixture {
protected:
    using SpecialPromotion = Orvalis::Database::Models::SpecialPromotion;
    using PromotionControl = Orvalis::UI::Controls::PromotionControl;

    void StartBanners() {
        Engine::UISpace::SetScreenSize({1080, 1920});
        showPrivacyPolicy = false;
        Orvalis::Promotions::RegisterBannerScreens();
        StartApp(false);
        driver->Step(2);
    }

    // A carousel `width` wide (its slides as wide), 400 high, at the middle of the screen.
    PromotionControl* MakeCarousel(float width = 300, const std::string& module = "promotions_module") {
        Engine::SceneObject* canvas = app->moduleInstanceParent->Object();
        carousel = Orvalis::Promotions::BuildPromotionControl(
            canvas, "Carousel", module, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {width, 456}, {0, 0}});
        driver->Step(1);
        return carousel;
    }

    static std::shared_ptr<Engine::Sprite> Picture() {
        auto texture = std::make_shared<Engine::Texture2D>(4, 2);
        texture->Apply();
        return Engine::Sprite::Create(texture);
    }
    // A promotion whose banner is already downloaded.
    static std::shared_ptr<SpecialPromotion> Promotion(int id, const std::string& name,
                                                       std::optional<double> videoLength = std::nullopt) {
        auto p = std::make_shared<SpecialPromotion>();
        p->Id = id;
        p->ClientId = 100 + id;
        p->Name = name;
        p->BannerImagePath = "/banners/" + std::to_string(id) + ".png";
        p->BannerImage = Picture();
        p->BannerVideoLength = videoLength;
        return p;
    }

    // "banner_slide" and "banner_open" values, in order.
    std::vector<std::string> Logged(const std::string& event) const {
        std::vector<std::string> values;
        for (const auto& e : loggedEvents)
            if (e.eventName == event) values.push_back(e.value);
        return values;
    }
    Orvalis::UI::Controls::PromotionControlDragHandler* Handler() const { return carousel->dragHandler.Get(); }
    float StripX() const { return Engine::RectTransform::Of(Handler()->Object())->LocalPosition().x; }

    PromotionControl* carousel = nullptr;
};

}  // namespace Testing
