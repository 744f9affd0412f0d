// The photo slot and its imports on the app's main scene: the gallery through the in-app
// picker over a folder of its own, the camera over pictures filmed as frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/device/camera/CameraSources.hpp"
#include "engine/device/camera/PictureFrameSource.hpp"
#include "engine/device/gallery/GalleryPicker.hpp"
#include "engine/device/gallery/InAppPicturePicker.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "modules/invoices/controller/InvoicesController.hpp"
#include "modules/invoices/controls/InvoiceImageControl.hpp"
#include "modules/invoices/screens/InvoiceImageScreens.hpp"
#include "modules/invoices/windows/ImageViewerWindow.hpp"
#include "modules/invoices/windows/InvoiceImageViewerWindow.hpp"
#include "modules/loyalty/camera/CameraViewControl.hpp"
#include "modules/loyalty/camera/DeviceCameraController.hpp"
#include "shell/windows/DialogWindow.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "tests/modules/invoices/InvoicesFixture.hpp"

namespace {

using namespace InvoicesTesting;
using Nimbrel::UI::Controls::CameraViewControl;
using Orvalis::ImageViewerWindow;
using Orvalis::InvoiceImageViewerWindow;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoiceImageControl;
using Orvalis::UI::Windows::DialogWindow;
using Orvalis::UI::Windows::MessageWindow;

// Replaces the two sources of pictures with files: the gallery reads a temporary folder and the
// camera plays given pictures as frames. Tests begin with OpenWith, since the slot and message
// helpers need the opened scene.
class InvoiceImageControlTests : public InvoicesFixture {
protected:
    // The override is static and would otherwise reach into later tests. This runs before the base
    // fixture is destroyed.
    ~InvoiceImageControlTests() override { Engine::CameraSources::SetOverride({}); }

    // The app with the module open, the gallery over `folder` and the camera filming `frames`.
    void OpenWith(std::vector<std::filesystem::path> frames = {}) {
        // The frames are captured by value because the factory can be called long after OpenWith
        // has returned, and again for each new capture. Without frames it hands out no source, as
        // on a device with no camera.
        Engine::CameraSources::SetOverride([frames]() -> std::unique_ptr<Engine::CameraFrameSource> {
            if (frames.empty()) return nullptr;
            return std::make_unique<Engine::PictureFrameSource>(frames, Engine::CameraCapabilities{true, true});
        });
        folder = temp.Path() / "pictures";
        std::filesystem::create_directories(folder);
        // The picker's backend and folder are static settings, put in place before the app opens
        // so that no import can start with others.
        Engine::GalleryPicker::SetBackend(Engine::GalleryPicker::Backend::InApp);
        Engine::GalleryPicker::SetPicturesFolder(folder);
        Open();
        // Only after Open, because the controller's instance belongs to the opened app.
        DeviceCameraController::Instance->InitializeCamera();
        windows->SetOnboardingEnabled(false);
    }

    // The parent folder must already exist, since opening a stream does not create it: `folder` is
    // usable only after OpenWith. Returning the path lets a call stand directly in the list of
    // frames.
    std::filesystem::path WritePicture(const std::filesystem::path& path, int width, int height) {
        std::vector<std::uint8_t> png = Photo("x", width, height)->EncodeToPNG();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anyone reads it or changes its time.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return path;
    }

    // A slot holding a picture named `name`, as the edit window makes them.
    InvoiceImageControl* Slot(const std::string& name) {
        InvoiceImageControl* slot = Orvalis::Invoices::BuildInvoiceImageControl(scene);
        driver->Step();
        // Set as an unchanged picture, so a slot that is dirty later was made so by the step under
        // test.
        slot->SetImage(Photo(name, 80, 60), false);
        return slot;
    }

    MessageWindow* Message() { return windows->GetWindow<MessageWindow>(); }
    std::string MessageShown() {
        MessageWindow* message = Message();
        return message && message->IsOpen() ? message->MessageText() : std::string();
    }
    Engine::InAppPicturePicker* Picker() {
        // The picker opens some frames after the request. If it never does, the result is null, so
        // callers check it before use.
        driver->RunUntil([] { return Engine::InAppPicturePicker::Current.Get() != nullptr; }, 600);
        return Engine::InAppPicturePicker::Current.Get();
    }

