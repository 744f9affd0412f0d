// The photo-capture panel over the camera service.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <vector>

#include "engine/device/camera/CameraSources.hpp"
#include "engine/device/camera/PictureFrameSource.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/AspectRatioFitter.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/Toggle.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "modules/loyalty/camera/CameraViewControl.hpp"
#include "modules/loyalty/camera/DeviceCameraController.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Controls::CameraViewControl;
using Nimbrel::UI::Controls::ToggleControl;

// Builds camera controller and panel by hand instead of loading a scene. The tests call UseCamera,
// MakePanel and SetUpPanel in that order, then press buttons and look at both the panel and the
// frame source behind it.
class CameraViewControlTest : public Testing::PlayerFixture {
protected:
    // The override captures this fixture, so it has to go before the fixture does.
    ~CameraViewControlTest() override { Engine::CameraSources::SetOverride({}); }

    // A device camera filming a 40x30 picture whose bottom-left pixel is red.
    void UseCamera(bool present, Engine::CameraCapabilities capabilities) {
        Engine::Texture2D picture(40, 30);
        std::vector<Engine::Color32> pixels(40 * 30, Engine::Color32(20, 40, 60));
        // Index 0 is pixel (0, 0), the one the capture test reads back to see that the picture was
        // copied the right way up.
        pixels[0] = Engine::Color32(255, 0, 0);
        picture.SetPixels32(pixels);
        std::vector<std::uint8_t> png = picture.EncodeToPNG();
        std::filesystem::path path = temp.Path() / "frame.png";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a frame source opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        std::vector<std::filesystem::path> pictures;
        // Without a camera the source is still created, but it has no picture to film.
        if (present) pictures.push_back(path);
        Engine::CameraSources::SetOverride([pictures, capabilities, this] {
            auto source = std::make_unique<Engine::PictureFrameSource>(pictures, capabilities);
            // Ownership leaves with the return value; this plain pointer lets a test ask the
            // source about torch and focus, and it is null until the factory has run.
            cameraSource = source.get();
            return source;
        });
        camera = MakeObject("Camera")->AddComponent<DeviceCameraController>();
        cameraUi = Engine::RectTransform::Create("CameraUi")->Object();
        camera->ui = cameraUi;
        camera->previewImage = Engine::RectTransform::Create("Preview", cameraUi)->Object()->AddComponent<Engine::RawImage>();
        camera->InitializeCamera();
        // Hidden again after initialisation, so that finding it active later proves that the
        // panel's Setup showed it.
        cameraUi->SetActive(false);
    }

    ButtonControl* MakeButton(const std::string& name, Engine::SceneObject* parent) {
        Engine::SceneObject* object = Engine::RectTransform::Create(name, parent)->Object();
        auto* button = object->AddComponent<Engine::Button>();
        auto* control = object->AddComponent<ButtonControl>();
        control->button = button;
        return control;
    }
    // Both components sit on one object: the image is returned and the fitter goes out through the
    // reference, so one call fills both fields of the panel.
    Engine::RawImage* MakeImage(const std::string& name, Engine::SceneObject* parent, Engine::Ref<Engine::AspectRatioFitter>& fitter) {
        Engine::SceneObject* object = Engine::RectTransform::Create(name, parent)->Object();
        fitter = object->AddComponent<Engine::AspectRatioFitter>();
        return object->AddComponent<Engine::RawImage>();
    }
    void MakePanel() {
        Engine::SceneObject* root = Engine::RectTransform::Create("CameraView")->Object();
        panel = root->AddComponent<CameraViewControl>();
        panel->captureImage = MakeImage("Capture", root, panel->captureAspectFitter);
        panel->resultPanel = Engine::RectTransform::Create("Result", root)->Object();
        panel->resultImage = MakeImage("ResultImage", panel->resultPanel.Get(), panel->resultAspectFitter);
        // Starts hidden, as before a capture. Try again and save are children of this panel, so
        // they are hidden and shown with it.
        panel->resultPanel->SetActive(false);
        panel->noCameraPanel = Engine::RectTransform::Create("NoCamera", root)->Object();
        Engine::SceneObject* torchObject = Engine::RectTransform::Create("Torch", root)->Object();
        auto* toggle = torchObject->AddComponent<Engine::Toggle>();
        auto* torch = torchObject->AddComponent<ToggleControl>();
        torch->toggle = toggle;
        panel->torchToggle = torch;
        panel->focusButton = MakeButton("Focus", root);
        panel->captureButton = MakeButton("CaptureButton", root);
        panel->tryAgainButton = MakeButton("TryAgain", panel->resultPanel.Get());
        panel->saveButton = MakeButton("Save", panel->resultPanel.Get());
        panel->returnButton = MakeButton("Return", root);
        // Gives the new components a frame to start in before a test calls Setup.
        driver->Step();
    }
    void SetUpPanel() {
        panel->Setup([this](std::shared_ptr<Engine::Texture2D> texture) {
            // The answers are counted because a null texture is a valid answer: received alone
            // cannot tell "handed back nothing" from "not called yet".
            ++callbacks;
            received = texture;
        });
    }
    static void Press(ButtonControl* button) { button->button->Press(); }

