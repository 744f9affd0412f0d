// The shipped demo content served over loopback HTTP, as the app would ask for it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <span>

#include "RunningDemoBackend.hpp"
#include "app/demo_backend/BannerDemo.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "data/models/Message.hpp"
#include "engine/image/ImageCodec.hpp"
#include "engine/json/JsonRecord.hpp"

namespace {

using Orvalis::DemoBackend::ContentFolder;
using Orvalis::DemoBackend::DemoContent;
using Orvalis::DemoBackend::DemoOptions;
using Orvalis::Database::Models::Message;

class DemoBackendRoutesTests : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so each gets its own server and a request
    // log with nothing from the others.
    Testing::RunningDemoBackend server{DemoOptions::DefaultRoot()};

    // Checks status, content type and syntax without stopping the test, since fatal assertions
    // can't be used in a method that returns a value. Error answers go through it too, so they
    // must carry the same JSON content type.
    nlohmann::json GetJson(const std::string& path, int expectedStatus = 200) {
        auto result = server.Client()->Get(path.c_str());
        if (!result) {
            ADD_FAILURE() << path << ": no answer (" << httplib::to_string(result.error()) << ")";
            // Becomes a JSON null, which is neither an array nor an object with keys, so the
            // callers' own checks fail as well.
            return nullptr;
        }
        EXPECT_EQ(result->status, expectedStatus) << path;
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8") << path;
        // The last argument turns exceptions off: bad text gives a discarded value, which the next
        // line reports together with the body.
        nlohmann::json json = nlohmann::json::parse(result->body, nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << path << " answered " << result->body;
        return json;
    }

    // Keeps the order of the answer, so comparing the result also checks the order. A gallery
    // without an "Id" makes `at` throw, which fails the test.
    static std::vector<int> Ids(const nlohmann::json& galleries) {
        std::vector<int> ids;
        for (const auto& gallery : galleries) ids.push_back(gallery.at("Id").get<int>());
        return ids;
    }
};

TEST_F(DemoBackendRoutesTests, InboxDecodesAsMessagesWithAPictureEach) {
    ASSERT_TRUE(server.Ok());
    auto result = server.Client()->Get("/api/messages/get");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    auto messages = Engine::JsonRecord::Decode<std::vector<Message>>(result->body);
    ASSERT_TRUE(messages) << messages.Error();
    // A lower bound, so messages can be added to the content without changing the test.
    ASSERT_GE(messages->size(), 3u);
    for (const Message& message : *messages) {
        SCOPED_TRACE(message.Id);
        EXPECT_FALSE(message.Subject.empty());
        EXPECT_FALSE(message.Body.empty());
        EXPECT_NE(message.DateFromUtc, Engine::DateTime::MinValue());
        EXPECT_GE(message.ImagesCount, 1);
        // The path is optional, so its presence is tested before it is read.
        EXPECT_TRUE(message.ImagePath && message.ImagePath->starts_with(DemoContent::MEDIA_PREFIX));
        EXPECT_TRUE(message.ImageSmallPath && message.ImageSmallPath->starts_with(DemoContent::MEDIA_PREFIX));
    }
}

TEST_F(DemoBackendRoutesTests, InboxMessagesCarryWebBuyAndMailLinks) {
    ASSERT_TRUE(server.Ok());
    auto result = server.Client()->Get("/api/messages/get");
    ASSERT_TRUE(result);
    auto messages = Engine::JsonRecord::Decode<std::vector<Message>>(result->body);
    ASSERT_TRUE(messages) << messages.Error();
    // Each count grows by a condition taken as 0 or 1. A link counts only when its display flag is
    // set as well, and one message can add to both `buy` and one of the other two.
    int web = 0, buy = 0, mail = 0;
    for (const Message& message : *messages) {
        const std::string& page = message.WebPageUrl;
        web += message.DisplayWebPageUrl && page.starts_with("https://");
        mail += message.DisplayWebPageUrl && page.starts_with("mailto:");
        buy += message.DisplayBuyPageUrl && message.BuyPageUrl.starts_with("https://");
    }
    EXPECT_GE(web, 1);
    EXPECT_GE(buy, 1);
    EXPECT_GE(mail, 1) << "a link the message window shows no button for";
}

TEST_F(DemoBackendRoutesTests, GalleriesFollowTypeModuleTypeAndExcludedIds) {
    ASSERT_TRUE(server.Ok());
    struct Case {
        const char* query;
        std::vector<int> ids;
    };
    // An empty list of ids still means a 200 with an empty array, for known types that match
    // nothing. The two loyalty cases show the exclusion at work: "3,7" leaves gallery 12 in place,
    // while "3,12" takes it out.
    const Case cases[] = {
        {"type=InitialOnboarding", {1}},
        {"type=InitialOnboarding&excludedIds=1", {}},
        {"type=NotificationPermission&excludedIds=1", {2}},
        {"type=CameraPermission", {3}},
        {"type=LocationPermission&excludedIds=1,2,3", {4}},
        {"type=ModuleOnboarding&moduleType=PromotionsModule", {10}},
        {"type=ModuleOnboarding&moduleType=WorkingHoursModule", {11}},
        {"type=ModuleOnboarding&moduleType=LoyaltyModule&excludedIds=3,7", {12}},
        {"type=ModuleOnboarding&moduleType=LoyaltyModule&excludedIds=3,12", {}},
        {"type=ModuleOnboarding&moduleType=InvoicesModule", {13}},
        {"type=ModuleOnboarding&moduleType=OffersModule", {14}},
        {"type=ModuleOnboarding&moduleType=CatalogsModule", {15}},
        // A module introduction needs its module; a permission gallery is not one of a module.
        {"type=ModuleOnboarding", {}},
        {"type=CameraPermission&moduleType=LoyaltyModule", {}},
        {"type=General", {}},
        {"type=NotificationOnboarding", {}},
    };
    for (const Case& c : cases) {
        nlohmann::json galleries = GetJson(std::string("/api/slidegalleries?") + c.query);
        // Must hold before `Ids` walks the answer, since null or an error object has no galleries
        // to read.
        ASSERT_TRUE(galleries.is_array()) << c.query;
        EXPECT_EQ(Ids(galleries), c.ids) << c.query;
    }
}

TEST_F(DemoBackendRoutesTests, EveryGalleryHasSlidesWithPicturesAndColours) {
    ASSERT_TRUE(server.Ok());
    nlohmann::json initial = GetJson("/api/slidegalleries?type=InitialOnboarding");
    // Stops here on any other size, so `initial[0]` below exists.
    ASSERT_EQ(initial.size(), 1u);
    EXPECT_EQ(initial[0].at("Slides").size(), 3u);
    for (const char* query : {"type=InitialOnboarding", "type=NotificationPermission", "type=CameraPermission",
                              "type=LocationPermission", "type=ModuleOnboarding&moduleType=OffersModule"}) {
        for (const auto& gallery : GetJson(std::string("/api/slidegalleries?") + query)) {
            ASSERT_FALSE(gallery.at("Slides").empty()) << query;
            for (const auto& slide : gallery.at("Slides")) {
                EXPECT_TRUE(slide.at("ImageUrl").get<std::string>().starts_with(DemoContent::MEDIA_PREFIX)) << query;
                // Six characters means colour digits without a leading "#": "FFAA00" fits and
                // "#FFAA00", with seven, does not. Only the length is checked.
                EXPECT_EQ(slide.at("BackgroundColorHex").get<std::string>().size(), 6u) << query;
            }
        }
    }
}

TEST_F(DemoBackendRoutesTests, EveryNamedPictureIsASmallValidPng) {
    ASSERT_TRUE(server.Ok());
    std::string error;
    // Loads the same folder a second time, outside the server, to learn which paths the content
    // names; the server is then asked for each of them.
    auto content = DemoContent::Load(ContentFolder(DemoOptions::DefaultRoot()), error);
    ASSERT_TRUE(content) << error;
    // Compared with an empty list and not tested for emptiness, so a failure prints the warnings
    // themselves.
    EXPECT_EQ(content->Warnings(), std::vector<std::string>{});
    std::vector<std::string> paths = content->PicturePaths();
    // Without a minimum, content that named no pictures would pass the loop below unchecked.
    ASSERT_GE(paths.size(), 20u);
    for (const std::string& path : paths) {
        auto result = server.Client()->Get(path.c_str());
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200) << path;
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/png") << path;
        // The limit is 60 times 1024, so a picture must be under 61440 bytes.
        EXPECT_LT(result->body.size(), 60u * 1024) << path;
        auto bytes = std::as_bytes(std::span(result->body));
        // The decoder takes unsigned bytes and the body is a string, so it is viewed through a
        // cast without copying. The view stays valid because `result` lives to the end of the
        // round.
        std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        Engine::ImageCodec::Image image;
        EXPECT_TRUE(Engine::ImageCodec::DecodePng(data, image, error)) << path << ": " << error;
        EXPECT_GE(image.width, 100) << path;
        EXPECT_GE(image.height, 100) << path;
    }
}

