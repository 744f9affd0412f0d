/*
 * Checks a loyalty provider record from decoding through picture downloads to the copy made for a
 * digital card. The download tests set the server's replies, create a client, and count the
 * provider's ready events through Events while Pump or RunUntil moves the player on. Variation 0
 * stands for the card and other numbers for the app, both in the description downloads and in the
 * text-and-image interface. Placeholder results are recognized by comparing with
 * NoImage::Sprite().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/backend/BackendFixture.hpp"
#include "data/models/LoyaltyProvider.hpp"
#include "data/models/NoImage.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/json/JsonRecord.hpp"

using Orvalis::ImagePosition;
using Orvalis::Database::Models::LoyaltyGeneralType;
using Orvalis::Database::Models::LoyaltyProvider;
using Orvalis::Database::Models::LoyaltyProviderCategory;
using Orvalis::Database::Models::NoImage;

namespace {

class LoyaltyProviderTests : public Testing::BackendFixture {
protected:
    // GoogleTest builds a new fixture for each test, so the registration is repeated before every
    // test body and the placeholder is set up before a provider is used.
    LoyaltyProviderTests() { NoImage::Register(); }

    template <class T>
    bool Await(const Engine::Task<T>& task) {
        // Completion is polled while the player runs; the caller must not block on the task
        // instead, as frames would then stop. The task is held by reference just for the duration
        // of this call.
        return Pump([&] { return task.IsCompleted(); });
    }

    // Counts the three ready events of a provider.
    struct Events {
        // The -1 means that no description event has come yet, since 0 is a real variation.
        int card = 0, app = 0, description = 0, lastVariation = -1;
        // The handlers keep a pointer to this object. It must not be moved or copied in its place
        // after Watch, and it has to live as long as the provider may still raise events.
        void Watch(LoyaltyProvider& provider) {
            provider.OnCardLogoImageReady.Subscribe([this] { ++card; });
            provider.OnAppLogoImageReady.Subscribe([this] { ++app; });
            provider.OnDescriptionImageReady().Subscribe([this](int variation) {
                ++description;
                lastVariation = variation;
            });
        }
    };
};

}  // namespace

TEST_F(LoyaltyProviderTests, DecodesEveryFormWithItsDefaults) {
    auto decoded = Engine::JsonRecord::Decode<std::shared_ptr<LoyaltyProvider>>(R"({
        "id": 4, "name": "Klub", "Category": 15, "IsEnabled": false, "ClientId": 8,
        "CardDescriptionImagePosition": 0, "AppDescriptionImageCount": 12, "iOSAppDownloadUrl": "https://apps/x",
        "DigitalCardDescriptionImage1Path": "/d/0001.png", "AppDescriptionVideoPath": "/v.mp4"})");
    ASSERT_TRUE(decoded) << decoded.Error();
    const LoyaltyProvider& provider = *decoded.Value();
    // The numeric code 15 becomes the enum value, just as position 0 below becomes Top.
    EXPECT_EQ(provider.Category, LoyaltyProviderCategory::GasStations);
    EXPECT_FALSE(provider.IsEnabled);
    EXPECT_EQ(provider.CardDescriptionImagePosition, ImagePosition::Top);
    // This key is missing from the record, so the value is the default. A missing optional path
    // likewise stays without a value rather than becoming an empty string.
    EXPECT_EQ(provider.AppDescriptionImagePosition, ImagePosition::Bottom);
    EXPECT_EQ(provider.AppDescriptionImageCount, 12);
    EXPECT_EQ(provider.DigitalCardDescriptionImage1Path, std::optional<std::string>("/d/0001.png"));
    EXPECT_EQ(provider.AppDescriptionVideoPath, std::optional<std::string>("/v.mp4"));
    EXPECT_FALSE(provider.CardDescriptionVideoPath.has_value());
    // No app store on this platform: no link, whatever the record carries.
    EXPECT_FALSE(provider.GetAppDownloadLink().has_value());
    EXPECT_FALSE(provider.HasAppDownloadLink());
}

TEST_F(LoyaltyProviderTests, LogoOfOneFormTable) {
    server.SetText("GET", "/logos/missing.png", "Not Found", 404);
    ServePng("/logos/card.png");
    MakeClient();

    struct Case {
        const char* what;
        LoyaltyGeneralType type;
        bool cardPresent;
        const char* path;  // of both logos
        // Expected requests and events for this row alone. A present card logo costs no request
        // but still raises its event, and Undefined does neither.
        int requests, cardEvents, appEvents;
        bool cardIsPlaceholder, cardNull, appIsPlaceholder;
    } const cases[] = {
        {"card logo already there", LoyaltyGeneralType::PhysicalCard, true, "/logos/card.png", 0, 1, 0, false, false, false},
        {"undefined", LoyaltyGeneralType::Undefined, false, "/logos/card.png", 0, 0, 0, false, true, false},
        {"failed card logo stays null", LoyaltyGeneralType::DigitalCard, false, "/logos/missing.png", 1, 1, 0, false, true, false},
        {"failed app logo is the placeholder", LoyaltyGeneralType::App, false, "/logos/missing.png", 1, 0, 1, false, true, true},
    };
    for (const Case& c : cases) {
        auto provider = std::make_shared<LoyaltyProvider>();
        provider->LogoImagePath = provider->AppLogoImagePath = std::string(c.path);
        // Any non-null sprite would do here; it makes the card logo count as already loaded.
        if (c.cardPresent) provider->CardLogoImage = NoImage::Sprite();
        Events events;
        events.Watch(*provider);
        // The server's count runs on across the rows, so each row compares against its own
        // starting value.
        int before = server.RequestCount();
        provider->DownloadLogoImage(c.type);
        // The result is deliberately left unchecked: the undefined row raises no event and runs to
        // the limit of 300, after which its zero counts show that nothing happened.
        driver->RunUntil([&] { return events.card + events.app > 0; }, 300);
        EXPECT_EQ(server.RequestCount() - before, c.requests) << c.what;
        EXPECT_EQ(events.card, c.cardEvents) << c.what;
        EXPECT_EQ(events.app, c.appEvents) << c.what;
        EXPECT_EQ(provider->CardLogoImage == nullptr, c.cardNull) << c.what;
        // A failed app logo becomes the placeholder, whereas a failed card logo stays null in the
        // check above. Callers of DownloadLogoImage therefore have to handle a null card logo.
        EXPECT_EQ(provider->AppLogoImage == NoImage::Sprite(), c.appIsPlaceholder) << c.what;
    }
}

TEST_F(LoyaltyProviderTests, DownAsyncGivesBothLogosThePlaceholderOnFailure) {
    server.SetText("GET", "/logos/missing.png", "Not Found", 404);
    MakeClient();
    LoyaltyProvider provider;
    // Just the card's path is set, so one call covers both a failed download and a missing path.
    // Unlike DownloadLogoImage, DownAsync fills the card logo with the placeholder too, and it
    // raises each event once.
    provider.LogoImagePath = "/logos/missing.png";
    Events events;
    events.Watch(provider);
    ASSERT_TRUE(Await(provider.DownAsync()));
    EXPECT_EQ(provider.CardLogoImage, NoImage::Sprite());
    EXPECT_EQ(provider.AppLogoImage, NoImage::Sprite());  // no path at all
    EXPECT_EQ(events.card, 1);
    EXPECT_EQ(events.app, 1);
}

TEST_F(LoyaltyProviderTests, DescriptionPicturesPerVariation) {
    // The three pictures differ in size, so the rectangle of the loaded sprite reveals which path
    // was used: 5 x 5 for the plain app path, 7 x 7 for the first frame's.
    ServePng("/desc/card.png", 3, 3);
    ServePng("/desc/app.png", 5, 5);
    ServePng("/desc/app0001.png", 7, 7);
    MakeClient();
    LoyaltyProvider provider;
    provider.CardDescriptionImagePath = "/desc/card.png";
    provider.AppDescriptionImagePath = "/desc/app.png";
    provider.AppDescriptionImage1Path = "/desc/app0001.png";
    Events events;
    events.Watch(provider);

    // Any variation but 0 is the app's, and the event carries the one asked for.
    provider.DownloadDescriptionImage(5);
    ASSERT_TRUE(Pump([&] { return events.description == 1; }));
    EXPECT_EQ(events.lastVariation, 5);
    ASSERT_TRUE(provider.AppDescriptionImage);
    EXPECT_EQ(provider.AppDescriptionImage->GetRect(), Engine::Rect(0, 0, 5, 5));
    // The app's download must leave the card's picture untouched.
    EXPECT_EQ(provider.CardDescriptionImage, nullptr);

    // Asked again though present: a new download and a new event.
    provider.DownloadDescriptionImage(5);
    ASSERT_TRUE(Pump([&] { return events.description == 2; }));

    // The viewer's form reads the first frame's path.
    Orvalis::ITextAndImageEntity& entity = provider;
    entity.DownloadDescriptionImage1(1);
    ASSERT_TRUE(Pump([&] { return events.description == 3; }));
    // The 7 x 7 picture has replaced the 5 x 5 one in the same field, so both download forms share
    // one result per side and the later one wins.
    EXPECT_EQ(provider.AppDescriptionImage->GetRect(), Engine::Rect(0, 0, 7, 7));
    EXPECT_EQ(entity.GetImage(1), provider.AppDescriptionImage);

    // The card's description without a first frame: the placeholder.
    entity.DownloadDescriptionImage1(0);
    ASSERT_TRUE(Pump([&] { return events.description == 4; }));
    EXPECT_EQ(events.lastVariation, 0);
    // The card's plain path is set and served, yet it is not used as a fallback for the absent
    // first-frame path.
    EXPECT_EQ(provider.CardDescriptionImage, NoImage::Sprite());
}

TEST_F(LoyaltyProviderTests, TextAndImageFormsAndCodes) {
    LoyaltyProvider provider;
    provider.AppDescription = "app";
    provider.CardDescriptionImageCount = 3;
    provider.AppDescriptionImagePosition = ImagePosition::TopAndBottom;
    const Orvalis::ITextAndImageEntity& entity = provider;
    EXPECT_EQ(entity.GetText(0), "");  // null card description
    // Variations 2 and 9 both reach the app's fields; the interface does not reject numbers above
    // 1.
    EXPECT_EQ(entity.GetText(2), "app");
    EXPECT_EQ(entity.GetImageCount(0), 3);
    EXPECT_EQ(entity.GetImagePosition(9), ImagePosition::TopAndBottom);
    EXPECT_EQ(entity.GetImage1Path(0), "");

    struct Case {
        const char* code;
        bool has;
    } const codes[] = {{"", false}, {"   ", false}, {"\t\n", false}, {" 123 ", true}};
    // Codes made up of spaces, tabs or line breaks count as absent, while " 123 " counts as
    // present despite its outer spaces.
    for (const Case& c : codes) {
        provider.BarCode = provider.QRCode = c.code;
        EXPECT_EQ(provider.HasBarCode(), c.has) << "[" << c.code << "]";
        EXPECT_EQ(provider.HasQRCode(), c.has) << "[" << c.code << "]";
    }
}

TEST_F(LoyaltyProviderTests, FromDigitalCardCopiesTheDigitalCardOnly) {
    LoyaltyProvider source;
    source.Id = 3;
    source.Name = "Klub";
    source.Category = LoyaltyProviderCategory::Fashion;
    source.IsEnabled = false;
    source.ClientId = 44;
    source.IsCardSponsored = true;
    // The card, digital and app fields get different values on purpose, so copying from the wrong
    // group would show up in the checks below.
    source.LogoImagePath = "/card.png";
    source.CardDescriptionVideoPath = "/card.mp4";
    source.DigitalCardImagePath = "/digital.png";
    source.DigitalCardDescription = "digital";
    source.DigitalCardDescriptionImagePath = "/dd.png";
    source.DigitalCardDescriptionImage1Path = "/dd0001.png";
    source.DigitalCardDescriptionImageCount = 6;
    source.DigitalCardDescriptionImagePosition = ImagePosition::Top;
    source.DigitalCardWebsiteUrl = "https://digital";
    source.HasDigitalCard = true;
    source.AppLogoImagePath = "/app.png";
    source.CustomId = "c1";
    source.BarCode = "111";
    source.QRCode = "qr";
    source.Clicks = 9;
    source.IsUserDefined = true;
    source.CardLogoImage = NoImage::Sprite();

    auto card = LoyaltyProvider::FromDigitalCard(source);
    EXPECT_EQ(card->Id, 3);
    EXPECT_EQ(card->Name, "Klub");
    EXPECT_EQ(card->Category, LoyaltyProviderCategory::Fashion);
    EXPECT_FALSE(card->IsEnabled);
    // The digital fields move into the ordinary card fields: the logo path comes from
    // DigitalCardImagePath, not from the source's LogoImagePath.
    EXPECT_EQ(card->LogoImagePath, std::optional<std::string>("/digital.png"));
    EXPECT_EQ(card->CardDescription, std::optional<std::string>("digital"));
    EXPECT_EQ(card->CardDescriptionImagePath, std::optional<std::string>("/dd.png"));
    EXPECT_EQ(card->CardDescriptionImage1Path, std::optional<std::string>("/dd0001.png"));
    EXPECT_EQ(card->CardDescriptionImageCount, 6);
    EXPECT_EQ(card->CardDescriptionImagePosition, ImagePosition::Top);
    EXPECT_EQ(card->OfficialWebsiteUrl, std::optional<std::string>("https://digital"));
    // The source's HasDigitalCard turns into HasLoyaltyCard, and the copy's own HasDigitalCard
    // stays false, as checked further down.
    EXPECT_TRUE(card->HasLoyaltyCard);
    EXPECT_EQ(card->BarCode, "111");
    EXPECT_EQ(card->QRCode, "qr");
    EXPECT_EQ(card->Clicks, 9);
    EXPECT_TRUE(card->IsUserDefined);
    // Left at the defaults.
    EXPECT_EQ(card->ClientId, 0);
    EXPECT_FALSE(card->IsCardSponsored);
    EXPECT_EQ(card->CustomId, "");
    EXPECT_FALSE(card->CardDescriptionVideoPath.has_value());
    EXPECT_FALSE(card->AppLogoImagePath.has_value());
    EXPECT_FALSE(card->HasDigitalCard);
    // Paths are copied but the loaded sprite is not, so the new record has to download its own
    // logo from the digital path.
    EXPECT_EQ(card->CardLogoImage, nullptr);
}
