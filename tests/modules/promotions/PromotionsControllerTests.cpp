// The promotions module's start-up: the request on the frame after the started event, the
// record that reveals the module, the error path that runs once (failed, undecodable and
// missing answers), the banner frequency, and the pictures that follow with the logo retry.
#include <gtest/gtest.h>

#include "data/models/PromotionsStartUpData.hpp"
#include "engine/core/Service.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Application.hpp"
#include "tests/modules/promotions/PromotionsFixture.hpp"

namespace {

using namespace PromotionsTesting;
using Orvalis::Database::Models::NoImage;
using Orvalis::Database::Models::PromotionsStartUpData;

// The frequency of 7 differs from both values that appear without an answer for it, 20 and 1, so
// reading 7 proves that it came from here. The two picture paths are the ones the fixture's
// constructor serves.
const char* FULL_ANSWER = R"({
    "SpecialPromotions": [{"Id": 4, "Name": "Ljeto", "BannerImagePath": "/banners/4.png"}],
    "Retailers": [{"Id": 1, "Name": "Bazar", "LogoImagePath": "/logos/1.png", "EnableExtendedDetailsWindow": true}],
    "ProductCategories": [{"Id": 9, "NameHr": "Pića", "NameEn": "Drinks"}],
    "DisplaySettings": {"ScrollableSpecialPromotionsFrequency": 7}})";

Testing::ServerReply Reply(int status, std::string body, double delay = 0) {
    Testing::ServerReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = "application/json";
    reply.delaySeconds = delay;
    return reply;
}

// The pictures are served for every test, so a test only has to set the answer to the start-up
// request.
class PromotionsControllerTest : public PromotionsFixture {
protected:
    PromotionsControllerTest() {
        NoImage::Register();
        server.SetBytes("GET", "/banners/4.png", PngBytes(), "image/png");
        server.SetBytes("GET", "/logos/1.png", PngBytes(), "image/png");
    }
};

TEST_F(PromotionsControllerTest, AsksOnTheNextFrameWithTheVersionAndKeepsTheRecord) {
    server.SetJson("GET", INIT_PATH, FULL_ANSWER);
    StartAndOpen();
    driver->Step(1);  // the controller starts: the event now, the request one frame later
    ASSERT_FALSE(loggedEvents.empty());
    EXPECT_EQ(loggedEvents.back().moduleName, "promotions_module");
    EXPECT_EQ(loggedEvents.back().eventName, "promotions_module_started");
    EXPECT_EQ(loggedEvents.back().value, "");
    // The started event is out but the request is not: this look falls in the one frame between
    // them.
    EXPECT_EQ(InitRequests(), 0);
    ASSERT_TRUE(WaitForInitRequest());
    // The whole query is compared, so the version is its only argument.
    EXPECT_EQ(server.RequestsTo("GET", INIT_PATH)[0].query, "version=" + Engine::Application::Version());

    ASSERT_TRUE(driver->RunUntil([&] { return controller->isInitialized; }));
    ASSERT_NE(controller->Data, nullptr);
    EXPECT_EQ(controller->Data->Retailers.at(0)->Name, "Bazar");
    EXPECT_EQ(controller->PromoBannerFrequencyInList, 7);
    // The controller itself is registered as the service, which is why the entry has to vanish
    // with the module below.
    EXPECT_EQ(Engine::Service<PromotionsStartUpData>::Get(), controller) << "products read the module's retailers";
    // isInitialized turns true before the pictures are there, so they need a wait of their own.
    ASSERT_TRUE(driver->RunUntil([&] { return !controller->IsDownloadingPictures(); }));
    EXPECT_NE(controller->Data->Retailers[0]->LogoImage, nullptr);
    EXPECT_NE(controller->Data->SpecialPromotions[0]->BannerImage, nullptr);
    EXPECT_TRUE(ModuleOpen());
    EXPECT_EQ(messageOpenings, 0);

    app->CloseModule();
    driver->Step(2);
    EXPECT_EQ(PromotionsController::Instance.Get(), nullptr);
    EXPECT_EQ(Engine::Service<PromotionsStartUpData>::Get(), nullptr) << "gone with the module";
}

