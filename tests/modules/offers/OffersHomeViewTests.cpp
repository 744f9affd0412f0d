// The offers home view: which kind buttons the start-up record enables, the season's picture and
// title, what each button hands the list, the push-message entry and its delayed radius reset,
// and the module's gallery request.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/NoImage.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "modules/offers/controller/OffersController.hpp"
#include "modules/offers/controls/OfferListFiltersControl.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "modules/offers/screens/OffersScreens.hpp"
#include "modules/offers/views/OffersHomeView.hpp"
#include "modules/offers/views/OffersHomeView_ListOffers.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::ApplicationManagement::Locale;
using Orvalis::ApplicationManagement::LocalizationController;
using Orvalis::PermissionOnboarding::OnboardingManagerSingleton;
using Orvalis::PermissionOnboarding::Enums::SlideGalleryModuleType;
using Orvalis::PermissionOnboarding::Enums::SlideGalleryType;
using Orvalis::UI::Views::Offers::OffersController;
using Orvalis::UI::Views::Offers::OffersHomeView;
using Orvalis::UI::Views::Offers::OffersHomeView_ListOffers;
using Orvalis::User::OffersFavoritesManager;

constexpr const char* INIT_PATH = "/api/offers/initialization_optimized";

// Puts the settings into the record as raw JSON, so the argument has to be a complete object such
// as {"IsStore": true}. The two promotions are fixed, which is why the carousel tests expect 2.
std::string Record(const std::string& settings) {
    return R"({"SpecialPromotions": [{"Id": 1}, {"Id": 2}], "OffersDisplaySettings": )" + settings + "}";
}

class OffersHomeViewTests : public ShellFixture {
protected:
    // The app is not started here. Open does that, so a test can first set the delays it needs.
    OffersHomeViewTests() {
        Orvalis::Offers::RegisterOffersScreens();
        // The promotions in the record have an id and no picture, so the fallback picture has to
        // be registered.
        Orvalis::Database::Models::NoImage::Register();
        server.SetJson("GET", "/api/offers/get", R"({"Groups": []})");
        server.SetBytes("GET", "/season.png", PngBytes(), "image/png");
    }

    // Opens the module; with `waitForRecord` until its start-up record is in and shown.
    void Open(const std::string& settings, bool waitForRecord = true) {
        server.SetJson("GET", INIT_PATH, Record(settings));
        StartApp();
        favorites = MakeObject("Favorites")->AddComponent<OffersFavoritesManager>();
        favorites->Initialize();
        // With the radius on, the list behind the buttons would wait for a position that this
        // fixture does not provide.
        favorites->Offers_RadiusFilter = false;
        auto* localization = LocalizationController::Instance.Get();
        ASSERT_TRUE(driver->RunUntil([&] { return localization->IsInitialized(); }, 600));
        // Subscribed before the module opens, because the first opening already asks for a gallery
        // and would otherwise be missed.
        if (auto* onboarding = OnboardingManagerSingleton::Instance.Get())
            onboarding->OnboardingRequestEvent.Subscribe(
                [this](SlideGalleryType type, std::optional<SlideGalleryModuleType> module) {
                    // An empty module does not compare equal either, so requests that name no
                    // module are left out along with those of other modules.
                    if (module == SlideGalleryModuleType::OffersModule) galleries.push_back(type);
                });
        app->OpenModule("OffersModule");
        module = app->CurrentModule();
        home = module->GetMenuView<OffersHomeView>();
        list = module->GetMenuView<OffersHomeView_ListOffers>();
        // ASSERT needs a function that returns nothing, so the views are handed to the tests
        // through members and not as a result.
        ASSERT_TRUE(home && list);
        ASSERT_TRUE(driver->RunUntil([&] { return home->IsOpen(); }, 900));
        if (!waitForRecord) return;
        WaitForRecord();
    }
    // Short frames while the record travels, so that a slow machine does not reach the module's
    // own 9-second limit first.
    void WaitForRecord() {
        // The length in use is remembered and not assumed, so the helper can be called at any pace
        // and leaves it unchanged.
        const double frame = driver->FrameLength();
        driver->SetFrameLength(0.001);
        ASSERT_TRUE(driver->RunUntil([] { return OffersController::Instance->IsInitialized(); }, 6000));
        driver->SetFrameLength(frame);
        driver->Step(2);
    }
    // The order is fixed: top offers, shopping centres, stores, online stores, coupons, season.
    // The expected vectors below go by these positions.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (auto* button : {home->topOffersButton.Get(), home->shoppingCentersButton.Get(), home->storesButton.Get(),
                             home->onlineStoresButton.Get(), home->couponsButton.Get(), home->seasonButton.Get()})
            shown.push_back(button->Object()->ActiveSelf());
        return shown;
    }
    // Looks the text up in the language in use at the call, so an expected title has to be taken
    // before the language is switched.
    std::string Text(const std::string& entry) const {
        return LocalizationController::Instance->GetLocalizedString("OffersModule", entry);
    }

    OffersFavoritesManager* favorites = nullptr;
    Module* module = nullptr;
    OffersHomeView* home = nullptr;
    OffersHomeView_ListOffers* list = nullptr;
    std::vector<SlideGalleryType> galleries;
};

