// Inbox messages: decoding, the picture downloads without fallbacks, the dated text and what
// the text-and-image viewer reads of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/backend/BackendFixture.hpp"
#include "data/models/Message.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/json/JsonRecord.hpp"

namespace {

using Engine::DateTime;
using Orvalis::ImagePosition;
using Orvalis::ITextAndImageEntity;
using Orvalis::Database::Models::Message;

class MessageTests : public Testing::BackendFixture {
protected:
    std::shared_ptr<Message> Decode(const std::string& json) {
        auto decoded = Engine::JsonRecord::Decode<Message>(json);
        EXPECT_TRUE(decoded) << decoded.Error();
        // A failed decode has already been reported as a test failure. The default message lets
        // the caller carry on without reading a value that is not there.
        return std::make_shared<Message>(decoded ? std::move(decoded).Value() : Message{});
    }
    struct Events {
        int image = 0, small = 0;
        // Arguments of both events in the order they were raised.
        std::vector<int> args;
    };
    // Subscribes before the download starts, so an event raised inside the call itself is counted
    // too, then pumps until the whole entry download has completed.
    Events Download(Message& message) {
        Events events;
        message.OnImageReady.Subscribe([&](int arg) {
            ++events.image;
            events.args.push_back(arg);
        });
        message.OnSmallImageReady.Subscribe([&](int arg) {
            ++events.small;
            events.args.push_back(arg);
        });
        Engine::Task<void> task = message.DownAsync();
        EXPECT_TRUE(Pump([&] { return task.IsCompleted(); }));
        return events;
    }
};

TEST_F(MessageTests, DecodesAndKeepsDefaults) {
    auto message = Decode(R"({"id": 12, "Subject": "Akcija", "subjectSmall": "Akc", "DateFromUtc": "2024-03-05T23:30:00Z",
        "Body": "Tekst", "ImagePosition": 0, "DisplayBuyPageUrl": true, "VideoPath": "/v.mp4", "Extra": {}})");
    EXPECT_EQ(message->Id, 12);
    EXPECT_EQ(message->SubjectSmall, "Akc");
    // The time is kept as sent, 23:30 on the 5th, with no shift to the local zone.
    EXPECT_EQ(message->DateFromUtc, DateTime(2024, 3, 5, 23, 30, 0));
    EXPECT_EQ(message->ImagePosition, ImagePosition::Top);
    EXPECT_TRUE(message->DisplayBuyPageUrl);
    EXPECT_EQ(message->VideoPath, "/v.mp4");

    auto empty = Decode("{}");
    // The date is shown unless something turns it off, so an absent member has to read as true.
    EXPECT_TRUE(empty->ShowDate);
    EXPECT_EQ(empty->DateFromUtc, DateTime::MinValue());
    // Top is number 0, as decoded above, so the Bottom here is a deliberate default and not a
    // zeroed enum.
    EXPECT_EQ(empty->ImagePosition, ImagePosition::Bottom);
    EXPECT_EQ(empty->WebPageUrl, "");
    EXPECT_FALSE(empty->ImagePath.has_value());
}

TEST_F(MessageTests, NoFramesMeansNoDownloadAtAll) {
    MakeClient();
    ServePng("/small.png");
    // An ImagesCount of 0 holds back both pictures, even the small one, which the server could
    // deliver. No event is raised either, so a listener must not wait for one in this case.
    auto message = Decode(R"({"Id": 1, "ImagesCount": 0, "ImagePath": "/big.png", "ImageSmallPath": "/small.png"})");
    Events events = Download(*message);
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_EQ(events.image + events.small, 0);
    EXPECT_EQ(message->Image, nullptr);
    EXPECT_EQ(message->SmallImage, nullptr);
}