TEST_F(PromotionsControllerTest, EveryFailureClosesTheModuleAndTellsTheUserOnce) {
    struct Case {
        const char* what;
        Testing::ServerReply reply;
        bool fixedText;
    } cases[] = {
        {"failed request", Reply(500, "boom"), false},
        {"undecodable answer", Reply(200, R"({"Retailers": {"not": "a list"}})"), true},
        {"broken JSON", Reply(200, "{\"Retailers\": ["), true},
        {"no answer in 9 s", Reply(200, FULL_ANSWER, 8), true},
    };
    RegisterPromotionsModule();
    StartApp();
    ASSERT_TRUE(WaitForMessageRequests(1));
    // All cases run in one app. The message count is therefore set back for each case, and the
    // logged errors are compared with the number from before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.Set("GET", INIT_PATH, c.reply);
        messageOpenings = 0;
        int errorsBefore = log.Count("--> GET request error (", Engine::LogLevel::Error);
        app->OpenModule("PromotionsModule");
        // The reference is taken while the module is open, and it reads as empty once the
        // controller has been destroyed; the check after the long wait relies on that.
        Engine::Ref<PromotionsController> opened = PromotionsController::Instance.Get();
        ASSERT_TRUE(driver->RunUntil([&] { return !ModuleOpen(); }, 2000));
        ASSERT_EQ(messageOpenings, 1);
        if (c.fixedText) {
            EXPECT_EQ(MessageShown(), PromotionsController::LOADING_ERROR_TEXT);
        } else {
            EXPECT_EQ(MessageShown(), "HTTP/1.1 500 Internal Server Error") << "the request's own text";
        }
        // This picks the two answers that arrive but cannot be decoded. The failed request is left
        // out by its own text, and the late answer by its delay.
        if (c.fixedText && c.reply.delaySeconds == 0) {
            EXPECT_EQ(log.Count("--> GET request error (", Engine::LogLevel::Error), errorsBefore + 1)
                << "the decoder's message goes to the log";
        }
        // Whatever comes late (the 9 s wait, a late answer) shows nothing more.
        driver->RunFor(10);
        EXPECT_EQ(messageOpenings, 1);
        EXPECT_FALSE(opened) << "the controller went with its module";
        // The message window is closed so that the next case opens its own and does not find this
        // one.
        windows->CloseAllOpenWindows();
        driver->Step(2);
    }
}

TEST_F(PromotionsControllerTest, AnAnswerWithoutDisplaySettingsKeepsTheFrequencyAndEmptyDataEndsAfterOneWait) {
    server.SetJson("GET", INIT_PATH, R"({"SpecialPromotions": [], "Retailers": [], "ProductCategories": []})");
    StartAndOpen();
    ASSERT_TRUE(driver->RunUntil([&] { return controller->isInitialized; }));
    // Without display settings in the answer the controller keeps its own 20. An empty settings
    // object is different: the record's default of 1 then takes its place, as the next test shows.
    EXPECT_EQ(controller->PromoBannerFrequencyInList, 20);
    EXPECT_EQ(controller->Data->DisplaySettings, nullptr);
    EXPECT_TRUE(controller->IsDownloadingPictures());
    // The two looks, at 0.45 and 0.55 s, enclose the single wait of 500 ms.
    driver->RunFor(0.45);
    EXPECT_TRUE(controller->IsDownloadingPictures()) << "one 500 ms wait even with nothing to ask again";
    driver->RunFor(0.1);
    EXPECT_FALSE(controller->IsDownloadingPictures());
    // Together with the 0.55 s before it, this runs past the nine-second limit of the start-up.
    driver->RunFor(9);
    EXPECT_TRUE(ModuleOpen()) << "the 9 s wait ends quietly";
    EXPECT_EQ(messageOpenings, 0);
}

TEST_F(PromotionsControllerTest, ALogoThatStaysAbsentIsAskedAgainInEachOfTwelvePasses) {
    Engine::Resources::Clear();  // no placeholder picture either: the logo stays absent
    // The path of the first retailer is a single space, so there is nothing to download, but each
    // pass still raises its ready event. The second path leads to a real picture.
    server.SetJson("GET", INIT_PATH, R"({"Retailers": [{"Id": 3, "Name": "Prazno", "LogoImagePath": " "},
        {"Id": 4, "Name": "Pun", "LogoImagePath": "/logos/1.png"}], "DisplaySettings": {}})");
    StartAndOpen();
    ASSERT_TRUE(driver->RunUntil([&] { return controller->isInitialized; }));
    EXPECT_EQ(controller->PromoBannerFrequencyInList, 1) << "the record's own default";
    int blankReady = 0, fullReady = 0;
    // Subscribing as soon as isInitialized is seen is early enough to count all twelve passes.
    controller->Data->Retailers[0]->OnLogoImageReady.Subscribe([&] { ++blankReady; });
    controller->Data->Retailers[1]->OnLogoImageReady.Subscribe([&] { ++fullReady; });
    double started = Engine::Time::RealtimeSinceStartup();
    ASSERT_TRUE(driver->RunUntil([&] { return !controller->IsDownloadingPictures(); }, 2000));
    double took = Engine::Time::RealtimeSinceStartup() - started;
    EXPECT_EQ(blankReady, 12) << "asked again in every pass";
    EXPECT_EQ(fullReady, 1) << "a logo that came is not asked for again";
    // Twelve passes with a wait of 500 ms each take 6 s. The lower bound leaves a little for
    // rounding, and the upper one leaves room for the downloads and frames while still ruling out
    // three more passes.
    EXPECT_GE(took, 5.9);
    EXPECT_LT(took, 7.5);
    EXPECT_EQ(controller->Data->Retailers[0]->LogoImage, nullptr);
}

}  // namespace