// A kind that the settings leave out counts as off, so {"IsCoupon": true} shows the fifth button
// alone.
TEST_F(OffersHomeViewTests, OnlyTheEnabledKindsShowAndEachOpeningAsksForTheModulesGallery) {
    Open(R"({"IsCoupon": true})");
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, true, false}));
    EXPECT_EQ(galleries, std::vector<SlideGalleryType>{SlideGalleryType::ModuleOnboarding});
    EXPECT_EQ(home->promotionControl->SpecialPromotions().size(), 2u);

    // The record changes while the view is closed: the next opening follows it.
    OffersController::Instance->Data->OffersDisplaySettings.IsStore = true;
    // The buttons are set when the view opens, so the changed record needs a closing and an
    // opening to show.
    home->Close(false);
    home->Open(false);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false, true, false}));
    EXPECT_EQ(galleries.size(), 2u);
}

// Covers the time between the opening and the answer, which the half-second delay makes long
// enough to look at.
TEST_F(OffersHomeViewTests, UntilTheRecordArrivesNoKindShowsAndTheCarouselIsEmpty) {
    server.SetDelay("GET", INIT_PATH, 0.5);
    Open(R"({"IsTopOffer": true, "IsSeason": true})", false);
    // Fatal, because with the record already in, the checks below would be about another state.
    ASSERT_EQ(OffersController::Instance->Data, nullptr);
    EXPECT_EQ(Shown(), std::vector<bool>(6, false));
    EXPECT_TRUE(home->promotionControl->SpecialPromotions().empty());
    home->OnTopOffersClicked();  // a press meanwhile still opens the list
    EXPECT_TRUE(list->IsOpen());
    // The press moved on to the list, so the home view is opened again to be on screen when the
    // record comes.
    home->Open(false);

    WaitForRecord();
    // There is no further opening between the arrival and this check: the open view updates itself
    // from the record.
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false, false, true}));
    EXPECT_EQ(home->promotionControl->SpecialPromotions().size(), 2u);
}