    std::filesystem::path folder;
};

TEST_F(InvoiceImageControlTests, ThreeGalleryPicturesWithABadSecondDeliverTheOthersThenOneError) {
    OpenWith();
    // The in-app picker lists the newest first and hands the marked ones back in list order.
    WritePicture(folder / "one.png", 300, 200);
    // Carries a picture's extension, so the picker lists it, but its content cannot be decoded.
    std::ofstream(folder / "two.png") << "not a picture";
    WritePicture(folder / "three.png", 200, 300);
    const auto now = std::filesystem::file_time_type::clock::now();
    // The times are set by hand because files written in quick succession could share one. With
    // ages of 10, 20 and 30 seconds the list runs one, two, three, which puts the bad file in the
    // middle.
    std::filesystem::last_write_time(folder / "one.png", now - std::chrono::seconds(10));
    std::filesystem::last_write_time(folder / "two.png", now - std::chrono::seconds(20));
    std::filesystem::last_write_time(folder / "three.png", now - std::chrono::seconds(30));

    std::vector<std::shared_ptr<Engine::Texture2D>> delivered;
    int errors = 0;
    int messageOpenings = 0;
    // The event is static and outlives the test, and the scene's teardown closes windows after
    // this body's locals are gone: the handler goes when the body ends.
    struct Listening {
        Engine::Connection id;
        ~Listening() { Nimbrel::UI::Views::Window::OnWindowOpenStateUpdated.Unsubscribe(id); }
    } listening{Nimbrel::UI::Views::Window::OnWindowOpenStateUpdated.Subscribe(
        scene, [&](Nimbrel::UI::Views::Window* window, bool isOpen, bool wasOpen) {
            // Counts only changes from closed to open. A message closed and reopened for each
            // picture would give 3 instead of 1.
            if (window == Message() && isOpen && !wasOpen) ++messageOpenings;
        })};
    // The first callback runs once for each loaded picture, the second when something failed. Both
    // write to this test's locals.
    InvoiceImageControl::ImportFromGallery(
        "", [&](std::shared_ptr<Engine::Texture2D> picture) { delivered.push_back(picture); }, [&] { ++errors; });
    Engine::InAppPicturePicker* picker = Picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->Multiple());
    EXPECT_EQ(log.Count("Permission result: "), 1);
    ASSERT_EQ(picker->Pictures().size(), 3u);
    ASSERT_EQ(picker->Pictures()[1].filename(), "two.png");
    for (int i : {0, 1, 2}) picker->Choose(i);
    picker->Confirm();
    // After two frames only the first path may be in the log: the other two wait for their turn.
    driver->Step(2);
    EXPECT_EQ(MessageShown(), "Učitavanje fotografije iz galerije...");
    EXPECT_EQ(log.Count("Image path: "), 1) << "one path at a time";
    // One long step of 0.9 seconds, just short of the one-second wait before a picture loads.
    driver->Step(1, 0.9);
    EXPECT_TRUE(delivered.empty()) << "each picture loads a second after its turn comes";

    // Waiting for the error is enough to have everything, since it is reported after the last
    // path.
    ASSERT_TRUE(driver->RunUntil([&] { return errors > 0; }, 600));
    EXPECT_EQ(log.Count("Image path: "), 3);
    ASSERT_EQ(delivered.size(), 2u) << "the bad second does not stop the third";
    EXPECT_EQ(errors, 1) << "one error, after the last path";
    // The widths tell which files came through, and in what order: 300 is one.png and 200 is
    // three.png.
    EXPECT_EQ(delivered[0]->Width(), 300);
    EXPECT_EQ(delivered[1]->Width(), 200);
    EXPECT_TRUE(InvoicesController::IsGuidText(delivered[0]->Name()));
    EXPECT_NE(delivered[0]->Name(), delivered[1]->Name()) << "each picture gets its own id";
    driver->Step(30);
    EXPECT_FALSE(Message()->IsOpen()) << "the loading message closes";
    EXPECT_EQ(messageOpenings, 1) << "one loading message for the three pictures";

    // Cancelling calls nothing.
    InvoiceImageControl::ImportFromGallery(
        "", [&](std::shared_ptr<Engine::Texture2D> picture) { delivered.push_back(picture); }, [&] { ++errors; });
    ASSERT_NE(Picker(), nullptr);
    Engine::InAppPicturePicker::Current->Cancel();
    // Leaves plenty of frames for a late callback. The totals below are still those of the first
    // import.
    driver->Step(120);
    EXPECT_EQ(delivered.size(), 2u);
    EXPECT_EQ(errors, 1);
}

TEST_F(InvoiceImageControlTests, AReplacementFromTheGalleryKeepsTheNameAndComesDownTo1920) {
    OpenWith();
    WritePicture(folder / "large.png", 3000, 2000);
    InvoiceImageControl* slot = Slot(PHOTO_A);
    std::vector<std::string> changed;
    slot->OnImageChanged.Subscribe(slot, [&](const std::string& name) { changed.push_back(name); });

    // Pressing the slot opens the dialog. The replacement is then called directly, and the dialog
    // must still be closed at the end.
    slot->button->Press();
    DialogWindow* dialog = windows->GetWindow<DialogWindow>();
    ASSERT_TRUE(dialog->IsOpen());
    slot->ReplaceFromGallery();
    Engine::InAppPicturePicker* picker = Picker();
    ASSERT_NE(picker, nullptr);
    picker->Choose(0);
    picker->Confirm();
    // The change must have been announced and no background work be left, so that the sizes read
    // below are final.
    ASSERT_TRUE(driver->RunUntil([&] { return !changed.empty() && player->WorkInFlight() == 0; }, 600));

    EXPECT_EQ(slot->ImageName(), PHOTO_A) << "stored in place of the old picture";
    EXPECT_TRUE(slot->IsDirty());
    ASSERT_NE(slot->InvoiceImage(), nullptr);
    // The longer side is brought down to 1920 and the other follows: 3000 x 2000 times 0.64 gives
    // 1920 x 1280.
    EXPECT_EQ(slot->InvoiceImage()->Width(), 1920);
    EXPECT_EQ(slot->InvoiceImage()->Height(), 1280);
    EXPECT_EQ(slot->InvoiceImage()->Name(), PHOTO_A);
    driver->Step(30);
    EXPECT_FALSE(dialog->IsOpen());
}

