// Special promotions: decoding, the banner and description downloads with their fallbacks and
// events, the validity text and what the text-and-image viewer reads of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/backend/BackendFixture.hpp"
#include "data/models/NoImage.hpp"
#include "data/models/PromoValidityText.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/json/JsonRecord.hpp"

namespace {

using Engine::DateTime;
using Orvalis::ImagePosition;
using Orvalis::ITextAndImageEntity;
using Orvalis::Database::Models::NoImage;
using Orvalis::Database::Models::PromoValidityText;
using Orvalis::Database::Models::SpecialPromotion;

// Tests that download call MakeClient first and register their answers with ServePng or SetText,
// then Decode a promotion and run Download or the interface's own download call. Tests that just
// decode, format or read fields skip the client.
class SpecialPromotionTests : public Testing::BackendFixture {
protected:
    SpecialPromotionTests() { NoImage::Register(); }

    // A failed decode is reported with the decoder's error, yet a default promotion still comes
    // back, so callers can dereference the result without a check.
    std::shared_ptr<SpecialPromotion> Decode(const std::string& json) {
        auto decoded = Engine::JsonRecord::Decode<SpecialPromotion>(json);
        EXPECT_TRUE(decoded) << decoded.Error();
        return std::make_shared<SpecialPromotion>(decoded ? std::move(decoded).Value() : SpecialPromotion{});
    }
    // Runs DownAsync to its end; the events in the order they came.
    std::vector<std::string> Download(SpecialPromotion& promotion) {
        // The handlers below write into this local vector by reference, so the task has to finish
        // before the function returns.
        std::vector<std::string> events;
        promotion.OnBannerImageReady.Subscribe([&] { events.push_back("banner"); });
        promotion.OnPromoImageReady.Subscribe([&](int arg) { events.push_back("promo " + std::to_string(arg)); });
        Engine::Task<void> task = promotion.DownAsync();
        EXPECT_TRUE(Pump([&] { return task.IsCompleted(); }));
        return events;
    }
    int Gets(const std::string& path) const { return static_cast<int>(server.RequestsTo("GET", path).size()); }
};

TEST_F(SpecialPromotionTests, DecodesByNameIgnoringCaseAndKeepsDefaults) {
    // The keys id and CLIENTID differ in case from the fields they fill, and the array under
    // Unknown matches no field and has to be passed over without failing the decode.
    auto promotion = Decode(R"({"id": 5, "CLIENTID": 9, "name": "Ljeto", "Description": "Opis",
        "PromoStartDate": "2024-06-01T00:00:00", "BannerVideoLength": 12.5, "PromoImagePosition": 3,
        "WebPageUrl": "https://example.invalid/a", "Unknown": [1, 2]})");
    EXPECT_EQ(promotion->Id, 5);
    EXPECT_EQ(promotion->ClientId, 9);
    EXPECT_EQ(promotion->Name, "Ljeto");
    EXPECT_EQ(promotion->Description, "Opis");
    EXPECT_EQ(promotion->PromoStartDate, DateTime(2024, 6, 1));
    EXPECT_EQ(promotion->BannerVideoLength, 12.5);
    EXPECT_EQ(promotion->PromoImagePosition, ImagePosition::TopAndBottom);
    EXPECT_EQ(promotion->WebPageUrl, "https://example.invalid/a");

    // Nothing is set here, so the defaults are read: Title is an empty string, while BuyPageUrl
    // and BannerVideoLength have no value at all, which keeps absent apart from empty or zero.
    auto empty = Decode("{}");
    EXPECT_EQ(empty->Title, "");
    EXPECT_TRUE(empty->ShowDate);
    EXPECT_TRUE(empty->ShowBannerImage);
    EXPECT_FALSE(empty->DisplayWebPageUrl);
    EXPECT_FALSE(empty->BuyPageUrl.has_value());
    EXPECT_FALSE(empty->BannerVideoLength.has_value());
    EXPECT_EQ(empty->PromoImagePosition, ImagePosition::Bottom);
    EXPECT_EQ(empty->PromoEndDate, DateTime::MinValue());
    EXPECT_EQ(empty->ImagesCount, 0);
}

