// The inbox download: at start and after every module close, the messages' pictures one
// after the other, the refresh event, and the received-message bookkeeping.
#include <gtest/gtest.h>

#include "data/models/Message.hpp"
#include "data/settings/UserSettingsController.hpp"
#include "engine/image/Sprite.hpp"
#include "tests/shell/app/ShellFixture.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::User::ApplicationFavoritesManager;

// Sets the server's message list, starts the app, which downloads it by itself, and waits for the
// refresh event before looking at the messages, the logged events and the stored ids. The answers
// must be set before Start, since the first download belongs to the start. Where no event is
// expected, the tests wait for the request instead and then run further steps, so that an unwanted
// event would have time to appear.
class InboxDownloadTest : public ShellFixture {
protected:
    void Start() {
        StartApp();
        // Subscribed before the test steps the driver further, so that the announcement of the
        // first download is counted too.
        app->OnMessagesRefreshed.Subscribe(app, [this] { ++refreshed; });
    }
    // The count is the total since Start, so a second download is awaited with 2, not 1. Returns
    // false when the limit is reached first.
    bool WaitForRefreshes(int count) {
        return driver->RunUntil([&] { return refreshed >= count; }, 600);
    }
    std::vector<int> ReceivedIds() const { return ApplicationFavoritesManager::Instance->ReceivedMessagesIDList(); }
    int Received(int messageId) const {
        int n = 0;
        for (const auto& e : loggedEvents)
            if (e.eventName == "message_received" && e.details.messageId == messageId) ++n;
        return n;
    }

    int refreshed = 0;
};

// No message has a picture, so the list is the only thing to download.
const char* kTwoMessages = R"([
    {"Id": 1, "ClientId": 7, "Subject": "Akcija", "ImagesCount": 0},
    {"Id": 2, "ClientId": 8, "Subject": "Novi katalog", "ImagesCount": 0}
])";

TEST_F(InboxDownloadTest, DownloadsAtStartAndAnnouncesTheMessages) {
    server.SetJson("GET", MESSAGES_PATH, kTwoMessages);
    Start();
    ASSERT_TRUE(WaitForRefreshes(1));
    EXPECT_EQ(MessageRequests(), 1);
    ASSERT_EQ(app->Messages().size(), 2u);
    EXPECT_EQ(app->Messages()[0]->Subject, "Akcija");
    EXPECT_TRUE(log.Contains("Downloading inbox messages", Engine::LogLevel::Info));

    // One event per message, in the order of the list.
    ASSERT_EQ(loggedEvents.size(), 2u);
    const AnalyticsEventRecord& first = loggedEvents[0];
    EXPECT_EQ(first.moduleName, "message_inbox");
    EXPECT_EQ(first.eventName, "message_received");
    EXPECT_EQ(first.value, "Akcija");
    EXPECT_EQ(first.details.clientId, 7);
    EXPECT_EQ(first.details.messageId, 1);
    EXPECT_EQ(first.details.messageSubject, "Akcija");
    EXPECT_FALSE(first.details.retailerId.has_value());
    EXPECT_EQ(ReceivedIds(), (std::vector<int>{1, 2}));
}

// The second list drops message 1, repeats 2 and adds 3. Only 3 is new, and the id of 1 stays
// stored although the message has left the inbox.
TEST_F(InboxDownloadTest, EachMessageIsCountedAsReceivedOnce) {
    server.SetJson("GET", MESSAGES_PATH, kTwoMessages);
    Start();
    ASSERT_TRUE(WaitForRefreshes(1));
    server.SetJson("GET", MESSAGES_PATH, R"([{"Id": 2, "Subject": "Novi katalog"}, {"Id": 3, "Subject": "Kupon"}])");
    app->RefreshMessages();
    ASSERT_TRUE(WaitForRefreshes(2));
    EXPECT_EQ(Received(1), 1);
    EXPECT_EQ(Received(2), 1);
    EXPECT_EQ(Received(3), 1);
    EXPECT_EQ(ReceivedIds(), (std::vector<int>{1, 2, 3}));
}

TEST_F(InboxDownloadTest, ReceivedIdsFromTheSettingsFileAreNotCountedAgain) {
    // Written before Start, so that the app finds the id when it handles its first download.
    Orvalis::User::UserSettingsController::Save("receivedMessagesIDList", std::vector<int>{1});
    server.SetJson("GET", MESSAGES_PATH, kTwoMessages);
    Start();
    ASSERT_TRUE(WaitForRefreshes(1));
    EXPECT_EQ(Received(1), 0);
    EXPECT_EQ(Received(2), 1);
    EXPECT_EQ(ReceivedIds(), (std::vector<int>{1, 2}));
}

