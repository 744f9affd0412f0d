// The QR bench's texts and states: typed text encoded and read back, too long a text, camera
// scans with and without text, gallery pictures (a code, no code, an unreadable file, none
// chosen) and the copy without double quotes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "devtools/testing/QRScannerTesting.hpp"
#include "engine/device/codes/CodeDecodeController.hpp"
#include "engine/device/codes/CodeEncodeController.hpp"
#include "engine/device/codes/CodeReader.hpp"
#include "engine/device/codes/CodeWriter.hpp"
#include "engine/device/gallery/GalleryPicker.hpp"
#include "engine/device/gallery/InAppPicturePicker.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/input/Clipboard.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Orvalis::Testing::QRScannerTesting;

// Assembles the QR bench by hand and plays the user: typing, pressing buttons, raising scan
// results and choosing pictures. Each route into the bench shows "..." while work is under way and
// ends in a quoted text, a coloured message or an empty result. The tests start a route, let
// Settled run frames until the placeholder is gone, then compare the text, the picture and which
// controls respond. Refusals known at once, such as an empty input field, are checked without
// running frames.
class QRScannerTestingTest : public Testing::PlayerFixture {
protected:
    QRScannerTestingTest() {
        // Stays open to the end of the constructor. The bench is added before the objects it
        // refers to exist, and its last reference is assigned well below.
        Engine::BuildScope scope;
        Engine::SceneObject* root = MakeObject("QRBench");
        bench = root->AddComponent<QRScannerTesting>();
        bench->decodeController = root->AddComponent<Engine::CodeDecodeController>();
        bench->encodeController = root->AddComponent<Engine::CodeEncodeController>();
        bench->resultGraphic = MakeObject("Result", root)->AddComponent<Engine::RawImage>();
        bench->resultText = MakeObject("ResultText", root)->AddComponent<Engine::Text>();
        // A separate small texture, so that comparing pointers tells the error picture from a
        // generated code.
        bench->errorTexture = std::make_shared<Engine::Texture2D>(2, 2);
        bench->manualInputField = MakeObject("Input", root)->AddComponent<Engine::InputField>();
        auto button = [&](const char* name) { return MakeObject(name, root)->AddComponent<Engine::Button>(); };
        bench->resultTextCopyButton = button("Copy");
        bench->fromManualInputFieldButton = button("FromText");
        bench->fromGalleryButton = button("FromGallery");
        bench->fromCameraButton = button("FromCamera");
        bench->clearResultButton = button("Clear");
        bench->cameraViewRoot = MakeObject("CameraView", root);
        bench->cancelFromCameraButton = button("Cancel");
        folder = temp.Path() / "pictures";
        std::filesystem::create_directories(folder);
        // The in-app picker can be worked from the test through InAppPicturePicker::Current, and
        // the temporary folder decides which pictures it offers.
        Engine::GalleryPicker::SetBackend(Engine::GalleryPicker::Backend::InApp);
        Engine::GalleryPicker::SetPicturesFolder(folder);
    }

    std::string Result() const { return bench->resultText->GetText(); }
    bool CopyOn() const { return bench->resultTextCopyButton->Interactable(); }
    // True only if all five controls respond, so a false result proves just that at least one is
    // off. The copy button is left out because it follows the result: after a failure the controls
    // come back while copying stays disabled.
    bool ControlsOn() const {
        return bench->manualInputField->Interactable() && bench->fromManualInputFieldButton->Interactable() &&
               bench->fromGalleryButton->Interactable() && bench->fromCameraButton->Interactable() &&
               bench->clearResultButton->Interactable();
    }
    // Any text other than "..." ends the wait, including one left from before. Call it only after
    // the work has started, or it returns true at once.
    bool Settled() { return driver->RunUntil([&] { return Result() != "..."; }, 600); }

    QRScannerTesting* bench = nullptr;
    std::filesystem::path folder;
};

TEST_F(QRScannerTestingTest, TypedTextIsEncodedAndReadBack) {
    EXPECT_EQ(Result(), "");
    EXPECT_FALSE(CopyOn());

    // The empty field is refused inside the call, with no frame in between, and the controls stay
    // usable.
    bench->FromManualInput();
    EXPECT_EQ(Result(), "<color=white>Cannot create QR image:\nManual input field is empty.</color>");
    EXPECT_TRUE(ControlsOn());

    bench->manualInputField->SetText("Say \"cheese\"");
    bench->fromManualInputFieldButton->Press();
    EXPECT_EQ(Result(), "...");
    EXPECT_FALSE(ControlsOn());
    EXPECT_FALSE(CopyOn());
    ASSERT_TRUE(Settled());
    // The bench puts its own quotes around the text, so the typed quotes end up inside a second
    // pair.
    EXPECT_EQ(Result(), "\"Say \"cheese\"\"");
    EXPECT_TRUE(CopyOn());
    EXPECT_TRUE(ControlsOn());
    ASSERT_NE(bench->resultGraphic->GetTexture(), nullptr);
    EXPECT_NE(bench->resultGraphic->GetTexture(), bench->errorTexture);
    EXPECT_TRUE(log.Contains("EncodeController_OnEncodeFinishedEventHandler: OK!"));

    bench->resultTextCopyButton->Press();
    // Copying removes every double quote, the typed ones as well as the surrounding pair: "Say
    // "cheese"" arrives as Say cheese.
    EXPECT_EQ(Engine::Clipboard::GetText(), "Say cheese");

    bench->clearResultButton->Press();
    EXPECT_EQ(Result(), "");
    EXPECT_EQ(bench->resultGraphic->GetTexture(), nullptr);
    EXPECT_FALSE(CopyOn());
}