TEST_F(DemoBackendRoutesTests, BadGalleryQueriesGetAJsonError) {
    ASSERT_TRUE(server.Ok());
    // Covers a missing type, an unknown name, a number in place of a name, an unknown module, an
    // empty piece between two commas and an id that is not a number. These get a 400, where a
    // known type without a match gets an empty array.
    for (const char* query : {"", "?moduleType=LoyaltyModule", "?type=Unknown", "?type=99",
                              "?type=ModuleOnboarding&moduleType=GardenModule",
                              "?type=InitialOnboarding&excludedIds=1,,2", "?type=InitialOnboarding&excludedIds=x"}) {
        nlohmann::json answer = GetJson(std::string("/api/slidegalleries") + query, 400);
        EXPECT_TRUE(answer.contains("error")) << query;
    }
}

TEST_F(DemoBackendRoutesTests, UnknownRoutesAndMethodsGet404WithAJsonError) {
    ASSERT_TRUE(server.Ok());
    // The cases include beginnings of real routes, a route without its "/api" and folders in place
    // of pictures, so neither a partial match nor a directory is answered.
    for (const char* path : {"/", "/api", "/api/messages", "/api/promotions/initialisation", "/messages/get",
                             "/media/slides/missing.png", "/media/slides", "/media/"}) {
        nlohmann::json answer = GetJson(path, 404);
        EXPECT_TRUE(answer.contains("error")) << path;
    }
    // This path answers GET, so the 404 here comes from the method alone.
    auto post = server.Client()->Post("/api/slidegalleries", "{}", "application/json");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 404);
    EXPECT_TRUE(nlohmann::json::parse(post->body, nullptr, false).contains("error"));
}