TEST_F(SpecialPromotionTests, AnimatedBannerDownloadsItsFirstFrameAndKeepsThatPath) {
    MakeClient();
    ServePng("/banners/frame0001.png", 6, 3);
    ServePng("/banners/still.png");
    ServePng("/promo/description.png");
    auto promotion = Decode(R"({"Id": 1, "ImagesCount": 3, "BannerImagePath": "/banners/still.png",
        "Image1Path": "/banners/frame0001.png", "PromoImage1Path": "/promo/description.png"})");

    // ImagesCount is 3, so Image1Path replaces BannerImagePath before the request goes out. The
    // still picture is served too, so its zero requests below come from that choice and not from a
    // missing file. The banner event comes before the promo event.
    EXPECT_EQ(Download(*promotion), (std::vector<std::string>{"banner", "promo 0"}));
    EXPECT_EQ(promotion->BannerImagePath, "/banners/frame0001.png");
    EXPECT_EQ(Gets("/banners/frame0001.png"), 1);
    EXPECT_EQ(Gets("/banners/still.png"), 0);
    ASSERT_TRUE(promotion->BannerImage);
    EXPECT_NE(promotion->BannerImage, NoImage::Sprite());
    EXPECT_EQ(promotion->BannerImage->GetTexture()->Width(), 6);
    ASSERT_TRUE(promotion->PromoImage);
    EXPECT_NE(promotion->PromoImage, NoImage::Sprite());
}

TEST_F(SpecialPromotionTests, SingleFrameBannerKeepsItsPath) {
    MakeClient();
    ServePng("/banners/still.png");
    // Image1Path is filled in here as well, so it is the count that decides: with ImagesCount 1
    // the banner path is left alone and the frame is not requested.
    auto promotion = Decode(R"({"Id": 2, "ImagesCount": 1, "BannerImagePath": "/banners/still.png",
        "Image1Path": "/banners/frame0001.png"})");
    Download(*promotion);
    EXPECT_EQ(promotion->BannerImagePath, "/banners/still.png");
    EXPECT_EQ(Gets("/banners/still.png"), 1);
    EXPECT_EQ(Gets("/banners/frame0001.png"), 0);
}

TEST_F(SpecialPromotionTests, MissingOrFailedPicturesBecomeThePlaceholderAndStillRaise) {
    MakeClient();
    // Two different failures are covered at once: a banner that arrives but cannot be decoded, and
    // a description picture without a path. Both events still come, so a listener waiting for a
    // picture is not left waiting.
    server.SetText("GET", "/banners/broken.png", "not a picture");
    auto promotion = Decode(R"({"Id": 3, "BannerImagePath": "/banners/broken.png"})");  // no PromoImage1Path
    EXPECT_EQ(Download(*promotion), (std::vector<std::string>{"banner", "promo 0"}));
    // Checked first, because with a null placeholder the two comparisons below would also pass for
    // pictures that were never set.
    ASSERT_TRUE(NoImage::Sprite());
    EXPECT_EQ(promotion->BannerImage, NoImage::Sprite());
    EXPECT_EQ(promotion->PromoImage, NoImage::Sprite());
}

TEST_F(SpecialPromotionTests, DescriptionImageDownloadsAgainOnEveryCall) {
    MakeClient();
    ServePng("/promo/description.png");
    auto promotion = Decode(R"({"Id": 4, "PromoImage1Path": "/promo/description.png", "PromoImagesCount": 1})");
    ITextAndImageEntity& entity = *promotion;
    std::vector<int> ready;
    entity.OnDescriptionImageReady().Subscribe([&](int variation) { ready.push_back(variation); });

    entity.DownloadDescriptionImage1(1);
    // The second request starts after the first has been answered, so the two GETs counted below
    // cannot be one shared download.
    ASSERT_TRUE(Pump([&] { return ready.size() == 1; }));
    ASSERT_TRUE(entity.GetImage(1));
    entity.DownloadDescriptionImage1(0);
    ASSERT_TRUE(Pump([&] { return ready.size() == 2; }));
    // Whatever variation asked, the event carries 0: a viewer of variation 1 ignores it.
    EXPECT_EQ(ready, (std::vector<int>{0, 0}));
    EXPECT_EQ(Gets("/promo/description.png"), 2);
    // The handler was added through the interface, and it is counted on the promotion's own event:
    // OnDescriptionImageReady hands out OnPromoImageReady itself, not a copy.
    EXPECT_EQ(promotion->OnPromoImageReady.Count(), 1u);
}