// An empty list is a successful answer and is announced, unlike a failed download.
TEST_F(InboxDownloadTest, EmptyInboxIsAnnouncedWithoutAnalytics) {
    server.SetJson("GET", MESSAGES_PATH, "[]");
    Start();
    ASSERT_TRUE(WaitForRefreshes(1));
    EXPECT_TRUE(app->Messages().empty());
    EXPECT_TRUE(loggedEvents.empty());
}

TEST_F(InboxDownloadTest, FailedDownloadKeepsTheMessagesAndAnnouncesNothing) {
    server.SetJson("GET", MESSAGES_PATH, kTwoMessages);
    Start();
    ASSERT_TRUE(WaitForRefreshes(1));
    server.SetStatus("GET", MESSAGES_PATH, 500);
    app->RefreshMessages();
    // A failure raises no event to wait for, so the test waits for the second request and then
    // runs 20 more steps before it checks that the count is still 1.
    ASSERT_TRUE(WaitForMessageRequests(2));
    driver->Step(20);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(app->Messages().size(), 2u);
    EXPECT_TRUE(log.Contains("--> GET request error (", Engine::LogLevel::Error));
}

// The server has no answer for missing.png. That message stays in the list without a picture and
// still counts as received, and the next one gets both of its pictures.
TEST_F(InboxDownloadTest, AFailingPictureStopsNeitherTheOthersNorTheAnnouncement) {
    server.SetJson("GET", MESSAGES_PATH, R"([
        {"Id": 1, "Subject": "Bez slike", "ImagesCount": 1, "ImagePath": "/media/missing.png"},
        {"Id": 2, "Subject": "Sa slikom", "ImagesCount": 1, "ImagePath": "/media/ok.png",
         "ImageSmallPath": "/media/ok.png"}
    ])");
    server.SetBytes("GET", "/media/ok.png", PngBytes(), "image/png");
    Start();
    ASSERT_TRUE(WaitForRefreshes(1));
    ASSERT_EQ(app->Messages().size(), 2u);
    EXPECT_EQ(app->Messages()[0]->Image, nullptr);
    EXPECT_NE(app->Messages()[1]->Image, nullptr);
    EXPECT_NE(app->Messages()[1]->SmallImage, nullptr);
    EXPECT_EQ(Received(1), 1);
    EXPECT_EQ(Received(2), 1);
}

// With an ImagesCount of 3 the message's ImagePath is replaced by its Image1Path before the
// download, so the still picture is not requested at all.
TEST_F(InboxDownloadTest, AnimatedPictureDownloadsItsFirstFrame) {
    server.SetJson("GET", MESSAGES_PATH, R"([{"Id": 4, "ImagesCount": 3, "ImagePath": "/media/still.png",
                                              "Image1Path": "/media/frame1.png"}])");
    server.SetBytes("GET", "/media/frame1.png", PngBytes(), "image/png");
    Start();
    ASSERT_TRUE(WaitForRefreshes(1));
    EXPECT_EQ(app->Messages()[0]->ImagePath, "/media/frame1.png");
    EXPECT_NE(app->Messages()[0]->Image, nullptr);
    EXPECT_TRUE(server.RequestsTo("GET", "/media/still.png").empty());
}

TEST_F(InboxDownloadTest, ModuleCloseDownloadsAgainAndADroppedRequestDoesNotHang) {
    server.SetJson("GET", MESSAGES_PATH, kTwoMessages);
    // The delay keeps the start-up request open while the module is opened and closed, so that
    // there is a request to drop.
    server.SetDelay("GET", MESSAGES_PATH, 0.5);
    Start();
    ASSERT_TRUE(WaitForMessageRequests(1));
    app->OpenModule("TestModule");
    app->CloseModule();  // drops the start-up request and starts a new download
    server.SetDelay("GET", MESSAGES_PATH, 0);
    ASSERT_TRUE(WaitForRefreshes(1));
    EXPECT_EQ(MessageRequests(), 2);
    // Gives the dropped request time to answer after all, which would raise the count to 2.
    driver->Step(60);
    EXPECT_EQ(refreshed, 1) << "the dropped request never answers";
    EXPECT_EQ(app->RunningRoutineCount(), 0) << "no download is left waiting for it";
}

}  // namespace