// Decoded, "%2e%2e" is "..", "%2F" is "/" and "%5C" is a backslash, so a check of the raw text
// would miss them. In "/media//etc/hostname" the part after the prefix is "/etc/hostname", an
// absolute path, and joining that with `std::filesystem` would drop the media folder altogether.
// The "." case is refused too, although it stays inside.
TEST_F(DemoBackendRoutesTests, PathsThatLeaveTheMediaFolderAreRefused) {
    ASSERT_TRUE(server.Ok());
    // Each of these would reach a file of the content folder if it were joined as it stands.
    for (const char* path : {"/media/../messages.json", "/media/%2e%2e/slidegalleries.json",
                             "/media/slides/..%2F..%2Fmessages.json", "/media/slides/../initial-1.png/../../messages.json",
                             "/media/.%2Fslides/initial-1.png", "/media/slides%5Cinitial-1.png",
                             "/media/%2Fetc/hostname", "/media//etc/hostname"}) {
        nlohmann::json answer = GetJson(path, 404);
        EXPECT_TRUE(answer.contains("error")) << path;
    }
}

TEST_F(DemoBackendRoutesTests, EachRequestIsLogged) {
    ASSERT_TRUE(server.Ok());
    server.Client()->Get("/api/slidegalleries?type=InitialOnboarding");
    server.Client()->Get("/nowhere");
    // Stopped before the log is read, so the lines are taken when the server is no longer serving
    // requests.
    server.Stop();
    std::vector<std::string> lines = server.LogLines();
    // Exactly one line per request; the fatal check also guards the two indexes below.
    ASSERT_EQ(lines.size(), 2u);
    // Only the start is compared, which leaves open whatever follows the status. The query is part
    // of the logged line.
    EXPECT_TRUE(lines[0].starts_with("GET /api/slidegalleries?type=InitialOnboarding -> 200")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("GET /nowhere -> 404")) << lines[1];
}