TEST_F(QRScannerTestingTest, TextTooLongForACodeShowsTheEncodeError) {
    // Lower-case letters need a QR code's byte mode, which holds at most 2953 bytes even in the
    // largest size, so 8000 cannot fit.
    bench->manualInputField->SetText(std::string(8000, 'x'));
    bench->FromManualInput();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Result(), "<color=red>Error creating QR image.</color>");
    EXPECT_EQ(bench->resultGraphic->GetTexture(), bench->errorTexture);
    EXPECT_FALSE(CopyOn());
    EXPECT_TRUE(ControlsOn());
    EXPECT_TRUE(log.Contains("EncodeController_OnEncodeFinishedEventHandler: null"));
}

TEST_F(QRScannerTestingTest, CameraScansRegenerateTheCodeOrFail) {
    // Typed first so that the check below can see the camera route empty the field.
    bench->manualInputField->SetText("typed before");
    bench->FromCamera();
    EXPECT_EQ(bench->manualInputField->GetText(), "");
    EXPECT_TRUE(bench->cameraViewRoot->ActiveSelf());
    EXPECT_EQ(Result(), "...");
    // Raising the event stands in for a camera that has found a code. The view closes at once, but
    // the text appears only after Settled, because the scanned content is first encoded again.
    bench->decodeController->OnScanFinished.Raise(Engine::DecodedCode{"4006381333931", Engine::CodeFormat::EAN13});
    EXPECT_FALSE(bench->cameraViewRoot->ActiveSelf());
    EXPECT_FALSE(bench->decodeController->IsWorking());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Result(), "\"4006381333931\"");
    EXPECT_TRUE(log.Contains("DecodeController_OnScanFinishedEventHandler: 4006381333931"));

    bench->FromCamera();
    // A scan without text fails inside the handler, so the message is expected without waiting.
    bench->decodeController->OnScanFinished.Raise(Engine::DecodedCode{"", Engine::CodeFormat::QRCode});
    EXPECT_EQ(Result(), "<color=red>Camera scan failed.</color>");

    bench->FromCamera();
    // Cancelling is not an error: the result goes back to empty and the controls return.
    bench->cancelFromCameraButton->Press();
    EXPECT_FALSE(bench->cameraViewRoot->ActiveSelf());
    EXPECT_EQ(Result(), "");
    EXPECT_TRUE(ControlsOn());
}

TEST_F(QRScannerTestingTest, GalleryPictures) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> file;  // the folder's one picture
        bool cancel;
        std::string result;
    };
    // Binary mode keeps the PNG bytes unchanged. The stream is a temporary, so the file is closed
    // by the end of the statement, before the picker can read it.
    auto writePng = [](const std::shared_ptr<Engine::Texture2D>& texture, const std::filesystem::path& path) {
        auto bytes = texture->EncodeToPNG();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    // The two failing files stop at different stages: the blank 64 by 64 picture loads but yields
    // no text, while plain text named picture.png cannot be loaded at all. The last case also
    // writes a file, so that its outcome comes from cancelling and not from an empty folder.
    const std::vector<Case> cases = {
        {"a code",
         [&](const std::filesystem::path& p) { writePng(Engine::CodeWriter::Draw("from the gallery", Engine::CodeFormat::QRCode), p); },
         false, "\"from the gallery\""},
        {"no code in it",
         [&](const std::filesystem::path& p) {
             auto blank = std::make_shared<Engine::Texture2D>(64, 64);
             blank->Apply();
             writePng(blank, p);
         },
         false, "<color=red>Error extracting text from image.</color>"},
        {"not a picture", [](const std::filesystem::path& p) { std::ofstream(p) << "not a png"; }, false,
         "<color=red>Error reading QR image from source.</color>"},
        {"none chosen", [](const std::filesystem::path& p) { std::ofstream(p) << "x"; }, true,
         "<color=white>Cannot create QR image:\nNo source image selected.</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes the same file name into an emptied folder, so Choose(0) can only mean
        // this case's picture.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        c.file(folder / "picture.png");
        bench->manualInputField->SetText("typed");
        bench->FromGallery();
        EXPECT_EQ(bench->manualInputField->GetText(), "");
        EXPECT_EQ(Result(), "...");
        // The picker opens some frames after FromGallery, and Current must be set before it is
        // used below.
        ASSERT_TRUE(driver->RunUntil([] { return Engine::InAppPicturePicker::Current.Get() != nullptr; }, 600));
        if (c.cancel) Engine::InAppPicturePicker::Current->Cancel();
        else Engine::InAppPicturePicker::Current->Choose(0);
        ASSERT_TRUE(Settled());
        EXPECT_EQ(Result(), c.result);
        EXPECT_TRUE(ControlsOn());
        // The next case waits for Current to be set, which a picker still open from this one would
        // satisfy too early, so frames pass for it to close.
        driver->Step(2);
    }
}

}  // namespace
