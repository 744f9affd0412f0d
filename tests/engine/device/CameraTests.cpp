// The device camera on picture files, and the live scanner reading its frames.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/camera/CameraSources.hpp"
#include "engine/device/camera/DeviceCamera.hpp"
#include "engine/device/camera/PictureFrameSource.hpp"
#include "engine/device/camera/V4L2FrameSource.hpp"
#include "engine/device/codes/CodeDecodeController.hpp"
#include "engine/device/codes/CodeWriter.hpp"
#include "engine/image/Texture2D.hpp"
#include "support/PlayerFixture.hpp"

using namespace Engine;

namespace {

class CameraTest : public Testing::PlayerFixture {
protected:
    // The override is static and outlives a test. The one UsePictures installs captures this
    // fixture, so an empty one has to replace it before the fixture goes.
    ~CameraTest() override { CameraSources::SetOverride({}); }

    // Saves the picture losslessly, so pixel values can be compared exactly later. The stream is a
    // temporary that closes at the end of its statement, so the whole file is on disk before the
    // path is returned.
    std::filesystem::path WritePicture(const std::string& name, const Texture2D& picture) {
        std::filesystem::path path = temp.Path() / name;
        std::vector<std::uint8_t> png = picture.EncodeToPNG();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return path;
    }
    // A camera frame of 640x360 showing `code` in its middle.
    std::filesystem::path CodeFrame(const std::string& name, const std::string& code, CodeFormat format) {
        // The code has to be one the writer accepts in this format, since a refused text gives a
        // null image. The offsets below use the image's real size: one of exactly 300x120 starts
        // at column (640-300)/2 = 170 and row (360-120)/2 = 120, which is index 120*640+170 =
        // 76970.
        std::shared_ptr<Texture2D> image = CodeWriter::Draw(code, format, 300, 120);
        Texture2D frame(640, 360);
        std::vector<Color32> pixels(640 * 360, Color32(90, 90, 90));
        for (int y = 0; y < image->Height(); ++y)
            for (int x = 0; x < image->Width(); ++x)
                pixels[static_cast<std::size_t>(y + (360 - image->Height()) / 2) * 640 + x + (640 - image->Width()) / 2] =
                    image->GetPixel32(x, y);
        frame.SetPixels32(pixels);
        return WritePicture(name, frame);
    }
    // Installs a factory, not a source: opening a camera and each later Switch call it for a fresh
    // one. The list and capabilities are captured by value because the factory runs after this
    // method has returned.
    void UsePictures(std::vector<std::filesystem::path> pictures, CameraCapabilities capabilities = {}) {
        CameraSources::SetOverride([pictures, capabilities, this] {
            auto source = std::make_unique<PictureFrameSource>(pictures, capabilities);
            lastSource = source.get();
            return source;
        });
    }
    // Set by the factory of UsePictures just before it gives the source away. It doesn't own the
    // source, so use it only while the camera still holds that source.
    PictureFrameSource* lastSource = nullptr;
};

TEST_F(CameraTest, NoCameraMeansNoDeviceCamera) {
    std::string error;
    // A source without pictures counts as no camera, and so does a factory that returns null. A
    // listed picture that can't be found fails as well, but with an error that names the file.
    UsePictures({});
    EXPECT_EQ(DeviceCamera::Open(CameraFacing::Back, &error), nullptr);
    EXPECT_EQ(error, "no camera");
    CameraSources::SetOverride([] { return std::unique_ptr<CameraFrameSource>(); });
    EXPECT_EQ(DeviceCamera::Open(CameraFacing::Back, &error), nullptr);
    UsePictures({temp.Path() / "missing.png"});
    EXPECT_EQ(DeviceCamera::Open(CameraFacing::Back, &error), nullptr);
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    EXPECT_EQ(DeviceCamera::Active(), nullptr);
    // A machine without video devices, or with video nodes that capture nothing.
    EXPECT_FALSE(V4L2FrameSource(temp.Path()).Open(CameraFacing::Back, error));
    EXPECT_EQ(error, "no camera");
    // The name fits a video node but the content is an ordinary file, so the device search has to
    // look past the name.
    std::ofstream(temp.Path() / "video0") << "not a device";
    EXPECT_TRUE(V4L2FrameSource::CaptureDevices(temp.Path()).empty());
    EXPECT_FALSE(V4L2FrameSource(temp.Path()).Open(CameraFacing::Front, error));
}

TEST_F(CameraTest, ThePreviewExistsFromOpeningAndFramesFlowOnlyWhilePlaying) {
    // One capability is on and the other off, so the checks below can tell a request that is
    // passed on from one that is dropped.
    UsePictures({CodeFrame("a.png", "AB-12", CodeFormat::Code128)}, {.torch = true, .focus = false});
    std::unique_ptr<DeviceCamera> camera = DeviceCamera::Open(CameraFacing::Back);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(DeviceCamera::Active(), camera.get());
    ASSERT_NE(camera->PreviewTexture(), nullptr) << "a camera that opened has a preview texture";
    EXPECT_EQ(camera->Width(), 640);
    EXPECT_EQ(camera->Height(), 360);
    EXPECT_TRUE(camera->Capabilities().torch);
    EXPECT_FALSE(camera->Capabilities().focus);
    int started = 0;
    camera->OnStarted.Subscribe([&] { ++started; });

    // Steps before Play show nothing, although the texture and its size have been there since
    // opening.
    driver->Step(3);
    EXPECT_EQ(camera->FramesShown(), 0u);
    EXPECT_TRUE(camera->Play());
    driver->Step(3);
    // One frame is shown per step, and a single picture is enough to supply all three.
    EXPECT_EQ(camera->FramesShown(), 3u);
    EXPECT_EQ(started, 1) << "raised once per start, with the first frame";
    // The code sits in the middle, so the corner holds the grey background. Finding it here proves
    // the picture's pixels reached the texture.
    EXPECT_EQ(camera->PreviewTexture()->GetPixel32(0, 0), Color32(90, 90, 90));

    camera->SetTorch(true);
    EXPECT_TRUE(lastSource->TorchOn());
    camera->Focus();
    EXPECT_EQ(lastSource->FocusRequests(), 0) << "no focus on this camera";
    // Stopping keeps the count at 3 instead of clearing it. OnStarted is raised again only once
    // the next Play has shown a frame, which makes two starts in all.
    camera->Stop();
    driver->Step(2);
    EXPECT_EQ(camera->FramesShown(), 3u);
    camera->Play();
    driver->Step();
    EXPECT_EQ(started, 2);
    // Destroying the camera clears the active one. The step after it checks that a frame still
    // runs once the camera is gone.
    camera.reset();
    EXPECT_EQ(DeviceCamera::Active(), nullptr);
    driver->Step();
}

TEST_F(CameraTest, SwitchingMovesToTheOtherCameraAndKeepsPlaying) {
    UsePictures({CodeFrame("a.png", "AB-12", CodeFormat::Code128)});
    std::unique_ptr<DeviceCamera> camera = DeviceCamera::Open(CameraFacing::Back);
    ASSERT_TRUE(camera);
    camera->Play();
    // Switch calls the factory again, so lastSource now points at the front source and the pointer
    // to the back one must not be used any more.
    EXPECT_TRUE(camera->Switch());
    EXPECT_EQ(camera->Facing(), CameraFacing::Front);
    EXPECT_EQ(lastSource->Facing(), CameraFacing::Front);
    EXPECT_TRUE(camera->IsPlaying());
    driver->Step();
    EXPECT_EQ(camera->FramesShown(), 1u);

    // A front camera of another frame size fills the same preview texture.
    std::shared_ptr<Texture2D> preview = camera->PreviewTexture();
    Texture2D small(320, 180);
    // Replacing the override doesn't touch the running camera; the new factory is first used by
    // the Switch below.
    UsePictures({WritePicture("small.png", small)});
    EXPECT_TRUE(camera->Switch());
    // Whoever already holds the preview keeps a valid texture, because its content and size change
    // while the object stays. The new height is checked after a step, when a frame of the new
    // source has been shown.
    EXPECT_EQ(camera->PreviewTexture(), preview);
    EXPECT_EQ(camera->Width(), 320);
    driver->Step();
    EXPECT_EQ(preview->Height(), 180);

    // The other camera does not open: the current one stays.
    CameraSources::SetOverride([] { return std::make_unique<PictureFrameSource>(std::vector<std::filesystem::path>{}); });
    // Two switches have led from back to front and to back again, so a failed third one must leave
    // the back camera playing.
    EXPECT_FALSE(camera->Switch());
    EXPECT_EQ(camera->Facing(), CameraFacing::Back);
    EXPECT_TRUE(camera->IsPlaying());
    driver->Step();
    // The count runs on across switches: one frame after the first, one after the second and one
    // after the failed attempt.
    EXPECT_EQ(camera->FramesShown(), 3u);
}

// Adds nothing to the camera fixture; it only groups the scanning tests under their own name.
class LiveScanTest : public CameraTest {};

TEST_F(LiveScanTest, CodesInCameraFramesArriveOnTheMainThreadWhileWorking) {
    // The first picture is a plain frame without a code.
    Texture2D plain(640, 360);
    plain.SetPixels32(std::vector<Color32>(640 * 360, Color32(90, 90, 90)));
    // The code is given with 12 digits, so the writer adds the check digit and the scanner later
    // reports 13.
    UsePictures({WritePicture("plain.png", plain), CodeFrame("ean.png", "400638133393", CodeFormat::EAN13)});
    std::unique_ptr<DeviceCamera> camera = DeviceCamera::Open(CameraFacing::Back);
    ASSERT_TRUE(camera);
    // The decoder is never handed the camera; it has to find the frames of the open one itself.
    auto* decoder = MakeObject("Decoder")->AddComponent<CodeDecodeController>();
    std::vector<DecodedCode> found;
    decoder->OnScanFinished.Subscribe(decoder, [&](const DecodedCode& code) { found.push_back(code); });

    camera->Play();
    driver->Step(5);
    EXPECT_EQ(decoder->FramesScanned(), 0) << "nothing is read before the work starts";
    decoder->StartWork();
    // Decoding ends on a worker at no fixed step, so the test waits for a condition with an upper
    // bound instead of counting steps.
    ASSERT_TRUE(driver->RunUntil([&] { return !found.empty(); }, 600));
    EXPECT_EQ(found.front(), (DecodedCode{"4006381333931", CodeFormat::EAN13}));

    // A frame out on a worker when the work stops is never reported.
    ASSERT_TRUE(driver->RunUntil([&] { return decoder->FrameInFlight(); }, 600));
    // Taken while a frame is still out. Codes reported up to now are counted, so a higher number
    // later can only come from after the stop.
    std::size_t before = found.size();
    decoder->StopWork();
    ASSERT_TRUE(driver->RunUntil([&] { return !decoder->FrameInFlight(); }, 600));
    // The worker has finished by now; the extra steps give a late result the chance to show up.
    driver->Step(5);
    EXPECT_EQ(found.size(), before);
    EXPECT_FALSE(decoder->FrameInFlight());
}

TEST_F(LiveScanTest, AStillPictureIsDecodedOnAWorker) {
    auto* decoder = MakeObject("Decoder")->AddComponent<CodeDecodeController>();
    std::shared_ptr<Texture2D> qr = CodeWriter::Draw("Čokolada", CodeFormat::QRCode);
    // The outer optional tells whether the answer has come, the inner one whether a code was
    // found. A single optional couldn't tell "not yet" from "no code".
    std::optional<std::optional<DecodedCode>> result;
    decoder->DecodeAsync(qr).Then([&](const std::optional<DecodedCode>& code) { result = code; });
    ASSERT_TRUE(driver->RunUntil([&] { return result.has_value(); }, 600));
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->text, "Čokolada");
    // Without the reset the first answer would pass for the second. A null picture is answered at
    // once with no code, so no step is run before the check.
    result.reset();
    decoder->DecodeAsync(nullptr).Then([&](const std::optional<DecodedCode>& code) { result = code; });
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
}

}  // namespace