TEST(DemoBackendBindTests, ATakenPortIsReportedAndLeavesTheFirstServerRunning) {
    Testing::RunningDemoBackend first(DemoOptions::DefaultRoot());
    ASSERT_TRUE(first.Ok());
    std::string error;
    // The second server needs content of its own, because it is moved into the constructor below
    // and `content` must not be used after that.
    auto content = DemoContent::Load(ContentFolder(DemoOptions::DefaultRoot()), error);
    ASSERT_TRUE(content) << error;
    Orvalis::DemoBackend::DemoBackend second(ContentFolder(DemoOptions::DefaultRoot()), std::move(*content), nullptr);
    // The first server still holds this port, so binding has to report failure by its return
    // value.
    EXPECT_FALSE(second.Bind(first.Port()));
    second.Listen();  // returns at once: not bound
    auto result = first.Client()->Get("/api/messages/get");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
}

}  // namespace

// Calls `BannerDemo` directly, without a server or HTTP in between.
TEST(BannerDemoRoutes, NamesByIdAndSignedAnalyticsOnly) {
    using Orvalis::DemoBackend::BannerDemo;
    // The unknown 999 and the unreadable "x" are passed over and 601 is still answered, unlike the
    // catalogue ids, where one bad piece refuses the request. The comparison is on text, so the
    // order of the keys matters too.
    EXPECT_EQ(BannerDemo::Clients("601,999,x").dump(), R"([{"Id":601,"Name":"Demo klijent 601","IsEnabled":true}])");
    EXPECT_EQ(BannerDemo::Retailers("101").at(0).value("Name", ""), "Kvart Market");
    EXPECT_TRUE(BannerDemo::Retailers("").empty());

    BannerDemo demo;
    const std::string json = R"({"HardwId":"abc","EventInfo":{"EventName":"x"}})";
    // First a signature that is no signature at all, then a well-formed one made with another key,
    // then the right one. The signature is computed over the exact JSON text, so the same string
    // has to be passed to both calls.
    EXPECT_EQ(demo.Collect(json, "not the signature").status, 403);
    EXPECT_EQ(demo.Collect(json, BannerDemo::Signature(json, "ANOTHERKEY1234567")).status, 403);
    EXPECT_EQ(demo.Collect(json, BannerDemo::Signature(json, BannerDemo::ANALYTICS_KEY)).status, 200);
    // One event after three calls shows that the two refused ones were not stored.
    ASSERT_EQ(demo.Events().size(), 1u);
    EXPECT_EQ(demo.Events()[0]["HardwId"], "abc");

    // Must hold before the next line reads the size through the result.
    ASSERT_TRUE(demo.Media(BannerDemo::CLIP_PATH));
    EXPECT_GT(demo.Media(BannerDemo::CLIP_PATH)->size(), 1000u);
    EXPECT_TRUE(demo.Media(BannerDemo::FIRST_FRAME_PATH));
    EXPECT_FALSE(demo.Media("/media/offers/banner-1.png")) << "files stay with the content folder";
}