// The buttons share one list view, so each press has to set its own kind and also take back the
// one set before.
TEST_F(OffersHomeViewTests, EachButtonHandsTheListOneKindAndItsTitle) {
    // The app starts in Croatian, where the season has a name. The English name is two spaces,
    // which is used at the end of the test.
    Open(R"({"IsTopOffer": true, "IsShoppingCenter": true, "IsStore": true, "IsOnlineStore": true,
             "IsCoupon": true, "IsSeason": true, "SeasonNameHr": "Zimska sezona", "SeasonNameEn": "  "})");
    struct Case {
        void (OffersHomeView::*press)();
        std::string title;
        std::vector<bool> kinds;  // top, centre, store, online, coupon, season set (each true when set)
    };
    // The flags stand in the order of the struct, not in the order of the presses: stores come
    // second here but have the third flag. The titles are looked up now, in the starting language.
    const Case cases[] = {
        {&OffersHomeView::OnTopOffersClicked, Text("TopOffersHomeMenu"), {1, 0, 0, 0, 0, 0}},
        {&OffersHomeView::OnStoresClicked, Text("StoresHomeMenu"), {0, 0, 1, 0, 0, 0}},
        {&OffersHomeView::OnShoppingCentersClicked, Text("ShoppingCentersHomeMenu"), {0, 1, 0, 0, 0, 0}},
        {&OffersHomeView::OnOnlineStoresClicked, Text("OnlineStoresHomeMenu"), {0, 0, 0, 1, 0, 0}},
        {&OffersHomeView::OnCouponsClicked, Text("CouponsHomeMenu"), {0, 0, 0, 0, 1, 0}},
        {&OffersHomeView::OnSeasonClicked, "Zimska sezona", {0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        (home->*c.press)();
        EXPECT_EQ(list->Title, c.title);
        const std::optional<bool> kinds[] = {list->IsTopOffer, list->IsShoppingCenter, list->IsStore,
                                             list->IsOnlineStore, list->IsCoupon, list->IsSeason};
        // Unset is not the same as false. After top offers and then stores, IsTopOffer has to be
        // empty again, or the list would be opened with two kinds set.
        for (std::size_t i = 0; i < 6; ++i) {
            if (c.kinds[i]) EXPECT_EQ(kinds[i], std::optional<bool>(true)) << c.title << " kind " << i;
            else EXPECT_FALSE(kinds[i].has_value()) << c.title << " kind " << i << " has no value";
        }
        EXPECT_TRUE(list->IsOpen()) << c.title;
        EXPECT_FALSE(home->IsOpen()) << c.title;
        // Goes back to the home view so that the next press starts from there as well.
        home->Open(false);
    }

    // In English a blank English season name falls back to the table's "Season".
    LocalizationController::Instance->SetLocale(Locale::EN);
    // The title is looked up at the press, so the new language has to be ready first.
    ASSERT_TRUE(driver->RunUntil([] { return LocalizationController::Instance->IsInitialized(); }, 600));
    home->OnSeasonClicked();
    EXPECT_EQ(list->Title, LocalizationController::Instance->GetLocalizedString("OffersModule", "Season"));
}

// The picture is fetched separately and comes after the record. The button shows without it, and
// the view has to wait through the settings' event without piling up handlers.
TEST_F(OffersHomeViewTests, TheSeasonPictureIsWaitedForOnceAndShownWhenItArrives) {
    server.SetDelay("GET", "/season.png", 0.3);
    Open(R"({"IsSeason": true, "SeasonImagePath": "/season.png"})");
    // A reference into the controller's record, so the lines below see the picture in the same
    // object once it arrives.
    auto& settings = OffersController::Instance->Data->OffersDisplaySettings;
    EXPECT_TRUE(home->seasonButton->Object()->ActiveSelf());
    // Openings while the picture is on its way: one wait, not three.
    home->Close(false);
    home->Open(false);
    home->Close(false);
    home->Open(false);
    EXPECT_EQ(home->seasonImage->GetSprite(), nullptr);
    // Three openings have taken place by now. A handler added at each would count 3 and would set
    // the picture three times.
    EXPECT_EQ(settings.OnSeasonImageReady.Count(), 1u);
    ASSERT_TRUE(driver->RunUntil([&] { return settings.SeasonImage != nullptr; }, 900));
    // The wait is over after one arrival, so the handler has to be gone, or the next opening would
    // find an old one still waiting.
    EXPECT_TRUE(settings.OnSeasonImageReady.Empty()) << "the view stopped waiting";
    // The same sprite object is expected in both places: the view shows the record's picture and
    // does not make one of its own.
    EXPECT_EQ(home->seasonImage->GetSprite(), settings.SeasonImage);
    EXPECT_TRUE(home->seasonImage->Enabled());

    // A later opening shows the picture at once.
    home->Close(false);
    // No event will come any more, so this opening has to take the picture straight from the
    // settings.
    home->Open(false);
    EXPECT_EQ(home->seasonImage->GetSprite(), settings.SeasonImage);
}

TEST_F(OffersHomeViewTests, APushMessageOpensTheTopOffersAndSwitchesTheRadiusOffAQuarterSecondLater) {
    Open(R"({"IsTopOffer": true, "IsStore": true})");
    // Leaves the list with the store kind set, so the push entry has something to clear.
    home->OnStoresClicked();
    home->Open(false);
    // Switched on by hand, since the fixture turned it off and the delayed reset would have
    // nothing to do.
    favorites->Offers_RadiusFilter = true;
    home->OverrideOpenTopOffers();
    EXPECT_EQ(list->IsTopOffer, std::optional<bool>(true));
    EXPECT_FALSE(list->IsStore.has_value());
    EXPECT_EQ(list->Title, Text("TopOffersHomeMenu"));
    // A single frame of 0.2 seconds stays short of the 0.25. The next one of 0.1 brings the total
    // to 0.3 and passes it.
    driver->Step(1, 0.2);
    EXPECT_TRUE(favorites->Offers_RadiusFilter) << "not before a quarter of a second";
    driver->Step(1, 0.1);
    EXPECT_FALSE(favorites->Offers_RadiusFilter);
}

}  // namespace