TEST_F(InvoiceImageControlTests, TheSlotsViewOpensThePlainViewerEvenBesideTheInvoiceViewer) {
    OpenWith();
    // The invoice viewer derives from the plain one and is registered first.
    InvoiceImageViewerWindow* invoiceViewer = windows->GetWindow<InvoiceImageViewerWindow>();
    // Without the invoice viewer in the scene the test would prove nothing, as there would be no
    // second candidate to choose.
    ASSERT_NE(invoiceViewer, nullptr);
    InvoiceImageControl* slot = Slot(PHOTO_A);
    slot->ViewImage();
    driver->Step(3);

    EXPECT_FALSE(invoiceViewer->IsOpen());
    ImageViewerWindow* shown = nullptr;
    // Walks over all windows, because a lookup by type could also answer with the derived invoice
    // viewer.
    for (auto* window : windows->GetAllWindows())
        if (auto* viewer = dynamic_cast<ImageViewerWindow*>(window); viewer && viewer->IsOpen()) shown = viewer;
    ASSERT_NE(shown, nullptr);
    // The cast above accepts derived windows too; only typeid shows that this is exactly the plain
    // one.
    EXPECT_EQ(typeid(*shown), typeid(ImageViewerWindow));
    EXPECT_EQ(shown->Header()->TitleText(), " ");
    EXPECT_EQ(shown->image->GetSprite()->GetTexture()->Name(), PHOTO_A);

    // An empty slot has nothing to show.
    shown->Close(false);
    // Emptying the slot counts as a change, and viewing it afterwards must leave the viewer
    // closed.
    slot->DeleteImage();
    EXPECT_FALSE(slot->IsImageSet());
    EXPECT_TRUE(slot->IsDirty());
    slot->ViewImage();
    driver->Step(3);
    EXPECT_FALSE(shown->IsOpen());
}

TEST_F(InvoiceImageControlTests, TheCameraHandsBackAPictureOfAtMost1920OrNothing) {
    // The frame is written before the app opens, because the camera factory needs its path from
    // the start.
    OpenWith({WritePicture(temp.Path() / "frame.png", 2400, 1800)});
    InvoiceImageControl* slot = Slot(PHOTO_B);
    auto panel = [] { return InvoiceImageControl::IsCameraBusy(); };

    // Return without a capture: the slot keeps its picture.
    slot->ReplaceFromCamera();
    ASSERT_TRUE(panel());
    CameraViewControl* capture = player->FindObjectOfType<CameraViewControl>();
    ASSERT_NE(capture, nullptr);

    // A second capture while the panel is open is refused.
    int refused = 0;
    InvoiceImageControl::ImportFromCamera("", [](std::shared_ptr<Engine::Texture2D>) {}, [&] { ++refused; });
    // The refusal is immediate: no frame is stepped between the call and this check.
    EXPECT_EQ(refused, 1);

    capture->Return();
    driver->Step(3);
    EXPECT_FALSE(panel());
    EXPECT_EQ(slot->ImageName(), PHOTO_B);
    EXPECT_FALSE(slot->IsDirty());

    // Capture and save: the picture comes down to 1920 and keeps the slot's name.
    slot->ReplaceFromCamera();
    driver->Step();
    // Looked up again, because the first view was closed by Return and its pointer must not be
    // used any more.
    capture = player->FindObjectOfType<CameraViewControl>();
    ASSERT_NE(capture, nullptr);
    // Capturing makes sense only once the camera plays and the preview has a texture; before that
    // there is no picture to take.
    ASSERT_TRUE(driver->RunUntil([&] { return DeviceCameraController::Instance->IsPlaying() && capture->captureImage->GetTexture() != nullptr; }, 600));
    driver->Step(3);
    capture->Capture();
    capture->Save();
    ASSERT_TRUE(driver->RunUntil([&] { return slot->IsDirty() && player->WorkInFlight() == 0; }, 600));
    EXPECT_EQ(slot->ImageName(), PHOTO_B);
    // 2400 x 1800 is scaled by 0.8 to 1920 x 1440.
    EXPECT_EQ(slot->InvoiceImage()->Width(), 1920);
    EXPECT_EQ(slot->InvoiceImage()->Height(), 1440);
}

}  // namespace
