/*
 * Checks how retailers and their store types decode, derive colours and grey pictures, and fetch a
 * logo and a map pin. Pictures come from the fixture's test server, and frames are pumped until a
 * download's task completes or its event has been counted. The server's request count shows
 * whether a call went out or was answered locally. A retailer falls back to the shared
 * placeholder, while a store type bound to a retailer falls back to that retailer's pictures in
 * DownAsync. A backend client has to be made before a download is started, and one test leaves it
 * out to cover that case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/backend/BackendFixture.hpp"
#include "data/models/NoImage.hpp"
#include "data/models/Retailer.hpp"
#include "data/models/RetailerStoreType.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/json/JsonRecord.hpp"

using Orvalis::Database::Models::NoImage;
using Orvalis::Database::Models::Retailer;
using Orvalis::Database::Models::RetailerStoreType;
using Orvalis::Database::Models::RetailerType;

namespace {

class RetailerTests : public Testing::BackendFixture {
protected:
    // The placeholder is registered before each test body, because many checks compare pictures
    // with it by identity.
    RetailerTests() { NoImage::Register(); }

    // The frame limit turns a download that never ends into a failed check instead of a hang. The
    // task is taken by reference, so a temporary passed in lives until the surrounding statement
    // ends.
    template <class T>
    bool Await(const Engine::Task<T>& task, int maxFrames = 600) {
        return Pump([&] { return task.IsCompleted(); }, maxFrames);
    }

    // A retailer as the backend sends it, decoded and initialised.
    static std::shared_ptr<Retailer> MakeRetailer(const std::string& json) {
        auto decoded = Engine::JsonRecord::Decode<std::shared_ptr<Retailer>>(json);
        EXPECT_TRUE(decoded) << decoded.Error();
        // A failed decode still yields a default retailer, so the test reports the failure and
        // goes on without a null pointer.
        auto retailer = decoded ? decoded.Value() : std::make_shared<Retailer>();
        retailer->Init();
        return retailer;
    }

    // The delay keeps a request open long enough for a test to call again, or to drop the record,
    // before the answer arrives.
    void ServeSlowPng(const std::string& path, double seconds) {
        auto bytes = PngBytes();
        Testing::ServerReply reply;
        reply.body.assign(bytes.begin(), bytes.end());
        reply.contentType = "image/png";
        reply.delaySeconds = seconds;
        server.Set("GET", path, reply);
    }
};

}  // namespace

TEST_F(RetailerTests, DecodesByTheJsonRules) {
    // Keys match whatever their letter case, and unknown ones are skipped. Null and absent differ
    // by field: ClientId becomes unset, while the absent pin path is an empty string.
    auto retailer = MakeRetailer(R"({
        "id": 12, "NAME": "Konzum", "ClientId": null, "logoImagePath": "/logos/k.png",
        "Type": 1, "EnableExtendedDetailsWindow": true,
        "LastStoresDataParseDateTime": "2024-03-01T08:30:00", "Unknown": [1, 2]
    })");
    EXPECT_EQ(retailer->Id, 12);
    EXPECT_EQ(retailer->Name, "Konzum");
    EXPECT_FALSE(retailer->ClientId.has_value());
    EXPECT_EQ(retailer->LogoImagePath, "/logos/k.png");
    EXPECT_EQ(retailer->MapPinImagePath, "");
    EXPECT_EQ(retailer->Type, RetailerType::Mall);
    EXPECT_TRUE(retailer->EnableExtendedDetailsWindow);
    ASSERT_TRUE(retailer->LastStoresDataParseDateTime.has_value());
    EXPECT_EQ(*retailer->LastStoresDataParseDateTime, Engine::DateTime(2024, 3, 1, 8, 30, 0));
    EXPECT_EQ(retailer->BackgroundColor, Engine::Color::White());

    // The type is accepted by name as well as by number, as with the 1 above.
    EXPECT_EQ(MakeRetailer(R"({"Type": "OnCallPharmacies", "ClientId": 4})")->Type, RetailerType::OnCallPharmacies);
    EXPECT_EQ(MakeRetailer(R"({"ClientId": 4})")->ClientId, std::optional<int>(4));
    // The searchable name is in lower case, without accents and without the comma, so a plainly
    // typed search can match it.
    EXPECT_EQ(MakeRetailer(R"({"Name": "Tisak, Žitnjak"})")->SearchableName(), "tisak zitnjak");
}

TEST_F(RetailerTests, BackgroundColourTable) {
    struct Case {
        const char* hex;
        Engine::Color expected;
    };
    // Three or four digits are the short form, each digit doubled: in 0F08 the last 8 becomes 88,
    // which is 136 of 255. FF00 is thus red and green full, blue and alpha zero, and not an
    // incomplete six-digit colour. Other lengths, a leading # and letters beyond F give white.
    const Case cases[] = {
        {"FF0000", {1, 0, 0, 1}},
        {"FF000080", {1, 0, 0, 128.f / 255.f}},
        {"F00", {1, 0, 0, 1}},
        {"0F08", {0, 1, 0, 136.f / 255.f}},
        {"#FF0000", Engine::Color::White()},
        {"red", Engine::Color::White()},
        {"", Engine::Color::White()},
        {"FF00", {1, 1, 0, 0}},
        {"GG0000", Engine::Color::White()},
        {"FF00000", Engine::Color::White()},
    };
    for (const auto& c : cases) {
        Retailer retailer;
        retailer.BackgroundColorHex = c.hex;
        retailer.Init();
        EXPECT_NEAR(retailer.BackgroundColor.r, c.expected.r, 1e-6) << c.hex;
        EXPECT_NEAR(retailer.BackgroundColor.g, c.expected.g, 1e-6) << c.hex;
        EXPECT_NEAR(retailer.BackgroundColor.b, c.expected.b, 1e-6) << c.hex;
        EXPECT_NEAR(retailer.BackgroundColor.a, c.expected.a, 1e-6) << c.hex;
    }
}

TEST_F(RetailerTests, GreyCopyKeepsAlphaAndWeighsChannels) {
    // Mipmaps are switched on so that the copy can be checked for having them too.
    Engine::Texture2D source(3, 2, Engine::TextureFormat::RGBA32, true);
    source.SetPixel32(0, 0, Engine::Color32(0, 0, 255, 255));      // opaque blue
    source.SetPixel32(1, 0, Engine::Color32(255, 255, 255, 0));    // fully transparent
    source.SetPixel32(2, 0, Engine::Color32(255, 0, 0, 128));      // red, half transparent
    source.SetPixel32(0, 1, Engine::Color32(0, 255, 0, 255));      // green
    source.Apply();

    auto grey = Retailer::ConvertToGrayscaleWithAlpha(source);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->Width(), 3);
    EXPECT_EQ(grey->Height(), 2);
    EXPECT_EQ(grey->Format(), source.Format());
    EXPECT_EQ(grey->MipmapCount(), source.MipmapCount());
    EXPECT_GT(grey->MipmapCount(), 1);

    // One step of an 8-bit channel. Blue weighs 0.114, which is 29.07 of 255 and is stored as a
    // whole number, so an exact comparison would fail.
    const float step = 1.f / 255.f;
    Engine::Color blue = grey->GetPixel(0, 0);
    EXPECT_NEAR(blue.r, 0.114f, step);
    // The three channels have to be exactly equal, since one grey value goes into each. The
    // tolerance applies to the weight alone.
    EXPECT_EQ(blue.r, blue.g);
    EXPECT_EQ(blue.g, blue.b);
    EXPECT_EQ(blue.a, 1.f);
    // Transparency is copied and not weighed in. A white pixel with alpha 0 must stay invisible in
    // the grey copy.
    EXPECT_EQ(grey->GetPixel32(1, 0).a, 0);
    EXPECT_NEAR(grey->GetPixel(2, 0).r, 0.299f, step);
    EXPECT_EQ(grey->GetPixel32(2, 0).a, 128);
    EXPECT_NEAR(grey->GetPixel(0, 1).g, 0.587f, step);
    // The source is left as it was.
    EXPECT_EQ(source.GetPixel32(0, 0), Engine::Color32(0, 0, 255, 255));
}

TEST_F(RetailerTests, DownAsyncWithoutLogoPathTakesPlaceholderAndRaisesReady) {
    MakeClient();
    auto retailer = MakeRetailer(R"({"Id": 1})");
    int ready = 0;
    retailer->OnLogoImageReady.Subscribe([&] { ++ready; });
    auto task = retailer->DownAsync();
    ASSERT_TRUE(Await(task));
    EXPECT_EQ(ready, 1);
    ASSERT_TRUE(NoImage::Sprite());
    EXPECT_EQ(retailer->LogoImage, NoImage::Sprite());
    // The two pictures treat an absent path differently: the logo takes the placeholder, the pins
    // stay null.
    EXPECT_EQ(retailer->MapPinImage, nullptr);  // no pin path: both pins stay empty
    EXPECT_EQ(retailer->MapPinImageDisabled, nullptr);
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(RetailerTests, DownAsyncFetchesLogoThenPinWithGreyCopy) {
    // The sizes differ, so a logo and a pin that changed places would be noticed.
    ServePng("/logos/k.png", 8, 4);
    ServePng("/pins/k.png", 2, 2);
    MakeClient();
    auto retailer = MakeRetailer(R"({"Id": 1, "LogoImagePath": "/logos/k.png", "MapPinImagePath": "/pins/k.png"})");
    int ready = 0;
    retailer->OnLogoImageReady.Subscribe([&] { ++ready; });
    auto task = retailer->DownAsync();
    ASSERT_TRUE(Await(task));
    EXPECT_EQ(ready, 1);
    ASSERT_TRUE(retailer->LogoImage);
    EXPECT_EQ(retailer->LogoImage->GetRect(), Engine::Rect(0, 0, 8, 4));
    ASSERT_TRUE(retailer->MapPinImage);
    ASSERT_TRUE(retailer->MapPinImageDisabled);
    // The disabled pin has to be a texture of its own. Greying the pin in place would lose the
    // coloured one.
    EXPECT_NE(retailer->MapPinImage, retailer->MapPinImageDisabled);
    Engine::Color32 grey = retailer->MapPinImageDisabled->GetPixel32(0, 0);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    // Logo first, then the pin.
    auto requests = server.Requests();
    // The order holds because the pin is requested after the logo within the same task.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/logos/k.png");
    EXPECT_EQ(requests[1].path, "/pins/k.png");
}

TEST_F(RetailerTests, DownAsyncPinFallbacks) {
    server.SetText("GET", "/pins/missing.png", "Not Found", 404);
    MakeClient();
    // A path of blanks is not the same as no path: it ends with the placeholder for both pins,
    // just like a 404, whereas an absent path leaves them null. The placeholder is used as it is,
    // without a grey copy.
    for (const char* json : {R"({"MapPinImagePath": "/pins/missing.png"})", R"({"MapPinImagePath": "   "})"}) {
        auto retailer = MakeRetailer(json);
        auto task = retailer->DownAsync();
        ASSERT_TRUE(Await(task)) << json;
        ASSERT_TRUE(NoImage::Texture());
        EXPECT_EQ(retailer->MapPinImage, NoImage::Texture()) << json;
        EXPECT_EQ(retailer->MapPinImageDisabled, NoImage::Texture()) << json;
    }
}

TEST_F(RetailerTests, DownloadLogoImageIsGuarded) {
    ServeSlowPng("/logos/slow.png", 0.1);
    MakeClient();
    auto retailer = MakeRetailer(R"({"LogoImagePath": "/logos/slow.png"})");
    int ready = 0;
    retailer->OnLogoImageReady.Subscribe([&] { ++ready; });
    retailer->DownloadLogoImage();
    // The second call comes while the first request is still open. It has to be dropped, leaving
    // one request and one event.
    retailer->DownloadLogoImage();
    ASSERT_TRUE(Pump([&] { return ready > 0; }, 2000));
    // The extra frames give a second event time to show up. Without them the count could be
    // checked too early.
    driver->Step(10);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(server.RequestCount(), 1);
    ASSERT_TRUE(retailer->LogoImage);
    EXPECT_NE(retailer->LogoImage, NoImage::Sprite());

    // This is the other half of the guard: after the download, the logo already present is what
    // stops the call.
    retailer->DownloadLogoImage();  // already there: nothing happens
    driver->Step(10);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(server.RequestCount(), 1);
}

TEST_F(RetailerTests, DownloadLogoImageWithoutPathGivesPlaceholderAtOnce) {
    MakeClient();
    Retailer retailer;
    int ready = 0;
    retailer.OnLogoImageReady.Subscribe([&] { ++ready; });
    retailer.DownloadLogoImage();
    // No frame has been pumped, so the event was raised inside the call. A listener must be
    // subscribed beforehand to hear it.
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(retailer.LogoImage, NoImage::Sprite());
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(RetailerTests, DownloadMapPinImageTable) {
    ServePng("/pins/ok.png");
    server.SetText("GET", "/pins/bad.png", "Not Found", 404);
    MakeClient();
    struct Case {
        const char* path;
        bool result;
        bool placeholder;
    };
    // The result tells whether a pin was set, not whether the download succeeded: the 404 gives
    // true together with the placeholder. An empty path gives false and no pin.
    const Case cases[] = {{"", false, false}, {"/pins/bad.png", true, true}, {"/pins/ok.png", true, false}};
    for (const auto& c : cases) {
        Retailer retailer;
        retailer.MapPinImagePath = c.path;
        auto task = retailer.DownloadMapPinImage();
        ASSERT_TRUE(Await(task)) << c.path;
        EXPECT_EQ(task.Result(), c.result) << c.path;
        EXPECT_EQ(retailer.MapPinImage != nullptr, c.result);
        EXPECT_EQ(retailer.MapPinImage == NoImage::Texture(), c.placeholder) << c.path;
        // The grey copy is made by DownAsync. After this single download the disabled pin has to
        // stay null.
        EXPECT_EQ(retailer.MapPinImageDisabled, nullptr);  // no grey copy here
    }
}

TEST_F(RetailerTests, RecordGoneBeforeItsPictureArrives) {
    ServeSlowPng("/logos/slow.png", 0.1);
    MakeClient();
    auto retailer = MakeRetailer(R"({"LogoImagePath": "/logos/slow.png", "MapPinImagePath": "/logos/slow.png"})");
    auto task = retailer->DownAsync();
    retailer->DownloadLogoImage();
    auto pin = retailer->DownloadMapPinImage();
    // This drops the test's reference while all three downloads are open. They have to finish
    // without touching the record, and the pin's task reports false because there is nothing left
    // to receive the picture.
    retailer.reset();
    ASSERT_TRUE(Await(task, 2000));
    ASSERT_TRUE(Await(pin, 2000));
    EXPECT_FALSE(pin.Result());
    // DownloadLogoImage gave no task to wait for, so a few more frames let its late answer run
    // before the test ends.
    driver->Step(5);
}

TEST_F(RetailerTests, NoBackendClientSkipsDownloadsAndLogs) {
    Retailer retailer;
    retailer.Id = 5;
    retailer.LogoImagePath = "/logos/k.png";
    retailer.MapPinImagePath = "/pins/k.png";
    int ready = 0;
    retailer.OnLogoImageReady.Subscribe([&] { ++ready; });
    // Each of the three calls logs one warning and finishes at once. No event is raised and no
    // placeholder is announced, unlike a retailer without a path.
    retailer.DownloadLogoImage();
    auto pin = retailer.DownloadMapPinImage();
    auto all = retailer.DownAsync();
    EXPECT_TRUE(pin.IsCompleted());
    EXPECT_FALSE(pin.Result());
    EXPECT_TRUE(all.IsCompleted());
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(log.Count("Retailer 5: no backend client", Engine::LogLevel::Warning), 3);
}

TEST_F(RetailerTests, StoreTypeHasOverrideTable) {
    struct Case {
        const char* path;
        bool expected;
    };
    // The logo path alone decides, and blanks or tabs count as empty. The decoding test below has
    // a type with just a pin path, which is no override either.
    for (const Case c : {Case{"", false}, Case{"  \t", false}, Case{"/logos/t.png", true}}) {
        RetailerStoreType type;
        type.LogoImagePath = c.path;
        EXPECT_EQ(type.HasOverride(), c.expected) << "[" << c.path << "]";
    }
}

TEST_F(RetailerTests, StoreTypeDecodesAndFallsBackToItsRetailer) {
    server.SetText("GET", "/pins/missing.png", "Not Found", 404);
    ServePng("/logos/type.png", 5, 5);
    MakeClient();
    auto retailer = std::make_shared<Retailer>();
    retailer->LogoImage = NoImage::Sprite();
    // A texture made just for this test differs from NoImage::Texture(). The check further down
    // can therefore tell the retailer's pin from the placeholder.
    retailer->MapPinImage = std::make_shared<Engine::Texture2D>(1, 1);

    auto decoded = Engine::JsonRecord::Decode<std::vector<std::shared_ptr<RetailerStoreType>>>(
        R"([{"id": 3, "name": "Hipermarket", "retailerId": 7, "MapPinImagePath": "/pins/missing.png"},
            {"Id": 4, "LogoImagePath": "/logos/type.png"}])");
    ASSERT_TRUE(decoded) << decoded.Error();
    auto& types = decoded.Value();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0]->Name, "Hipermarket");
    EXPECT_EQ(types[0]->RetailerId, 7);
    EXPECT_FALSE(types[0]->HasOverride());

    // Init2 accepts this unnamed struct, so what it needs is a member called Retailer. The type is
    // written in full because the member has the same name.
    const struct {
        std::shared_ptr<Orvalis::Database::Models::Retailer> Retailer;
    } group{retailer};
    for (auto& type : types) type->Init2(group);
    int ready = 0;
    types[0]->OnLogoImageReady.Subscribe([&] { ++ready; });
    // Both downloads run at the same time, so neither type may rely on the other being finished.
    auto first = types[0]->DownAsync();
    auto second = types[1]->DownAsync();
    ASSERT_TRUE(Await(first));
    ASSERT_TRUE(Await(second));
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(types[0]->LogoImage, retailer->LogoImage);
    // The failed pin download ends with the retailer's own pin and not with the placeholder.
    EXPECT_EQ(types[0]->MapPinImage, retailer->MapPinImage);
    ASSERT_TRUE(types[1]->LogoImage);
    EXPECT_EQ(types[1]->LogoImage->GetRect(), Engine::Rect(0, 0, 5, 5));
    // Without a pin path there is no fallback, although the bound retailer does have a pin.
    EXPECT_EQ(types[1]->MapPinImage, nullptr);  // no pin path
}

TEST_F(RetailerTests, StoreTypeBeforeRetailerLogoOrUnbound) {
    MakeClient();
    auto retailer = std::make_shared<Retailer>();  // logo not downloaded yet
    const struct {
        std::shared_ptr<Orvalis::Database::Models::Retailer> Retailer;
    } group{retailer};
    RetailerStoreType bound;
    bound.Init2(group);
    int ready = 0;
    bound.OnLogoImageReady.Subscribe([&] { ++ready; });
    ASSERT_TRUE(Await(bound.DownAsync()));
    // The fallback takes the retailer's logo as it is at that moment, here null, and no
    // placeholder replaces it. The ready event is raised even so, and listeners have to expect an
    // empty logo.
    EXPECT_EQ(bound.LogoImage, nullptr);
    EXPECT_EQ(ready, 1);

    RetailerStoreType unbound;
    unbound.Id = 9;
    // A path of blanks still leads to the fallback, so the missing retailer is noticed twice, once
    // for the logo and once for the pin. That is why two warnings are counted below.
    unbound.MapPinImagePath = " ";
    ASSERT_TRUE(Await(unbound.DownAsync()));
    EXPECT_EQ(unbound.LogoImage, nullptr);
    EXPECT_EQ(unbound.MapPinImage, nullptr);
    EXPECT_EQ(log.Count("RetailerStoreType 9: no retailer bound", Engine::LogLevel::Warning), 2);
}

TEST_F(RetailerTests, StoreTypeSingleDownloadsUsePlaceholder) {
    server.SetText("GET", "/pins/missing.png", "Not Found", 404);
    MakeClient();
    RetailerStoreType type;
    type.MapPinImagePath = "/pins/missing.png";
    int ready = 0;
    type.OnLogoImageReady.Subscribe([&] { ++ready; });
    // The single downloads do not look to a retailer. This type has none bound, and both pictures
    // end as placeholders, where DownAsync would have logged a warning and left them null.
    type.DownloadLogoImage();
    EXPECT_EQ(type.LogoImage, NoImage::Sprite());
    EXPECT_EQ(ready, 1);
    auto pin = type.DownloadMapPinImage();
    ASSERT_TRUE(Await(pin));
    EXPECT_TRUE(pin.Result());
    EXPECT_EQ(type.MapPinImage, NoImage::Texture());
}
