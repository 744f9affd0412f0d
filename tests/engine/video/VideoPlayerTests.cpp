/*
 * Runs a video player against short clips made on the spot, read from disk or served by a local
 * test server, and checks what reaches the target texture. SetUp wires the player's three events
 * to counters and a list, and the tests then run frames through the driver until an event arrives
 * or a set time has passed. A test that prepares more than once must clear what the last round
 * left, because WaitPrepared looks at totals.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/VideoPlayer.hpp"
#include "engine/image/RenderTexture.hpp"
#include "engine/video/VideoDecoder.hpp"
#include "support/PlayerFixture.hpp"
#include "support/TestServer.hpp"

using namespace Engine;

namespace {

// Each clip a test needs, made once per run by the project's own encoder.
const std::vector<unsigned char>& Clip(double seconds) {
    // Both clips are encoded on the first call, whichever length is asked for; as function statics
    // they outlive the tests, so the returned reference stays valid.
    static std::vector<unsigned char> two = MakeTestClip({.seconds = 2});
    static std::vector<unsigned char> one = MakeTestClip({.seconds = 1});
    return seconds > 1 ? two : one;
}

class VideoPlayerTest : public Testing::PlayerFixture {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp and skips the test body, so no test runs against an
        // empty clip.
        ASSERT_FALSE(Clip(2).empty()) << "the clip encoder failed";
        server.SetBytes("GET", "/v/clip.ts", Clip(2), "video/mp2t");
        server.SetBytes("GET", "/v/short.ts", Clip(1), "video/mp2t");
        // The server answers this address normally, but 4000 equal bytes hold no playable stream,
        // so the failure comes from opening it and not from the request.
        server.SetBytes("GET", "/v/broken.ts", std::vector<unsigned char>(4000, 0x47), "video/mp2t");
        video = MakeObject("Video")->AddComponent<VideoPlayer>();
        video->SetPlayOnAwake(false);
        video->PrepareCompleted.Subscribe(video, [this](VideoPlayer*) { ++prepared; });
        video->ErrorReceived.Subscribe(video, [this](VideoPlayer*, const std::string& e) { errors.push_back(e); });
        video->LoopPointReached.Subscribe(video, [this](VideoPlayer*) { ++loops; });
        target = std::make_shared<RenderTexture>(709, 236, 16);
        video->SetTargetTexture(target);
        driver->Step(1);
    }

    std::string ClipFile() {
        std::string path = (temp.Path() / "clip.ts").string();
        // A true result counts as failure here. Repeated calls write the same path again.
        EXPECT_FALSE(WriteTestClip(path, {.seconds = 1}));
        return path;
    }
    bool WaitPrepared() {
        // Stops at the first success or error, then tests the count again so that an error or an
        // exhausted limit gives false. A count left from an earlier round would end the wait at
        // once.
        return driver->RunUntil([&] { return prepared > 0 || !errors.empty(); }, 600) && prepared > 0;
    }
    // The colour at a point of the target, in texture pixels from the lower left.
    Color32 At(int x, int y) const { return target->DisplayPixels().at(static_cast<std::size_t>(y) * 709 + x); }
    static bool Near(Color32 a, Color32 b) {
        // Encoding shifts colours a little, so each channel may be off by up to 47.
        auto close = [](int u, int v) { return std::abs(u - v) < 48; };
        return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
    }

    Testing::TestServer server;
    VideoPlayer* video = nullptr;
    std::shared_ptr<RenderTexture> target;
    int prepared = 0, loops = 0;
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(VideoPlayerTest, PreparesFromAFileOrAnAddressWithTheFirstFrameDrawn) {
    for (const std::string& url : {ClipFile(), "file://" + ClipFile(), server.Url("/v/clip.ts")}) {
        SCOPED_TRACE(url);
        prepared = 0;
        // Black matches neither bar, so a frame left by the previous address cannot pass the
        // checks below.
        target->Clear(Color32(0, 0, 0, 255));
        video->SetUrl(url);
        video->Prepare();
        EXPECT_TRUE(video->IsPreparing());
        EXPECT_FALSE(video->IsPrepared());
        ASSERT_TRUE(WaitPrepared());
        EXPECT_EQ(prepared, 1);
        EXPECT_FALSE(video->IsPlaying());
        // The first frame: red on the left half, green on the right.
        EXPECT_TRUE(Near(At(150, 118), Color32(255, 0, 0)));
        EXPECT_TRUE(Near(At(550, 118), Color32(0, 200, 0)));
        driver->Step(10);
        EXPECT_EQ(prepared, 1);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, PlayingHandsLaterFramesToTheTextureAndTracksTime) {
    video->SetUrl(server.Url("/v/clip.ts"));
    video->Play();
    // Play on an unprepared player first has to prepare; playing then begins by itself, with no
    // second call.
    EXPECT_FALSE(video->IsPlaying());
    ASSERT_TRUE(WaitPrepared());
    EXPECT_TRUE(video->IsPlaying());
    double start = video->Time();
    // 1.2 s is past the change of bars at one second and still short of the clip's end at 2 s.
    driver->RunFor(1.2);
    EXPECT_NEAR(video->Time() - start, 1.2, 0.02);
    // One second in, the bars have moved on by one: green on the left.
    EXPECT_TRUE(Near(At(150, 118), Color32(0, 200, 0)));
    EXPECT_GE(video->PresentedFrames(), 25);
    EXPECT_NEAR(video->Length(), 2.0, 0.2);

    video->Pause();
    EXPECT_TRUE(video->IsPaused());
    double paused = video->Time();
    int frames = video->PresentedFrames();
    driver->Step(20);
    EXPECT_EQ(video->Time(), paused);
    EXPECT_EQ(video->PresentedFrames(), frames);
    video->Play();
    EXPECT_TRUE(video->IsPlaying());
    video->Stop();
    EXPECT_FALSE(video->IsPrepared());
    EXPECT_EQ(video->Time(), 0);
}

TEST_F(VideoPlayerTest, AStreamThatDoesNotOpenReportsAnError) {
    const std::string urls[] = {(temp.Path() / "none.ts").string(), server.Url("/v/missing.ts"),
                                server.Url("/v/broken.ts")};
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        // Without this the previous address's error would end the next wait immediately.
        errors.clear();
        video->SetUrl(url);
        video->Play();
        // False also covers a timeout, so the count of exactly one error below is what proves the
        // failure was reported.
        EXPECT_FALSE(WaitPrepared());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(url), std::string::npos) << errors[0];
        EXPECT_FALSE(video->IsPlaying());
        EXPECT_FALSE(video->IsPreparing());
    }
    EXPECT_EQ(prepared, 0);
    EXPECT_TRUE(log.Contains("VideoPlayer: ", LogLevel::Error));
}

TEST_F(VideoPlayerTest, TheEndStopsPlaybackOrStartsAgainWhenLooping) {
    for (bool looping : {false, true}) {
        SCOPED_TRACE(looping);
        prepared = loops = 0;
        video->SetUrl(looping ? server.Url("/v/short.ts") : ClipFile());
        video->SetLooping(looping);
        video->Play();
        ASSERT_TRUE(WaitPrepared());
        // 2.5 s is more than two lengths of the one-second clip: a looping player has met the end
        // at least twice, a plain one has stopped.
        driver->RunFor(2.5);
        EXPECT_GE(loops, looping ? 2 : 1);
        EXPECT_EQ(video->IsPlaying(), looping);
        if (looping) EXPECT_GT(video->PresentedFrames(), 25);
        else EXPECT_LE(video->PresentedFrames(), 26);
        video->Stop();
    }
}

TEST_F(VideoPlayerTest, StoppingDuringPreparationDropsItsResult) {
    // The delay keeps the request open, so that Stop arrives during preparation.
    server.SetDelay("GET", "/v/clip.ts", 0.1);
    video->SetUrl(server.Url("/v/clip.ts"));
    video->Prepare();
    driver->Step(1);
    video->Stop();
    target->Clear(Color32(1, 2, 3, 255));
    // Waits for the abandoned work to finish, then allows five frames for delivery; checking
    // earlier could pass merely because the result was still on its way.
    driver->RunUntil([&] { return player->WorkInFlight() == 0; }, 600);
    driver->Step(5);
    EXPECT_EQ(prepared, 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(At(150, 118), Color32(1, 2, 3, 255));
}