TEST_F(SpecialPromotionTests, ViewerReadsTheDescriptionPicture) {
    // The banner fields get other values than the description fields, so a getter that read the
    // wrong pair would return /b/0001.png or 2 instead of /p/0001.png or 4.
    auto promotion = Decode(R"({"PromoImage1Path": "/p/0001.png", "PromoImagesCount": 4, "PromoImagePosition": 0,
        "Image1Path": "/b/0001.png", "ImagesCount": 2})");
    const ITextAndImageEntity& entity = *promotion;
    EXPECT_EQ(entity.GetImage1Path(0), "/p/0001.png");
    EXPECT_EQ(entity.GetImageCount(3), 4);
    EXPECT_EQ(entity.GetImagePosition(0), ImagePosition::Top);
    EXPECT_EQ(entity.GetImage(0), nullptr);
}

TEST_F(SpecialPromotionTests, TextPutsTheValidityAboveTheDescriptionWhenShowDate) {
    // GetText takes no clock, so the dates are built around the present. Seven days either way
    // keeps both ends inside the window, whatever day the test runs, and the text shows both
    // dates.
    DateTime now = DateTime::Now();
    SpecialPromotion promotion;
    promotion.Description = "Sve za plažu";
    promotion.PromoStartDate = now.AddDays(-7);
    promotion.PromoEndDate = now.AddDays(7);
    auto date = [](DateTime d) {
        return std::to_string(d.Day()) + "." + std::to_string(d.Month()) + "." + std::to_string(d.Year()) + ".";
    };
    EXPECT_EQ(promotion.GetText(0), date(now.AddDays(-7)) + " - " + date(now.AddDays(7)) + "\n\nSve za plažu");
    promotion.ShowDate = false;
    EXPECT_EQ(promotion.GetText(0), "Sve za plažu");
}

TEST(PromoValidityTextTests, WindowRuleTable) {
    const DateTime now(2024, 5, 15, 12, 0, 0);
    struct Case {
        DateTime start, end;
        const char* expected;
    };
    // Ten months around now give the limits 15.7.2023 12:00 and 15.3.2025 12:00. A start after the
    // first and an end before the second are printed, one of them alone gets Od or Do, and when
    // neither remains the caller's text is returned.
    const Case cases[] = {
        {DateTime(2024, 5, 1), DateTime(2024, 5, 31), "1.5.2024. - 31.5.2024."},
        {DateTime(2023, 1, 1), DateTime(2024, 6, 9), "Do 9.6.2024."},     // start more than 10 months back
        {DateTime(2024, 5, 1), DateTime(2030, 1, 1), "Od 1.5.2024."},     // end more than 10 months ahead
        {DateTime(2023, 1, 1), DateTime(2030, 1, 1), "Do isteka zaliha!"},
        // Both comparisons are strict: exactly 10 months back or ahead does not count.
        {DateTime(2023, 7, 15, 12, 0, 0), DateTime(2025, 3, 15, 12, 0, 0), "Do isteka zaliha!"},
        {DateTime(2023, 7, 15, 12, 0, 1), DateTime(2025, 3, 15, 11, 59, 59), "15.7.2023. - 15.3.2025."},
        // A missing start never counts.
        {DateTime::MinValue(), DateTime(2024, 12, 24), "Do 24.12.2024."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PromoValidityText::Format(c.start, c.end, 10, "Do isteka zaliha!", now), c.expected)
            << c.start.ToString() << " .. " << c.end.ToString();
    // The offers' variant: an 11-month window and an empty text.
    EXPECT_EQ(PromoValidityText::Format(DateTime(2023, 6, 20), DateTime(2030, 1, 1), 11, "", now), "Od 20.6.2023.");
    // An 11-month window reaches back to 15.6.2023 12:00, which is why 20.6.2023 above still
    // counts as a start, though ten months would have dropped it. Here both dates are outside and
    // the caller's text comes back unchanged.
    EXPECT_EQ(PromoValidityText::Format(DateTime(2023, 1, 1), DateTime(2030, 1, 1), 11, "", now), "");
}

}  // namespace
