/*
 * Drives the media views on a frame-stepped player against a test server: a video banner, an
 * animation made of numbered pictures, a text-and-picture viewer and an alpha pulse. Where content
 * is downloaded, a test first sets the server's replies, then starts the client, wires the control
 * by hand and assigns the content. Time then moves on through Pump, Step or RunFor, so the outcome
 * of a download is checked after such a call. Pictures are told apart by their width, which
 * SpriteOf and ServeFrames choose and WidthOf reads back. The viewer tests use FakeEntity in place
 * of a downloading record, so the test decides when a picture arrives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/backend/BackendFixture.hpp"
#include "data/media/FontPulsing.hpp"
#include "data/media/GifPlayer.hpp"
#include "data/media/TextAndImageViewerControl.hpp"
#include "data/media/VideoPlayerControl.hpp"
#include "data/models/ITextAndImageEntity.hpp"
#include "engine/device/VideoPlayer.hpp"
#include "engine/image/RenderTexture.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "engine/video/VideoDecoder.hpp"
#include "framework/controls/TextControl.hpp"

using Orvalis::GifPlayer;
using Orvalis::ImagePosition;
using Orvalis::TextAndImageViewerControl;

namespace {

const std::vector<unsigned char>& Clip() {
    // The static local is filled on the first call and kept for the whole run, so the tests that
    // play a video share one encoded clip.
    static std::vector<unsigned char> clip = Engine::MakeTestClip({.seconds = 1});
    return clip;
}

// The width serves as the picture's identity in later checks, so sprites that a test must tell
// apart need different widths.
std::shared_ptr<Engine::Sprite> SpriteOf(int width) {
    auto texture = std::make_shared<Engine::Texture2D>(width, 1);
    texture->Apply();
    return Engine::Sprite::Create(texture);
}

// Yields 0 for a null sprite or one without a texture, so a missing picture fails a width
// comparison instead of crashing the test.
int WidthOf(const std::shared_ptr<Engine::Sprite>& sprite) {
    return sprite && sprite->GetTexture() ? sprite->GetTexture()->Width() : 0;
}

class MediaViewsTest : public Testing::BackendFixture {
protected:
    void StartClient(bool withContentBase = true) {
        // The settings are changed inside the callback given to MakeClient. Clearing
        // productionBackendUrl leaves the production environment without a content base, which the
        // relative-path row of the first test needs.
        MakeClient([&](DatabaseContext& c) {
            c.environmentMode = EnvironmentMode::Production;
            if (!withContentBase) c.productionBackendUrl = "";
        });
        driver->Step(1);
    }

    // Builds a banner with its still image and its video surface as two separate children, so that
    // each can be switched on and off by itself. The references are set before the frame step, so
    // code running in that first frame finds them in place.
    VideoPlayerControl* MakeVideoControl() {
        Engine::SceneObject* root = MakeObject("Banner");
        auto* control = root->AddComponent<VideoPlayerControl>();
        control->_videoPlayer = root->AddComponent<Engine::VideoPlayer>();
        // With play-on-awake off, playback seen later comes from the control and not from the
        // player component starting by itself.
        control->_videoPlayer->SetPlayOnAwake(false);
        control->_imageDisplay = MakeObject("Image", root)->AddComponent<Engine::Image>();
        control->_videoPlayerDisplay = MakeObject("Video", root)->AddComponent<Engine::RawImage>();
        driver->Step(1);
        return control;
    }

    // Frame n of an animation under /gif/a is a picture n pixels wide.
    void ServeFrames(const std::string& base, int count, int widthOffset = 0) {
        // Numbering starts at 1 and is padded to four digits: base "/gif/a" with n = 2 gives
        // "/gif/a0002.jpg", 2 pixels wide. With widthOffset 100 the same frame would be 102 wide,
        // which keeps two animations distinguishable.
        for (int n = 1; n <= count; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "%04d.jpg", n);
            ServePng(base + name, n + widthOffset, 1);
        }
    }
    // Keeps the order in which the server lists its requests and leaves repeats in, so a
    // comparison with an exact list also catches a frame fetched twice or out of turn. Requests
    // without ".jpg" in the path are left out.
    std::vector<std::string> FrameRequests() const {
        std::vector<std::string> paths;
        for (const auto& r : server.Requests())
            if (r.path.find(".jpg") != std::string::npos) paths.push_back(r.path);
        return paths;
    }
    GifPlayer* MakeGif() {
        Engine::SceneObject* object = MakeObject("Gif");
        auto* gif = object->AddComponent<GifPlayer>();
        gif->image = object->AddComponent<Engine::Image>();
        driver->Step(1);
        return gif;
    }
};

// A record with one text and one picture, its picture set and announced by the test.
class FakeEntity : public Orvalis::ITextAndImageEntity {
public:
    std::string text;
    std::shared_ptr<Engine::Sprite> image;
    std::string image1Path = "/gif/a0001.jpg";
    int count = 1;
    ImagePosition position = ImagePosition::Bottom;
    int downloads = 0;
    Engine::Event<int> ready;

    std::string GetText(int) const override { return text; }
    std::shared_ptr<Engine::Sprite> GetImage(int) const override { return image; }
    std::string GetImage1Path(int) const override { return image1Path; }
    int GetImageCount(int) const override { return count; }
    ImagePosition GetImagePosition(int) const override { return position; }
    // Counts the call and delivers nothing; the picture comes through Arrive.
    void DownloadDescriptionImage1(int) override { ++downloads; }
    Engine::Event<int>& OnDescriptionImageReady() override { return ready; }
    void Arrive(std::shared_ptr<Engine::Sprite> sprite, int variation = 0) {
        // The image must be stored before the event is raised, because a handler reading GetImage
        // during the event would otherwise still find the old picture. GetImage ignores its
        // variation, so the number in the event is the one thing that tells variations apart here.
        image = std::move(sprite);
        ready.Raise(variation);
    }
};

}  // namespace

// --- video player control -----------------------------------------------------------------------

TEST_F(MediaViewsTest, PathsTheContentServerCannotServeShowOnlyTheImage) {
    struct Case {
        const char* name;
        bool contentBase;
        const char* path;
        bool withImage;
        // The expected state right after Initialize, without a frame in between. In the rows below
        // it equals withImage: with no playable video, having a still image decides whether the
        // control counts as initialized.
        bool initialized;
    };
    const Case cases[] = {
        {"relative path with an empty content base", false, "/v/clip.ts", true, true},
        {"another host", true, "https://elsewhere.example/v.ts", true, true},
        {"no leading slash", true, "v/clip.ts", true, true},
        {"a user part", true, "@elsewhere.example/v.ts", true, true},
        {"no image and nothing playable", true, "https://elsewhere.example/v.ts", false, false},
        {"image only", true, "", true, true},
        {"nothing at all", true, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new player and a new driver, so no client or control of the previous row
        // takes part. The driver is built on *player and therefore has to be made after it.
        player = std::make_unique<Engine::Player>();
        driver = std::make_unique<Engine::TestDriver>(*player);
        StartClient(c.contentBase);
        VideoPlayerControl* control = MakeVideoControl();
        control->Initialize(c.withImage ? SpriteOf(3) : nullptr, c.path);
        EXPECT_EQ(control->Initialized(), c.initialized);
        EXPECT_FALSE(control->RenderTexture());
        // An empty URL shows that the rejected path was not even handed to the video player,
        // beyond the video surface being hidden.
        EXPECT_TRUE(control->_videoPlayer->Url().empty());
        EXPECT_FALSE(control->_videoPlayerDisplay->Enabled());
        EXPECT_EQ(control->_imageDisplay->Enabled(), c.withImage);
    }
}

// Follows one control through preparing, playing, replacing, resetting and destroying. The test
// holds its own shared pointer to each render texture, so IsCreated() turning false proves an
// explicit release and not just the loss of the last reference.
TEST_F(MediaViewsTest, AVideoPlaysOverTheImageInItsOwnRenderTexture) {
    server.SetBytes("GET", "/v/clip.ts", Clip(), "video/mp2t");
    StartClient();
    VideoPlayerControl* control = MakeVideoControl();
    control->Initialize(SpriteOf(3), "/v/clip.ts");
    ASSERT_TRUE(control->RenderTexture());
    EXPECT_EQ(control->RenderTexture()->Width(), 709);
    EXPECT_EQ(control->RenderTexture()->Height(), 236);
    EXPECT_EQ(control->RenderTexture()->Depth(), 16);
    EXPECT_EQ(control->_videoPlayerDisplay->GetTexture(), control->RenderTexture());
    // The relative path has been joined to the content server's base.
    EXPECT_EQ(control->_videoPlayer->Url(), server.Url("/v/clip.ts"));
    // A still image alone does not complete initialization while a playable video is pending; that
    // happens once the video is prepared, as the Pump below waits for.
    EXPECT_FALSE(control->Initialized());
    EXPECT_TRUE(control->_imageDisplay->Enabled()) << "the still image shows while the video prepares";
    EXPECT_FALSE(control->_videoPlayerDisplay->Enabled());

    ASSERT_TRUE(Pump([&] { return control->Initialized(); }));
    EXPECT_TRUE(control->_videoPlayerDisplay->Enabled());
    EXPECT_TRUE(control->_videoPlayer->IsPlaying());

    // A new video replaces the texture; the old one is released.
    std::shared_ptr<Engine::RenderTexture> first = control->RenderTexture();
    // Called without ResetVideoPlayer in between, so Initialize itself has to let go of the
    // previous texture.
    control->Initialize(SpriteOf(3), "/v/clip.ts");
    EXPECT_NE(control->RenderTexture(), first);
    EXPECT_FALSE(first->IsCreated());

    std::shared_ptr<Engine::RenderTexture> second = control->RenderTexture();
    // A reset undoes both halves: the texture is detached from the player and from the surface as
    // well as released, and the still image loses its sprite and is switched off.
    control->ResetVideoPlayer();
    EXPECT_FALSE(control->Initialized());
    EXPECT_FALSE(control->RenderTexture());
    EXPECT_FALSE(second->IsCreated());
    EXPECT_FALSE(control->_videoPlayer->TargetTexture());
    EXPECT_FALSE(control->_videoPlayerDisplay->GetTexture());
    EXPECT_FALSE(control->_imageDisplay->GetSprite());
    EXPECT_FALSE(control->_imageDisplay->Enabled());
    EXPECT_TRUE(control->_videoPlayer->Url().empty());

    control->Initialize(nullptr, "/v/clip.ts");
    std::shared_ptr<Engine::RenderTexture> third = control->RenderTexture();
    // Destroys the control while its video is still pending, without a reset first, so the release
    // has to come from the destruction itself.
    Engine::DestroyImmediate(control->Object());
    EXPECT_FALSE(third->IsCreated()) << "released with the control";
}

TEST_F(MediaViewsTest, ABrokenStreamLeavesTheImageReadyButNothingElse) {
    server.SetText("GET", "/v/broken.ts", "not a video");
    StartClient();
    for (bool withImage : {true, false}) {
        SCOPED_TRACE(withImage);
        VideoPlayerControl* control = MakeVideoControl();
        control->Initialize(withImage ? SpriteOf(3) : nullptr, "/v/broken.ts");
        // The decoder's failure is awaited through its error log entry; the two extra steps give
        // the control frames in which to react to it.
        ASSERT_TRUE(Pump([&] { return log.Contains("VideoPlayer: ", Engine::LogLevel::Error); }));
        driver->Step(2);
        EXPECT_EQ(control->Initialized(), withImage);
        EXPECT_FALSE(control->_videoPlayerDisplay->Enabled());
        // Without this the second round would find the first round's error at once and check its
        // control before its own stream had failed.
        log.Clear();
    }
}

TEST_F(MediaViewsTest, EnabledAgainTheVideoPreparesAgainAndPlays) {
    server.SetBytes("GET", "/v/clip.ts", Clip(), "video/mp2t");
    StartClient();
    VideoPlayerControl* control = MakeVideoControl();
    control->Initialize(SpriteOf(3), "/v/clip.ts");
    ASSERT_TRUE(Pump([&] { return control->_videoPlayer->IsPlaying(); }));
    // Deactivating the object discards the prepared state. Initialize is not called again below,
    // so reactivation alone must prepare and start the video.
    control->Object()->SetActive(false);
    EXPECT_FALSE(control->_videoPlayer->IsPrepared());
    control->Object()->SetActive(true);
    ASSERT_TRUE(Pump([&] { return control->_videoPlayer->IsPlaying(); }));
}

// --- animated image player ----------------------------------------------------------------------

TEST_F(MediaViewsTest, OneFrameNeedsNoDownloadAndKeepsTheStillImage) {
    StartClient();
    GifPlayer* gif = MakeGif();
    auto still = SpriteOf(50);
    gif->AssignSprites(still, "/gif/a0001.jpg", 1);
    EXPECT_TRUE(gif->Initialized());
    // Two seconds is longer than the one-second frame time, so a slideshow started by mistake
    // would have had time to request or show something.
    driver->RunFor(2);
    EXPECT_TRUE(FrameRequests().empty());
    EXPECT_EQ(gif->Image()->GetSprite(), still);
}

TEST_F(MediaViewsTest, FramesDownloadInTurnThenCycleOncePerSecond) {
    ServeFrames("/gif/a", 3);
    StartClient();
    GifPlayer* gif = MakeGif();
    gif->Clear();
    // The count includes the frame named in the path: 3 means a0001 to a0003, and the numbers
    // after the first are derived from that path.
    gif->AssignSprites(SpriteOf(50), "/gif/a0001.jpg", 3);
    EXPECT_FALSE(gif->Initialized());
    ASSERT_TRUE(Pump([&] { return gif->IsSlideshowStarted(); }));
    EXPECT_EQ(FrameRequests(), (std::vector<std::string>{"/gif/a0001.jpg", "/gif/a0002.jpg", "/gif/a0003.jpg"}));
    EXPECT_TRUE(gif->Initialized());
    EXPECT_EQ(WidthOf(gif->Image()->GetSprite()), 50) << "the still image stays until the first second is up";
    std::vector<int> shown;
    // The half second moves the samples away from the moments of change. They fall about 1.5, 2.5,
    // 3.5 and 4.5 seconds after the start and read widths 2, 3, 1, 2: the still image takes the
    // first second, frame 2 follows it, and frame 1 first appears after the wrap.
    driver->RunFor(0.5);  // look in the middle of each second
    for (int second = 0; second < 4; ++second) {
        driver->RunFor(1.0);
        shown.push_back(WidthOf(gif->Image()->GetSprite()));
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 1, 2}));
}

TEST_F(MediaViewsTest, TheSameCountWithoutClearDownloadsNothingAndStopsAtTheStillImage) {
    ServeFrames("/gif/a", 2);
    StartClient();
    GifPlayer* gif = MakeGif();
    gif->AssignSprites(SpriteOf(50), "/gif/a0001.jpg", 2);
    ASSERT_TRUE(Pump([&] { return gif->IsSlideshowStarted(); }));
    // Forgets the requests of the first animation, so the check below sees just those caused by
    // the second assignment.
    server.ClearRequests();
    auto still = SpriteOf(60);
    // The path differs but the count is the same and Clear was not called, so the new path leads
    // to no download. A caller that switches to another animation of equal length must call Clear
    // first.
    gif->AssignSprites(still, "/gif/b0001.jpg", 2);
    driver->RunFor(3);
    EXPECT_TRUE(FrameRequests().empty());
    EXPECT_FALSE(gif->IsSlideshowStarted());
    EXPECT_EQ(gif->Image()->GetSprite(), still);
}

TEST_F(MediaViewsTest, AReassignmentMidDownloadDropsTheEarlierFrames) {
    ServeFrames("/gif/a", 3);
    ServeFrames("/gif/b", 2, 100);  // b's frames are 101 and 102 wide
    // Holds back a's second frame so that the reassignment falls while that request is open.
    server.SetDelay("GET", "/gif/a0002.jpg", 0.15);
    StartClient();
    GifPlayer* gif = MakeGif();
    gif->AssignSprites(SpriteOf(50), "/gif/a0001.jpg", 3);
    // Waits until the server has seen the delayed request; reassigning earlier would not exercise
    // a frame that is already on its way.
    ASSERT_TRUE(Pump([&] { return server.RequestsTo("GET", "/gif/a0002.jpg").size() == 1; }));
    gif->Clear();
    gif->AssignSprites(SpriteOf(60), "/gif/b0001.jpg", 2);
    ASSERT_TRUE(Pump([&] { return gif->IsSlideshowStarted(); }));
    // Let a's late frame arrive: it must neither join b's frames nor start a second chain.
    ASSERT_TRUE(server.WaitForDroppedConnections(0, 0));
    driver->RunFor(0.5);
    ASSERT_EQ(gif->Frames().size(), 2u);
    EXPECT_EQ(WidthOf(gif->Frames()[0]), 101);
    EXPECT_EQ(WidthOf(gif->Frames()[1]), 102);
    // Had a's chain survived, its late second frame would have led to a request for the third. The
    // single request for b0001 below likewise rules out a second chain over b.
    EXPECT_TRUE(server.RequestsTo("GET", "/gif/a0003.jpg").empty());
    EXPECT_EQ(server.RequestsTo("GET", "/gif/b0001.jpg").size(), 1u);
}

TEST_F(MediaViewsTest, AFrameArrivingAfterClearIsDropped) {
    ServeFrames("/gif/a", 2);
    server.SetDelay("GET", "/gif/a0001.jpg", 0.1);
    StartClient();
    GifPlayer* gif = MakeGif();
    gif->AssignSprites(SpriteOf(50), "/gif/a0001.jpg", 2);
    driver->Step(1);
    gif->Clear();
    // One second is well beyond the 0.1 second delay, so the reply has had time to arrive and be
    // discarded. An accepted first frame would show in Frames() or as a request for a0002.
    driver->RunFor(1.0);
    EXPECT_TRUE(gif->Frames().empty());
    EXPECT_TRUE(server.RequestsTo("GET", "/gif/a0002.jpg").empty());
}

TEST_F(MediaViewsTest, AFailedFrameLeavesAGapAndTheChainGoesOn) {
    ServeFrames("/gif/a", 3);
    server.SetStatus("GET", "/gif/a0002.jpg", 404);
    StartClient();
    GifPlayer* gif = MakeGif();
    gif->AssignSprites(SpriteOf(50), "/gif/a0001.jpg", 3);
    ASSERT_TRUE(Pump([&] { return gif->IsSlideshowStarted(); }));
    // The failed frame keeps its slot as a null entry, so the positions of the later frames and
    // the length of the cycle stay as they were.
    ASSERT_EQ(gif->Frames().size(), 3u);
    EXPECT_FALSE(gif->Frames()[1]);
    // After 1.5 seconds the slideshow is in the middle of its second step, which belongs to index
    // 1, the empty slot.
    driver->RunFor(1.5);
    EXPECT_FALSE(gif->Image()->GetSprite()) << "a frame that failed shows no picture for its second";
}

// --- text and image viewer ----------------------------------------------------------------------

class ViewerTest : public MediaViewsTest {
protected:
    // Builds Viewer > Content with the children Image, Graphic and Text, in that order. None of
    // the orders expected below matches it, so the first assignment must really move the children.
    // The references are wired before the closing step.
    void SetUp() override {
        ServeFrames("/gif/a", 2);
        StartClient();
        Engine::RectTransform* root = Engine::RectTransform::Create("Viewer");
        auto* scroll = root->Object()->AddComponent<Engine::ScrollRect>();
        content = Engine::RectTransform::Create("Content", root->Object());
        scroll->SetContent(content);
        viewer = root->Object()->AddComponent<TextAndImageViewerControl>();
        viewer->scrollRect = scroll;
        gif = MakeObject("Image", content->Object())->AddComponent<GifPlayer>();
        gif->image = gif->Object()->AddComponent<Engine::Image>();
        graphic = Engine::RectTransform::Create("Graphic", content->Object());
        auto* textObject = Engine::RectTransform::Create("Text", content->Object())->Object();
        auto* text = textObject->AddComponent<Nimbrel::UI::Controls::TextControl>();
        text->text = textObject->AddComponent<Engine::Text>();
        viewer->imageControl = gif;
        viewer->_graphicDisplayTransform = graphic;
        viewer->textControl = text;
        driver->Step(1);
    }
    // Reads the names in sibling order, which is how the tests see where the viewer has placed the
    // picture and the text.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (auto* child : content->Object()->Children()) names.push_back(child->Name());
        return names;
    }
    std::string Text() const { return viewer->textControl->Text(); }

    Engine::RectTransform* content = nullptr;
    Engine::RectTransform* graphic = nullptr;
    TextAndImageViewerControl* viewer = nullptr;
    GifPlayer* gif = nullptr;
};

TEST_F(ViewerTest, ThePictureStandsAboveOrBelowTheText) {
    struct Case {
        ImagePosition position;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {ImagePosition::Top, {"Graphic", "Image", "Text"}},
        {ImagePosition::Bottom, {"Text", "Image", "Graphic"}},
        {ImagePosition::TopAndBottom, {"Text", "Image", "Graphic"}},
    };
    // The same viewer is reused, so each row starts from the arrangement the last one left.
    // TopAndBottom expects the same order as Bottom.
    for (const auto& c : cases) {
        auto entity = std::make_shared<FakeEntity>();
        entity->text = "Opis";
        entity->position = c.position;
        // The picture is present before Assign, so it shows at once without an event. The viewer
        // still asks for one download, as the last check of the row confirms.
        entity->image = SpriteOf(9);
        viewer->Init();
        viewer->Assign(entity, 0);
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(Text(), "Opis");
        EXPECT_TRUE(gif->Object()->ActiveSelf());
        EXPECT_EQ(entity->downloads, 1);
    }
}

TEST_F(ViewerTest, TextOnlyRecordsAndNoRecord) {
    auto entity = std::make_shared<FakeEntity>();
    entity->text = "Samo tekst";
    entity->count = 0;
    viewer->Init();
    // Init hides the picture object; with an image count of 0, Assign leaves it hidden and
    // requests nothing.
    EXPECT_FALSE(gif->Object()->ActiveSelf());
    viewer->Assign(entity, 0);
    EXPECT_EQ(Text(), "Samo tekst");
    EXPECT_FALSE(gif->Object()->ActiveSelf());
    EXPECT_EQ(entity->downloads, 0);

    // Puts a picture in place first, so that the null record is seen to remove it along with the
    // text.
    gif->image->SetSprite(SpriteOf(4));
    viewer->Assign(nullptr, 0);
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(gif->image->GetSprite());
    viewer->OverrideSetText("Formatirano");
    EXPECT_EQ(Text(), "Formatirano");
}

TEST_F(ViewerTest, ALatePictureOfAnEarlierRecordOrVariationIsIgnored) {
    auto first = std::make_shared<FakeEntity>();   // its picture is still on its way
    auto second = std::make_shared<FakeEntity>();  // its picture is not either
    viewer->Init();
    viewer->Assign(first, 0);
    viewer->Init();
    viewer->Assign(second, 0);
    // The first record raises its event after the viewer has moved on to the second. The variation
    // matches, so the viewer has to tell the two records apart.
    first->Arrive(SpriteOf(11));
    EXPECT_FALSE(gif->Object()->ActiveSelf()) << "the earlier record's picture must not show";
    EXPECT_FALSE(gif->image->GetSprite());

    // The entity already holds the picture here, so just the variation number keeps it hidden. The
    // mismatch must not end the subscription either, or the matching event on the next raise would
    // go unheard.
    second->Arrive(SpriteOf(22), 1);  // another variation
    EXPECT_FALSE(gif->Object()->ActiveSelf());
    second->Arrive(SpriteOf(22), 0);
    EXPECT_TRUE(gif->Object()->ActiveSelf());
    EXPECT_EQ(WidthOf(gif->image->GetSprite()), 22);
    EXPECT_EQ(second->ready.Count(), 0u) << "the handler removes itself";
    EXPECT_EQ(first->ready.Count(), 0u);
}

// --- pulsing ------------------------------------------------------------------------------------

TEST_F(MediaViewsTest, PulsingFadesInAndOutOverThreeSeconds) {
    auto* object = MakeObject("Pulse");
    auto* group = object->AddComponent<Engine::CanvasGroup>();
    // Starts fully visible, so the zero after the first frame must come from the pulse.
    group->SetAlpha(1);
    auto* pulse = object->AddComponent<FontPulsing>();
    pulse->canvasGroup = group;
    driver->SetFrameLength(0.25);
    driver->Step(1);
    EXPECT_FLOAT_EQ(group->Alpha(), 0) << "starts hidden";
    struct Case {
        // Frames to advance from the previous row, not from the start.
        int frames;
        float alpha;
    };
    // After n frames the alpha reads the curve at (n - 1) x 0.25 s.
    const Case cases[] = {{3, 0.5f}, {3, 1.f}, {3, 0.5f}, {3, 0.f}, {3, 0.5f}};
    // The setup step counts as frame 1. The rows then end on frames 4, 7, 10, 13 and 16, which
    // read the curve at 0.75, 1.5, 2.25, 3 and 3.75 seconds: half, full, half, hidden, and half
    // again in the second cycle.
    for (const auto& c : cases) {
        driver->Step(c.frames);
        EXPECT_NEAR(group->Alpha(), c.alpha, 1e-4f);
    }
}