    DeviceCameraController* camera = nullptr;
    Engine::SceneObject* cameraUi = nullptr;
    Engine::PictureFrameSource* cameraSource = nullptr;
    CameraViewControl* panel = nullptr;
    int callbacks = 0;
    std::shared_ptr<Engine::Texture2D> received;
};

TEST_F(CameraViewControlTest, ACapturedFrameIsACopyThatSaveHandsBackOnce) {
    // Torch without focus makes the panel treat the two abilities separately; the next test turns
    // them round.
    UseCamera(true, {.torch = true, .focus = false});
    MakePanel();
    SetUpPanel();
    EXPECT_TRUE(panel->HasCameraPermission());
    EXPECT_FALSE(panel->noCameraPanel->ActiveSelf());
    EXPECT_TRUE(panel->torchToggle->Object()->ActiveSelf());
    EXPECT_FALSE(panel->focusButton->Object()->ActiveSelf()) << "this camera cannot focus";
    EXPECT_TRUE(camera->IsPlaying());
    EXPECT_TRUE(cameraUi->ActiveSelf());
    // Lets the camera deliver a frame, so that there is a preview texture to compare.
    driver->Step();
    EXPECT_EQ(panel->captureImage->GetTexture(), camera->PreviewTexture());
    EXPECT_FLOAT_EQ(panel->captureAspectFitter->AspectRatio(), 40.f / 30.f);

    panel->torchToggle->SetIsOn(true);
    EXPECT_TRUE(cameraSource->TorchOn());
    Press(panel->captureButton.Get());
    EXPECT_FALSE(cameraSource->TorchOn()) << "capturing turns the torch off";
    EXPECT_TRUE(panel->resultPanel->ActiveSelf());
    std::shared_ptr<Engine::Texture2D> captured = panel->CapturedTexture();
    ASSERT_NE(captured, nullptr);
    // The live preview goes on with the camera, so the capture has to be an object of its own.
    EXPECT_NE(captured, camera->PreviewTexture());
    EXPECT_EQ(captured->Name().size(), 36u);
    EXPECT_EQ(captured->GetPixel32(0, 0), Engine::Color32(255, 0, 0));
    EXPECT_EQ(panel->resultImage->GetTexture(), captured);

    Press(panel->tryAgainButton.Get());
    EXPECT_FALSE(panel->resultPanel->ActiveSelf());
    EXPECT_EQ(panel->CapturedTexture(), nullptr);

    Press(panel->captureButton.Get());
    std::shared_ptr<Engine::Texture2D> second = panel->CapturedTexture();
    // Taken while the panel exists: the reference turns null when the panel is destroyed, which a
    // plain pointer cannot show.
    Engine::Ref<CameraViewControl> alive(panel);
    Press(panel->saveButton.Get());
    // A second save in the same frame, while the panel still exists. It must not call back again.
    panel->Save();
    EXPECT_EQ(callbacks, 1) << "one answer, however often save is pressed";
    // The second picture, not the one that try again threw away.
    EXPECT_EQ(received, second);
    EXPECT_FALSE(camera->IsPlaying());
    EXPECT_FALSE(cameraUi->ActiveSelf());
    driver->Step();
    EXPECT_EQ(alive.Get(), nullptr) << "the panel removed itself";
}

TEST_F(CameraViewControlTest, ReturnHandsBackNothing) {
    UseCamera(true, {.torch = false, .focus = true});
    MakePanel();
    SetUpPanel();
    EXPECT_FALSE(panel->torchToggle->Object()->ActiveSelf());
    EXPECT_TRUE(panel->focusButton->Object()->ActiveSelf());
    Press(panel->focusButton.Get());
    EXPECT_EQ(cameraSource->FocusRequests(), 1);
    driver->Step();
    Press(panel->captureButton.Get());
    // Proves that a picture was there to give, so the null received below is the doing of the
    // return button.
    ASSERT_NE(panel->CapturedTexture(), nullptr);
    Press(panel->returnButton.Get());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(received, nullptr);
}

TEST_F(CameraViewControlTest, WithoutACameraThePanelSaysSoAndSaveGivesNone) {
    // The abilities are claimed although there is nothing to film, so the hidden torch and focus
    // controls below must follow from the missing camera.
    UseCamera(false, {.torch = true, .focus = true});
    MakePanel();
    SetUpPanel();
    EXPECT_FALSE(panel->HasCameraPermission());
    EXPECT_TRUE(panel->noCameraPanel->ActiveSelf());
    EXPECT_FALSE(panel->torchToggle->Object()->ActiveSelf());
    EXPECT_FALSE(panel->focusButton->Object()->ActiveSelf());
    EXPECT_FALSE(cameraUi->ActiveSelf());
    driver->Step(2);
    // Capture still opens the result panel here, with no texture in it, and save then answers once
    // with null.
    Press(panel->captureButton.Get());
    EXPECT_TRUE(panel->resultPanel->ActiveSelf());
    EXPECT_EQ(panel->CapturedTexture(), nullptr);
    Press(panel->saveButton.Get());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(received, nullptr);
}

}  // namespace
