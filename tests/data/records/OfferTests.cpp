// Offers: decoding with their kinds and assortment, the two guarded picture downloads and the
// availability text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/backend/BackendFixture.hpp"
#include "data/models/Offer.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/json/JsonRecord.hpp"

namespace {

using Engine::DateTime;
using Orvalis::Database::Models::Offer;
using Orvalis::Database::Models::OfferCategory;

class OfferTests : public Testing::BackendFixture {
protected:
    static std::shared_ptr<Offer> Decode(const std::string& json) {
        auto decoded = Engine::JsonRecord::Decode<std::shared_ptr<Offer>>(json);
        EXPECT_TRUE(decoded) << decoded.Error();
        // Falls back to a default offer after a failed decode, which is already reported, so
        // callers never get a null pointer from here.
        return decoded ? std::move(decoded).Value() : std::make_shared<Offer>();
    }
    // Counts requests for one path only, which keeps the offer picture and the brand picture apart
    // where the server's total would mix them.
    int Gets(const std::string& path) const { return static_cast<int>(server.RequestsTo("GET", path).size()); }
};

TEST_F(OfferTests, DecodesByNameWithItsDefaultsAndTheCategoryGaps) {
    // Member names match in any case, "NAME" as well as "id", and the nested unknown object is
    // skipped as a whole.
    auto offer = Decode(R"({"id": 7, "NAME": "Zimska rasprodaja", "DescriptionHeader": "-30%",
        "SalePercentage": 30, "IsCoupon": true, "Category": 20, "RetailerId": 4, "ImagePosition": 1,
        "PromoEndDate": "2026-03-01T00:00:00", "Unknown": {"a": 1}})");
    EXPECT_EQ(offer->Id, 7);
    EXPECT_EQ(offer->Name, "Zimska rasprodaja");
    EXPECT_EQ(offer->DescriptionHeader, "-30%");
    EXPECT_EQ(offer->SalePercentage, 30);
    EXPECT_TRUE(offer->IsCoupon);
    EXPECT_EQ(offer->Category, OfferCategory::Fashion);
    EXPECT_EQ(offer->RetailerId, 4);
    EXPECT_EQ(offer->ImagePosition, Orvalis::ImagePosition::Bottom);
    EXPECT_EQ(offer->PromoEndDate, DateTime(2026, 3, 1));

    auto empty = Decode("{}");
    EXPECT_EQ(empty->Name, "");
    EXPECT_FALSE(empty->Description.has_value());
    EXPECT_FALSE(empty->SalePercentage.has_value());
    EXPECT_EQ(empty->Category, OfferCategory::GeneralGoods);
    EXPECT_EQ(empty->ImagePosition, Orvalis::ImagePosition::Top) << "offers put their picture on top";
    EXPECT_EQ(empty->PromoStartDate, DateTime::MinValue());
    EXPECT_EQ(empty->Retailer, nullptr);

    struct Case {
        int number;
        OfferCategory category;
    };
    // Replies carry the category as a number, and the numbers are not a plain run from zero, so
    // the sample reaches from 0 up to 99. Renumbering or reordering the sampled enumerators would
    // show here as a wrong category.
    for (Case c : {Case{0, OfferCategory::GeneralGoods}, Case{5, OfferCategory::Sport}, Case{12, OfferCategory::Health},
                   Case{30, OfferCategory::Optics}, Case{99, OfferCategory::Other}})
        EXPECT_EQ(Decode("{\"Category\": " + std::to_string(c.number) + "}")->Category, c.category) << c.number;
}

TEST_F(OfferTests, ABlankBrandPathRaisesAtOnceAndABlankPicturePathNothing) {
    MakeClient();
    auto offer = Decode(R"({"Id": 1, "BrandImagePath": "", "ImagePath": ""})");
    int brandEvents = 0, imageEvents = 0;
    offer->OnBrandImageReady.Subscribe([&] { ++brandEvents; });
    offer->OnImageReady.Subscribe([&](std::shared_ptr<Engine::Sprite>) { ++imageEvents; });

    // The blank brand path raises the event inside the call, with nothing downloaded, so a
    // listener has to subscribe beforehand to hear it.
    offer->DownloadBrandImage();
    EXPECT_EQ(brandEvents, 1) << "raised before the call returned";
    EXPECT_EQ(offer->BrandImage, nullptr);

    offer->DownloadImage();
    // The steps give a deferred event or request time to appear before the counts of zero are
    // read.
    driver->Step(5);
    EXPECT_EQ(imageEvents, 0);
    EXPECT_EQ(server.RequestCount(), 0);

    // The empty string above and the absent path here must behave alike, although only one of them
    // has a value.
    auto noPath = Decode(R"({"Id": 2})");
    noPath->OnImageReady.Subscribe([&](std::shared_ptr<Engine::Sprite>) { ++imageEvents; });
    noPath->DownloadImage();
    driver->Step(5);
    EXPECT_EQ(imageEvents, 0);
}