TEST_F(MessageTests, AnimatedPictureDownloadsItsFirstFrameThenTheSmallPicture) {
    MakeClient();
    // The different sizes show which picture ended up where: a width of 8 can only come from the
    // frame.
    ServePng("/frames/0001.png", 8, 4);
    ServePng("/small.png", 2, 2);
    auto message = Decode(R"({"Id": 2, "ImagesCount": 4, "ImagePath": "/still.png", "Image1Path": "/frames/0001.png",
        "ImageSmallPath": "/small.png"})");
    Events events = Download(*message);
    // The download overwrites ImagePath with the first frame's path, so the still picture's path
    // is gone from the record afterwards and "/still.png" is never requested.
    EXPECT_EQ(message->ImagePath, "/frames/0001.png");
    ASSERT_TRUE(message->Image);
    EXPECT_EQ(message->Image->GetTexture()->Width(), 8);
    ASSERT_TRUE(message->SmallImage);
    EXPECT_EQ(events.image, 1);
    EXPECT_EQ(events.small, 1);
    EXPECT_EQ(events.args, (std::vector<int>{0, 0}));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The two downloads run one after the other, large picture first.
    EXPECT_EQ(requests[0].path, "/frames/0001.png");
    EXPECT_EQ(requests[1].path, "/small.png");
}

TEST_F(MessageTests, BlankOrFailedPicturesStayEmptyAndStillRaise) {
    MakeClient();
    server.SetStatus("GET", "/gone.png", 404);
    struct Case {
        const char* json;
        int requests;
    };
    // With a frame count of 1, an empty or absent ImagePath sends no request, yet the image event
    // is raised once, and a failed download does the same. An absent small path stays silent, so
    // the small event comes only in the last case, the one with two requests.
    const Case cases[] = {
        {R"({"Id": 3, "ImagesCount": 1, "ImagePath": ""})", 0},
        {R"({"Id": 4, "ImagesCount": 1})", 0},
        {R"({"Id": 5, "ImagesCount": 1, "ImagePath": "/gone.png", "ImageSmallPath": "/gone.png"})", 2},
    };
    for (const Case& c : cases) {
        // All cases share one server, so its record is emptied to count requests per case.
        server.ClearRequests();
        auto message = Decode(c.json);
        Events events = Download(*message);
        EXPECT_EQ(message->Image, nullptr) << c.json;
        EXPECT_EQ(message->SmallImage, nullptr) << c.json;
        EXPECT_EQ(events.image, 1) << c.json;
        EXPECT_EQ(events.small, c.requests == 2 ? 1 : 0) << c.json;
        EXPECT_EQ(server.RequestCount(), c.requests) << c.json;
    }
}

TEST_F(MessageTests, TextCarriesTheUtcDateWithoutConversion) {
    auto message = Decode(R"({"DateFromUtc": "2024-03-05T23:30:00Z", "Body": "Novi katalog je tu."})");
    // In Croatia 23:30 UTC on 5 March is already 00:30 on the 6th, so the "05.03." shows that the
    // date is printed as stored. Day and month are padded to two digits, and a blank line
    // separates the date from the body.
    EXPECT_EQ(message->GetText(0), "05.03.2024.\n\nNovi katalog je tu.");
    message->ShowDate = false;
    // Without the date the blank line goes as well. The index has no bearing on the text: 7 reads
    // the same message as 0.
    EXPECT_EQ(message->GetText(7), "Novi katalog je tu.");
}

TEST_F(MessageTests, ViewerReadsThePictureAndItsReadyEvent) {
    MakeClient();
    auto message = Decode(R"({"ImagesCount": 3, "Image1Path": "/f/0001.png", "ImagePosition": 3})");
    // Everything the viewer needs goes through this interface, so the checks use it instead of the
    // message's own members.
    ITextAndImageEntity& entity = *message;
    EXPECT_EQ(entity.GetImage1Path(0), "/f/0001.png");
    EXPECT_EQ(entity.GetImageCount(0), 3);
    EXPECT_EQ(entity.GetImagePosition(0), ImagePosition::TopAndBottom);

    // The entry download already fetched the picture: asking again sends nothing.
    entity.DownloadDescriptionImage1(0);
    // Nothing was downloaded in this test, so the zero below shows that the call sends no request
    // even while the message has no picture.
    driver->Step(3);
    EXPECT_EQ(server.RequestCount(), 0);

    int raised = 0;
    entity.OnDescriptionImageReady().Subscribe([&](int) { ++raised; });
    // Raising the message's own image event has to reach a listener that knows only the interface.
    message->OnImageReady.Raise(0);
    EXPECT_EQ(raised, 1);
}

}  // namespace