TEST_F(OfferTests, ASecondPictureRequestWhileOneRunsStartsNothingAndEverySubscriberHearsTheOne) {
    MakeClient();
    ServePng("/offers/7.png", 6, 4);
    // The delay keeps the first request running while the second call is made.
    server.SetDelay("GET", "/offers/7.png", 0.2);
    auto offer = Decode(R"({"Id": 7, "ImagePath": "/offers/7.png"})");
    std::vector<std::string> heard;
    offer->OnImageReady.Subscribe([&](std::shared_ptr<Engine::Sprite> s) { heard.push_back(s ? "a:picture" : "a:null"); });
    offer->OnImageReady.Subscribe([&](std::shared_ptr<Engine::Sprite> s) { heard.push_back(s ? "b:picture" : "b:null"); });

    offer->DownloadImage();
    offer->DownloadImage();
    // Pumping ends as soon as Image is set, and both listeners must have been heard by then, in
    // the order they subscribed. So the picture and its event arrive together, and a listener that
    // reads Image finds it there.
    ASSERT_TRUE(Pump([&] { return offer->Image != nullptr; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"a:picture", "b:picture"}));
    EXPECT_EQ(Gets("/offers/7.png"), 1);

    // A different guard from the one above: no download is running now, and it is the present
    // picture that stops the request.
    offer->DownloadImage();
    driver->Step(5);
    EXPECT_EQ(Gets("/offers/7.png"), 1) << "a present picture is not asked for again";
}

TEST_F(OfferTests, AFailedDownloadRaisesWithNullAndALaterCallTriesAgain) {
    MakeClient();
    server.SetText("GET", "/offers/broken.png", "gone", 404);
    server.SetText("GET", "/brands/broken.png", "gone", 404);
    auto offer = Decode(R"({"Id": 3, "ImagePath": "/offers/broken.png", "BrandImagePath": "/brands/broken.png"})");
    int nullPictures = 0, brandEvents = 0;
    // Counts only the raises that carry null, so the successful retry further down must leave this
    // number at one.
    offer->OnImageReady.Subscribe([&](std::shared_ptr<Engine::Sprite> s) { nullPictures += s ? 0 : 1; });
    offer->OnBrandImageReady.Subscribe([&] { ++brandEvents; });

    offer->DownloadImage();
    offer->DownloadBrandImage();
    // The two pictures download independently, so the test waits for both events without relying
    // on their order.
    ASSERT_TRUE(Pump([&] { return nullPictures == 1 && brandEvents == 1; }));
    EXPECT_EQ(offer->Image, nullptr) << "no placeholder for offers";
    EXPECT_EQ(offer->BrandImage, nullptr);

    // The same path now delivers a picture. The retry works because the failure left no picture in
    // Image and no download marked as running. A placeholder there would count as present and
    // block it.
    ServePng("/offers/broken.png");
    offer->DownloadImage();
    ASSERT_TRUE(Pump([&] { return offer->Image != nullptr; }));
    // One request from the failed attempt and one from the retry.
    EXPECT_EQ(Gets("/offers/broken.png"), 2);
    EXPECT_EQ(nullPictures, 1);
}

TEST_F(OfferTests, AvailabilityTextCountsDatesWithinElevenMonths) {
    const DateTime now(2026, 6, 15, 12);
    struct Case {
        const char* name;
        DateTime start, end;
        const char* expected;
    };
    // A date counts only when it is less than eleven months from now. From noon on 15.6.2026 the
    // limit back is noon on 15.7.2025, so a start at exactly that moment is left out, as is one on
    // 1.6.2025, while 1.6.2026 shows. An end in 2028 is too far ahead. When neither date counts
    // the text is empty, unlike the catalogue, which has a stock phrase for that.
    const Case cases[] = {
        {"both within the window", DateTime(2026, 6, 1), DateTime(2026, 7, 6), "1.6.2026. - 6.7.2026."},
        {"end only (start long ago)", DateTime(2025, 6, 1), DateTime(2026, 7, 6), "Do 6.7.2026."},
        {"start only (end far ahead)", DateTime(2026, 6, 1), DateTime(2028, 6, 1), "Od 1.6.2026."},
        {"neither", DateTime(2025, 6, 15), DateTime(2028, 6, 15), ""},
        {"start exactly eleven months back does not count", DateTime(2025, 7, 15, 12), DateTime(2028, 1, 1), ""},
    };
    for (const Case& c : cases) {
        Offer offer;
        offer.PromoStartDate = c.start;
        offer.PromoEndDate = c.end;
        EXPECT_EQ(offer.GetAvailabilityDateAsString(now), c.expected) << c.name;
    }

    Offer current;
    // The overload without an argument reads the clock itself, so the dates are set relative to
    // it. The exact text changes from day to day, so only the separator that joins two dates is
    // looked for.
    current.PromoStartDate = DateTime::Now().AddDays(-14);
    current.PromoEndDate = DateTime::Now().AddDays(21);
    EXPECT_NE(current.GetAvailabilityDateAsString().find(" - "), std::string::npos) << "both dates show";
    Offer longRunning;
    // Twelve months back and 24 ahead both lie outside the eleven, so the result is empty on
    // whatever day the test runs.
    longRunning.PromoStartDate = DateTime::Now().AddMonths(-12);
    longRunning.PromoEndDate = DateTime::Now().AddMonths(24);
    EXPECT_EQ(longRunning.GetAvailabilityDateAsString(), "");
}

}  // namespace
