// The code scanning screen and the code view, on the app's main scene with the loyalty module
// open: the camera path with picture frames, typed codes and their images, own-card names,
// leaving by exit, back key, accept and try again, and the saved card at the till.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/NoImage.hpp"
#include "data/settings/UserSettingsController.hpp"
#include "engine/device/camera/CameraSources.hpp"
#include "engine/device/camera/PictureFrameSource.hpp"
#include "engine/device/codes/CodeDecodeController.hpp"
#include "engine/device/codes/CodeEncodeController.hpp"
#include "engine/device/codes/CodeReader.hpp"
#include "engine/device/codes/CodeWriter.hpp"
#include "engine/device/gallery/GalleryPicker.hpp"
#include "engine/device/gallery/InAppPicturePicker.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/input/InputInjector.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "modules/loyalty/camera/DeviceCameraController.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "modules/loyalty/scan/CodeScan.hpp"
#include "modules/loyalty/screens/LoyaltyScreens.hpp"
#include "modules/loyalty/views/CodeView.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Engine::CodeFormat;
using Orvalis::Database::Models::LoyaltyGeneralType;
using Orvalis::Database::Models::LoyaltyProvider;
using Orvalis::Database::Models::NoImage;
using Orvalis::UI::Views::Loyalty::CodeView;
using Orvalis::UI::Views::Loyalty::LoyaltyController;
using Orvalis::User::LoyaltyFavoritesManager;
constexpr auto Physical = LoyaltyGeneralType::PhysicalCard;
constexpr auto Digital = LoyaltyGeneralType::DigitalCard;

// A provider with both kinds of card. Each call makes a new object with the same Id, so tests can
// hand in a second record of the same shop.
std::shared_ptr<LoyaltyProvider> Shop() {
    auto provider = std::make_shared<LoyaltyProvider>();
    provider->Id = 12;
    provider->Name = "Dućan";
    provider->ClientId = 7;
    provider->HasLoyaltyCard = true;
    provider->HasDigitalCard = true;
    return provider;
}

// An own card has no Id set here; the tests find its saved code again through another object with
// the same name, so the name is what identifies it.
std::shared_ptr<LoyaltyProvider> OwnCard(const std::string& name = "") {
    auto provider = std::make_shared<LoyaltyProvider>();
    provider->IsUserDefined = true;
    provider->Name = name;
    return provider;
}

class CodeScanTests : public ShellFixture {
protected:
    // Everything here has to be in place before Open starts the app: the placeholder image, the
    // loyalty screens and the server's reply. The empty JSON object lets the module initialise
    // with no data from the server.
    CodeScanTests() : input(*driver) {
        NoImage::Register();
        showPrivacyPolicy = false;
        Orvalis::Loyalty::RegisterLoyaltyScreens();
        server.SetJson("GET", "/api/loyalty/initialization_optimized", "{}");
    }
    // The override is set through a static call and would otherwise stay for the next test.
    ~CodeScanTests() override { Engine::CameraSources::SetOverride({}); }

    // Encodes the texture as PNG under the test's temporary folder. The stream closes at the end
    // of its statement, so the returned path can be read at once; reusing a name overwrites the
    // earlier picture.
    std::filesystem::path WritePicture(const std::string& name, const std::shared_ptr<Engine::Texture2D>& picture) {
        std::filesystem::path path = temp.Path() / name;
        std::vector<std::uint8_t> png = picture->EncodeToPNG();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return path;
    }
    // The device's camera films these pictures; none: the device has no camera.
    void UseCamera(std::vector<std::filesystem::path> pictures, Engine::CameraCapabilities capabilities = {true, true}) {
        // The pictures are captured by value because the factory is called later, when UseCamera
        // has long returned.
        Engine::CameraSources::SetOverride([pictures, capabilities]() -> std::unique_ptr<Engine::CameraFrameSource> {
            if (pictures.empty()) return nullptr;
            return std::make_unique<Engine::PictureFrameSource>(pictures, capabilities);
        });
    }
    // Call UseCamera first, since the camera is initialised in here. The steps build on one
    // another: the app starts, the camera controller gets its source, the module opens, and then
    // its singletons can be fetched. It returns nothing because the ASSERT macros need a void
    // function.
    void Open(bool cameraStep = true) {
        StartApp();
        driver->Step();
        if (cameraStep) DeviceCameraController::Instance->InitializeCamera();
        // The module's views show their tutorials, which the back key would close first.
        windows->SetOnboardingEnabled(false);
        app->OpenModule("LoyaltyModule");
        controller = LoyaltyController::Instance.Get();
        ASSERT_NE(controller, nullptr);
        // The module initialises over several frames; the limit keeps a failed start from hanging
        // the run.
        ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 600));
        favorites = LoyaltyFavoritesManager::Instance.Get();
        ASSERT_NE(favorites, nullptr);
    }
    // Opens a scanner and records its answers as text: success with the name Teretana and the code
    // AB-12 becomes "ok [Teretana] [AB-12]". The brackets make empty parts and stray blanks
    // visible. Earlier answers are dropped first, so a list with one entry also proves that the
    // callback ran once.
    CodeScan* Start(std::shared_ptr<LoyaltyProvider> provider, LoyaltyGeneralType type, bool isNew) {
        results.clear();
        controller->StartScan(std::move(provider), type, isNew,
                              [this](bool success, const std::string& name, const std::string& code) {
                                  results.push_back(std::string(success ? "ok" : "no") + " [" + name + "] [" + code + "]");
                              });
        // Null if no screen came up, and not to be used after the step in which the screen leaves;
        // tests keep an Engine::Ref for that.
        return controller->ScanScreen();
    }
    // Goes by the whole hierarchy, so an active object under a hidden parent is not shown. A null
    // reference counts as not shown too.
    static bool Shown(const Engine::Ref<Engine::SceneObject>& object) { return object && object->ActiveInHierarchy(); }
    static bool Shown(const Engine::Component* component) { return component && component->Object()->ActiveInHierarchy(); }
    // Replaces the whole text in one go rather than key by key.
    static void Type(Engine::InputField* field, const std::string& text) { field->SetText(text); }
    // What the result image shows, read back by the code reader ("" without an image).
    static std::string ImageText(const Engine::Image* image) {
        // A missing, hidden or disabled image and one without a sprite all give "". An image that
        // is there but holds no code gives "<unreadable>", so a badly drawn code is not mistaken
        // for no code. The format is the one the reader finds, for example "12345670 EAN_8".
        if (!image || !image->Object()->ActiveInHierarchy() || !image->Enabled() || !image->GetSprite()) return "";
        auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(image->GetSprite()->GetTexture());
        auto read = texture ? Engine::CodeReader::Read(*texture) : std::nullopt;
        return read ? read->text + " " + Engine::CodeFormatName(read->format) : "<unreadable>";
    }
    // The canvas that the scanner switches off while it is up; valid once the app has started.
    Engine::Canvas* AppCanvas() const { return app->rootCanvases.front().Get(); }

    Engine::InputInjector input;
    LoyaltyController* controller = nullptr;
    LoyaltyFavoritesManager* favorites = nullptr;
    std::vector<std::string> results;
};

TEST_F(CodeScanTests, CameraFramesGiveTheCodeAndAcceptReportsIt) {
    UseCamera({WritePicture("ean.png", Engine::CodeWriter::Draw("4006381333931", CodeFormat::EAN13, 1280, 720))},
              {.torch = true, .focus = false});
    Open();
    CodeScan* scan = Start(Shop(), Physical, true);
    ASSERT_NE(scan, nullptr);
    EXPECT_TRUE(scan->CameraAvailable());
    // The app's own canvas is off while the scanner is up and must be on again after accepting.
    EXPECT_FALSE(AppCanvas()->Enabled());
    EXPECT_TRUE(Shown(scan->cameraRoot));
    EXPECT_TRUE(Shown(scan->_enabledCameraInstructionsTutorial));
    EXPECT_FALSE(Shown(scan->noCameraRoot));
    EXPECT_TRUE(Shown(scan->_flashlightToggleControl.Get()));
    EXPECT_FALSE(Shown(scan->_focusButtonControl.Get())) << "this camera cannot focus";
    EXPECT_TRUE(Shown(scan->retailerSection));
    EXPECT_EQ(scan->retailerNameText->Text(), "Dućan");
    EXPECT_FALSE(Shown(scan->customNameInputField.Get())) << "a provider's card asks no name";
    EXPECT_TRUE(DeviceCameraController::Instance->IsPlaying());

    // Switched on so that the result view has a lit torch to put out.
    scan->_flashlightToggleControl->SetIsOn(true);
    EXPECT_TRUE(DeviceCameraController::Instance->IsTorchOn());
    // Nothing is pressed here: the filmed frames alone have to bring the screen to its result.
    ASSERT_TRUE(driver->RunUntil([&] { return scan->CurrentView() == CodeScan::ScanView::Result; }, 600));
    EXPECT_EQ(scan->result, "4006381333931");
    EXPECT_EQ(scan->resultText->Text(), "4006381333931");
    EXPECT_EQ(ImageText(scan->resultBarcodeImage.Get()), "4006381333931 EAN_13");
    EXPECT_FALSE(DeviceCameraController::Instance->IsTorchOn()) << "the image turns the torch off";
    EXPECT_TRUE(scan->acceptAndSaveButton->Interactable());

    // The plain pointer is of no use after the step below; the reference can still be asked
    // whether the screen is gone.
    Engine::Ref<CodeScan> screen(scan);
    scan->acceptAndSaveButton->OnClick().Invoke();
    // The report comes within the click, before a frame passes. The name is empty because a
    // provider's card asks for none.
    EXPECT_EQ(results, std::vector<std::string>{"ok [] [4006381333931]"});
    EXPECT_FALSE(DeviceCameraController::Instance->IsPlaying());
    EXPECT_TRUE(AppCanvas()->Enabled());
    driver->Step();
    EXPECT_FALSE(screen) << "the screen goes at the end of the frame of its own handler";
    EXPECT_EQ(controller->ScanScreen(), nullptr);
}

TEST_F(CodeScanTests, WithoutACameraTypedCodesStillWork) {
    UseCamera({});
    Open();
    CodeScan* scan = Start(Shop(), Physical, true);
    ASSERT_NE(scan, nullptr);
    EXPECT_FALSE(scan->CameraAvailable());
    EXPECT_FALSE(Shown(scan->cameraRoot));
    EXPECT_FALSE(Shown(scan->_flashlightToggleControl.Get()));
    EXPECT_FALSE(Shown(scan->_focusButtonControl.Get()));
    EXPECT_TRUE(Shown(scan->noCameraRoot));

    scan->manualInputButton->OnClick().Invoke();
    EXPECT_EQ(scan->CurrentView(), CodeScan::ScanView::ManualInput);
    // Accept follows the trimmed text: the empty field and three blanks keep it off, " 1234567 "
    // turns it on and gives 1234567.
    EXPECT_FALSE(scan->acceptBarcodeInputFieldButton->Interactable());
    Type(scan->barcodeInputField.Get(), "   ");
    EXPECT_FALSE(scan->acceptBarcodeInputFieldButton->Interactable());
    Type(scan->barcodeInputField.Get(), " 1234567 ");
    EXPECT_TRUE(scan->acceptBarcodeInputFieldButton->Interactable());
    scan->acceptBarcodeInputFieldButton->OnClick().Invoke();
    EXPECT_EQ(scan->CurrentView(), CodeScan::ScanView::Result);
    EXPECT_EQ(scan->result, "1234567");
    // Seven digits are completed to an EAN-8. With weights 3 and 1 in turn the sum is
    // 3+2+9+4+15+6+21 = 60, so the check digit is 0. Only the image carries it; the result keeps
    // the seven digits typed.
    EXPECT_EQ(ImageText(scan->resultBarcodeImage.Get()), "12345670 EAN_8");

    scan->editButton->OnClick().Invoke();
    EXPECT_EQ(scan->CurrentView(), CodeScan::ScanView::ManualInput);
    EXPECT_EQ(scan->barcodeInputField->GetText(), "1234567") << "edit starts from the code on display";
    // Going back to the scanner throws the code away, so the next result starts clean.
    scan->scannerInputButton->OnClick().Invoke();
    EXPECT_EQ(scan->CurrentView(), CodeScan::ScanView::Scanner);
    EXPECT_EQ(scan->result, "");
}

// Each code typed on a fresh screen: the image drawn, read back by the reader.
TEST_F(CodeScanTests, CodeImagesByKindAndText) {
    UseCamera({});
    Open();
    // The format the screen reports and the one the reader finds are kept apart because they can
    // differ: a UPC-A number is drawn as EAN_13 and read back as UPC_A.
    struct Case {
        LoyaltyGeneralType type;
        std::string typed;
        std::string shown;  // the result text
        const char* format;
        std::string read;  // text and format the reader finds in the image; "" for no image
    };
    // Digits are judged by their check digit. 400638133393 is no valid UPC-A (its check digit
    // would be 0, not 3), so it gets a 13th digit: the weighted sum is 89, which gives 1.
    // 4006381333932 has a wrong last digit and falls back to CODE_128. 036000291452 is a valid
    // UPC-A and stays as it is. Physical texts of up to 80 characters here fit CODE_128, and 81
    // give no image; the digital cards are drawn as QR whatever the text.
    const Case cases[] = {
        {Digital, "12345", "12345", "QR_CODE", "12345 QR_CODE"},
        {Physical, "4006381333931", "4006381333931", "EAN_13", "4006381333931 EAN_13"},
        {Physical, "400638133393", "400638133393", "EAN_13", "4006381333931 EAN_13"},
        {Physical, "4006381333932", "4006381333932", "CODE_128", "4006381333932 CODE_128"},
        {Physical, "1234567", "1234567", "EAN_8", "12345670 EAN_8"},
        {Physical, "036000291452", "036000291452", "EAN_13", "036000291452 UPC_A"},
        {Physical, "AB-12", "AB-12", "CODE_128", "AB-12 CODE_128"},
        {Physical, "12.34", "12.34", "NONE", ""},
        {Physical, "Čokolada", "Čokolada", "NONE", ""},
        {Digital, "Čokolada", "Čokolada", "QR_CODE", "Čokolada QR_CODE"},
        {Physical, "  Moja kartica 7 ", "Moja kartica 7", "CODE_128", "Moja kartica 7 CODE_128"},
        {Physical, "   ", "", "NONE", ""},
        {Physical, std::string(80, 'A'), std::string(80, 'A'), "CODE_128", std::string(80, 'A') + " CODE_128"},
        {Physical, std::string(81, 'A'), std::string(81, 'A'), "NONE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // No case exits its screen, so from the second one on a scan is started over the one
        // before.
        CodeScan* scan = Start(Shop(), c.type, true);
        ASSERT_NE(scan, nullptr);
        // A code drawn first, so that a refused one must hide it.
        scan->ShowResultView("385000");
        // Without this the check for a hidden image could pass just because none had been drawn.
        ASSERT_NE(ImageText(scan->resultBarcodeImage.Get()), "");
        scan->ShowResultView(c.typed);
        EXPECT_EQ(scan->resultText->Text(), c.shown);
        EXPECT_EQ(scan->ResultFormat(), c.format);
        EXPECT_EQ(ImageText(scan->resultBarcodeImage.Get()), c.read);
        // Accept depends on the text alone: 12.34 has no image and can still be saved, while
        // blanks cannot.
        EXPECT_EQ(scan->acceptAndSaveButton->Interactable(), !c.shown.empty());
    }
}

TEST_F(CodeScanTests, AUpcACardKeepsItsNumber) {
    // A UPC-A symbol is the EAN-13 of the same digits with a leading 0.
    UseCamera({WritePicture("upc.png", Engine::CodeWriter::Draw("0036000291452", CodeFormat::EAN13, 1280, 720))});
    Open();
    CodeScan* scan = Start(Shop(), Physical, true);
    ASSERT_TRUE(driver->RunUntil([&] { return scan->CurrentView() == CodeScan::ScanView::Result; }, 600));
    // The reader returns twelve digits. Taken as an EAN-13 without its check digit they would have
    // the weighted sum 68 and become 0360002914522, which is another number.
    EXPECT_EQ(scan->result, "036000291452");
    EXPECT_EQ(ImageText(scan->resultBarcodeImage.Get()), "036000291452 UPC_A")
        << "drawn as the same number, not with a 13th digit computed after the 12";
}

TEST_F(CodeScanTests, OwnCardsAskForANameAndKeepSavedCodes) {
    UseCamera({});
    Open();
    // The card is new and has no name yet, so the result view must ask for one.
    CodeScan* scan = Start(OwnCard(), Physical, true);
    ASSERT_NE(scan, nullptr);
    EXPECT_FALSE(Shown(scan->retailerSection)) << "no retailer for an own card";
    scan->ShowResultView("AB-12");
    EXPECT_TRUE(Shown(scan->customNameInputField.Get()));
    EXPECT_TRUE(Shown(scan->customNameLabel));
    // A new own card needs both parts: the code is there already, and accept waits for a name that
    // is more than blanks.
    EXPECT_FALSE(scan->acceptAndSaveButton->Interactable()) << "a name is needed";
    Type(scan->customNameInputField.Get(), "   ");
    EXPECT_FALSE(scan->acceptAndSaveButton->Interactable());
    Type(scan->customNameInputField.Get(), " Teretana ");
    EXPECT_TRUE(scan->acceptAndSaveButton->Interactable());
    scan->acceptAndSaveButton->OnClick().Invoke();
    // The name is reported without the blanks typed around it.
    EXPECT_EQ(results, std::vector<std::string>{"ok [Teretana] [AB-12]"});
    driver->Step();

    // The caller saves; a second scan of that card is no longer new and starts from its code.
    favorites->SetCardBarcode(*OwnCard("Teretana"), Physical, "AB-12");
    // Another object with the same name finds the code saved above.
    scan = Start(OwnCard("Teretana"), Physical, false);
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->resultText->Text(), "AB-12");
    EXPECT_EQ(scan->barcodeInputField->GetText(), "AB-12");
    // The name is settled for a saved card, so its field is hidden, but it is filled all the same.
    EXPECT_FALSE(Shown(scan->customNameInputField.Get()));
    EXPECT_EQ(scan->customNameInputField->GetText(), "Teretana");
    scan->Exit();
    driver->Step();

    // A second own card of the same name replaces the first one's code.
    favorites->SetCardBarcode(*OwnCard("Teretana"), Physical, "CD-34");
    auto cards = favorites->GetCardsFromSavedList(true, true, false);
    // One entry, not two: the second save went to the card already stored under that name.
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->BarCode, "CD-34");
}

TEST_F(CodeScanTests, LeavingByExitBackKeyAndTryAgain) {
    // A blank picture gives a working camera that finds no code, so the scanner stays open until
    // the test leaves it.
    UseCamera({WritePicture("blank.png", std::make_shared<Engine::Texture2D>(64, 48))});
    Open();
    struct Case {
        const char* name;
        std::function<void(CodeScan&)> leave;
    };
    const Case cases[] = {
        {"exit button", [](CodeScan& s) { s.exitButton->OnClick().Invoke(); }},
        {"back key", [this](CodeScan&) { input.PressKey(Engine::Key::Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CodeScan* scan = Start(OwnCard(), Physical, true);
        ASSERT_NE(scan, nullptr);
        // The name and the torch are set so that leaving has something to deal with: the name is
        // reported trimmed and the torch goes out.
        Type(scan->customNameInputField.Get(), " Bazen ");
        scan->_flashlightToggleControl->SetIsOn(true);
        Engine::Ref<CodeScan> screen(scan);
        c.leave(*scan);
        driver->Step(2);
        // Leaving is reported as well, as a failure with the name typed so far and no code.
        EXPECT_EQ(results, std::vector<std::string>{"no [Bazen] []"});
        EXPECT_FALSE(screen);
        EXPECT_FALSE(DeviceCameraController::Instance->IsTorchOn());
        EXPECT_FALSE(DeviceCameraController::Instance->IsPlaying());
        EXPECT_TRUE(AppCanvas()->Enabled());
        EXPECT_EQ(app->CurrentModuleTag(), "loyalty_module") << "the back key left only the scanner";
    }

    // Try again: the first screen is replaced within its own handler and reports nothing.
    CodeScan* first = Start(Shop(), Digital, false);
    Engine::Ref<CodeScan> firstRef(first);
    first->ShowResultView("QR-1");
    first->tryAgainButton->OnClick().Invoke();
    // The replacement is there as soon as the click returns, before a frame has passed.
    CodeScan* second = controller->ScanScreen();
    ASSERT_NE(second, nullptr);
    // Compared before the step, while the first screen still exists, so the two cannot share an
    // address.
    EXPECT_NE(second, first);
    driver->Step();
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(CodeScan::Instance.Get(), second);
    EXPECT_EQ(second->loyaltyType, Digital);
    EXPECT_EQ(second->CurrentView(), CodeScan::ScanView::Scanner);
    // Try again is no way of leaving: the caller has not been told anything yet and gets its
    // answer from the second screen.
    EXPECT_TRUE(results.empty());
    second->ShowResultView("QR-2");
    second->acceptAndSaveButton->OnClick().Invoke();
    EXPECT_EQ(results, std::vector<std::string>{"ok [] [QR-2]"}) << "the same callback";
    driver->Step();
}

// The gallery: the in-app picker over a folder of its own.
TEST_F(CodeScanTests, GalleryOutcomes) {
    UseCamera({});
    Open();
    std::filesystem::path folder = temp.Path() / "pictures";
    std::filesystem::create_directories(folder);
    Engine::GalleryPicker::SetBackend(Engine::GalleryPicker::Backend::InApp);
    Engine::GalleryPicker::SetPicturesFolder(folder);
    // Gives "" both when there is no message window and when it is closed, so "" stands for no
    // message on display.
    auto message = [&] {
        auto* window = windows->GetWindow<Orvalis::UI::Windows::MessageWindow>();
        return window && window->IsOpen() ? window->MessageText() : std::string();
    };
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> file;  // puts the one picture into the folder
        bool cancel;
        CodeScan::ScanView view;
        const char* result;
        const char* logLine;
        const char* messageAfter;  // the message shown at the end, "" for none
    };
    // The failures differ in how they show: a cancelled pick leaves no trace, a broken file gives
    // an error in the log, and a picture without a code gives a message to the user. In all three
    // the scanner view stays; the QR code alone leads to the result.
    const Case cases[] = {
        {"cancelled", nullptr, true, CodeScan::ScanView::Scanner, "", nullptr, ""},
        {"unreadable file",
         [](const std::filesystem::path& p) { std::ofstream(p / "broken.png") << "not a picture"; },
         false, CodeScan::ScanView::Scanner, "", "Error loading image.", ""},
        {"no code",
         [this](const std::filesystem::path& p) {
             std::filesystem::copy_file(WritePicture("plain.png", std::make_shared<Engine::Texture2D>(200, 120)), p / "plain.png");
         },
         false, CodeScan::ScanView::Scanner, "", nullptr, "Na slici nije pronađen čitljiv kod."},
        {"a QR code",
         [this](const std::filesystem::path& p) {
             std::filesystem::copy_file(WritePicture("qr.png", Engine::CodeWriter::Draw("https://kartica.example.org/77", CodeFormat::QRCode)),
                                        p / "qr.png");
         },
         false, CodeScan::ScanView::Result, "https://kartica.example.org/77", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied first because the case relies on its own picture being the only
        // one, at position 0.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry.path());
        if (c.file) c.file(folder);
        CodeScan* scan = Start(Shop(), Digital, true);
        ASSERT_NE(scan, nullptr);
        int scanned = 0;
        // A second listener beside the screen's own. The count further down then tells whether the
        // screen still listens: 2 on the scanner view, 1 once a result is shown.
        scan->decodeController->OnScanFinished.Subscribe(scan, [&](const Engine::DecodedCode&) { ++scanned; });
        scan->fromGalleryInputButton->OnClick().Invoke();
        // The picker does not open within the click, so the test waits for it.
        ASSERT_TRUE(driver->RunUntil([] { return Engine::InAppPicturePicker::Current.Get() != nullptr; }, 600));
        EXPECT_EQ(log.Count("Permission result: Granted"), 1) << "logged, once per pick";
        if (c.cancel) {
            Engine::InAppPicturePicker::Current->Cancel();
        } else {
            ASSERT_EQ(Engine::InAppPicturePicker::Current->Pictures().size(), 1u);
            Engine::InAppPicturePicker::Current->Choose(0);
            driver->Step(2);
            EXPECT_EQ(log.Count("Image path: "), 1);
            EXPECT_EQ(message(), "Učitavanje slike iz galerije...");
            // Stops just short of the 1000 ms wait, with the loading message already up, to show
            // that the load has not run early.
            driver->Step(1, 0.9);
            EXPECT_TRUE(scan->GalleryBusy()) << "the picture loads after 1000 ms";
        }
        ASSERT_TRUE(driver->RunUntil([&] { return !scan->GalleryBusy(); }, 600));
        driver->Step();
        EXPECT_EQ(scan->CurrentView(), c.view);
        EXPECT_EQ(scan->result, c.result);
        if (c.logLine) {
            // Counts errors alone, so the same words at another level would not do.
            EXPECT_EQ(log.Count(c.logLine, Engine::LogLevel::Error), 1);
        }
        EXPECT_EQ(message(), c.messageAfter);
        if (c.view == CodeScan::ScanView::Result) {
            EXPECT_EQ(ImageText(scan->resultBarcodeImage.Get()), std::string(c.result) + " QR_CODE");
            EXPECT_EQ(scan->decodeController->OnScanFinished.Count(), 1u) << "only the test's own listener";
        } else {
            EXPECT_EQ(scan->decodeController->OnScanFinished.Count(), 2u) << "the screen listens to the camera again";
        }
        // A message left open would be taken for the next case's, and it would catch the back key.
        if (auto* window = windows->GetWindow<Orvalis::UI::Windows::MessageWindow>(); window && window->IsOpen())
            window->Close(false);
        scan->Exit();
        driver->Step();
        // The counts of 1 above hold per case only because the log starts empty each time.
        log.Clear();
    }

    // Leaving while the picture loads: the loading message goes with the screen.
    CodeScan* scan = Start(Shop(), Digital, true);
    scan->fromGalleryInputButton->OnClick().Invoke();
    ASSERT_TRUE(driver->RunUntil([] { return Engine::InAppPicturePicker::Current.Get() != nullptr; }, 600));
    // The folder still holds the QR picture of the last case, since it is emptied at the start of
    // a case and not at its end.
    Engine::InAppPicturePicker::Current->Choose(0);
    driver->Step(2);
    ASSERT_NE(message(), "");
    // The back key goes to what is on top: the first press closes the message, and the second one
    // reaches the scanner.
    input.PressKey(Engine::Key::Escape);
    driver->Step(2);
    EXPECT_EQ(message(), "") << "the back key closed the message window first";
    input.PressKey(Engine::Key::Escape);
    driver->Step(2);
    EXPECT_EQ(controller->ScanScreen(), nullptr) << "then it left the scanner";
    scan = Start(Shop(), Digital, true);
    scan->fromGalleryInputButton->OnClick().Invoke();
    ASSERT_TRUE(driver->RunUntil([] { return Engine::InAppPicturePicker::Current.Get() != nullptr; }, 600));
    Engine::InAppPicturePicker::Current->Choose(0);
    driver->Step(2);
    ASSERT_NE(message(), "");
    // The same moment in the load, but left directly, with the message window still open.
    scan->Exit();
    driver->Step(2);
    EXPECT_EQ(message(), "") << "no loading message outlives its screen";
    // Runs well past the 1000 ms wait, so a load that went on without its screen would show up as
    // a message.
    driver->RunFor(2);
    EXPECT_EQ(message(), "");
    // And the back key while the picker is open: the scanner goes, and its picker with it.
    scan = Start(Shop(), Digital, true);
    scan->fromGalleryInputButton->OnClick().Invoke();
    ASSERT_TRUE(driver->RunUntil([] { return Engine::InAppPicturePicker::Current.Get() != nullptr; }, 600));
    input.PressKey(Engine::Key::Escape);
    driver->Step(2);
    // One press is enough here, unlike with the message window: picker and scanner go together.
    EXPECT_EQ(controller->ScanScreen(), nullptr);
    EXPECT_EQ(Engine::InAppPicturePicker::Current.Get(), nullptr);
    EXPECT_FALSE(Engine::GalleryPicker::IsPickOpen()) << "the next scan can pick again";
}

// Takes over the setup of the scan tests, because the code view's edit button leads into the same
// scanner. View needs the module that Open opens.
class CodeViewTests : public CodeScanTests {
protected:
    CodeView* View() {
        CodeView* view = app->CurrentModule()->GetView<CodeView>();
        // An EXPECT, since a function that returns a value cannot use ASSERT; a test that must not
        // go on with null checks again.
        EXPECT_NE(view, nullptr);
        return view;
    }
};

TEST_F(CodeViewTests, ShowCountsAClickAndDrawsTheCode) {
    UseCamera({});
    Open();
    auto own = OwnCard("Teretana");
    // The code is saved first: Show is given just the card and its type and takes the code from
    // the favourites.
    favorites->SetCardBarcode(*own, Physical, "AB-12");
    CodeView* view = View();
    ASSERT_NE(view, nullptr);
    view->Show(own, Physical);
    EXPECT_TRUE(view->IsOpen());
    // Showing the view puts it at the end of the module's trail.
    EXPECT_EQ(app->CurrentModule()->Trail().back(), view);
    EXPECT_TRUE(Shown(view->nameText.Get())) << "no logo: the name shows";
    EXPECT_EQ(view->nameText->Text(), "Teretana");
    EXPECT_TRUE(Shown(view->logoImageOverlay));
    EXPECT_EQ(view->codeText->Text(), "AB-12");
    EXPECT_EQ(ImageText(view->codeImage.Get()), "AB-12 CODE_128");
    EXPECT_EQ(favorites->GetCardsFromSavedList(false, false, false).at(0)->Clicks, 1) << "counted on USER_Teretana";

    // A digital card of digits is drawn as QR.
    auto shop = Shop();
    favorites->SetCardBarcode(*shop, Digital, "4006381333931");
    // Shown again without closing, so the open view has to replace the old card's contents. The
    // card type decides the drawing: as a physical card the same digits would be an EAN-13.
    view->Show(shop, Digital);
    EXPECT_EQ(ImageText(view->codeImage.Get()), "4006381333931 QR_CODE");
    // A physical code no format takes shows its text and no image, never the last card's.
    favorites->SetCardBarcode(*shop, Physical, "12.34");
    // An image is on display from the call before, so an empty one here means it was taken away.
    view->Show(shop, Physical);
    EXPECT_EQ(view->codeText->Text(), "12.34");
    EXPECT_EQ(ImageText(view->codeImage.Get()), "");
    // A card without a code: no text, no image.
    view->Show(OwnCard("Prazna"), Physical);
    EXPECT_EQ(view->codeText->Text(), "");
    EXPECT_EQ(ImageText(view->codeImage.Get()), "");

    view->Close(true);
    EXPECT_FALSE(view->IsOpen());
    // Checked with no step in between, so the view must reach this state within Close itself.
    EXPECT_EQ(view->GetFadeState(), Nimbrel::UI::Views::View::FadeState::FadedOut) << "never a fade";
}

TEST_F(CodeViewTests, FavouriteTrashAndEdit) {
    UseCamera({});
    Open();
    auto shop = Shop();
    // Both codes belong to one provider, so that removing the physical one later can be seen to
    // spare the digital one.
    favorites->SetCardBarcode(*shop, Physical, "385123");
    favorites->SetCardBarcode(*shop, Digital, "QR-1");
    CodeView* view = View();
    view->Show(shop, Physical);
    EXPECT_FALSE(view->favoritesButton->IsActive());
    view->favoritesButton->OnClick().Invoke();
    // The button and the stored list are checked apart, since the button could change without the
    // card being saved.
    EXPECT_TRUE(view->favoritesButton->IsActive());
    EXPECT_TRUE(favorites->ContainsCardInFavoritesList(*LoyaltyProvider::FromDigitalCard(*shop)).second);

    // Edit, then leave the scanner: nothing changes, the view stays.
    view->editButton->OnClick().Invoke();
    CodeScan* scan = controller->ScanScreen();
    ASSERT_NE(scan, nullptr);
    // Edit opens the scanner for a known card, so it starts from the stored code.
    EXPECT_FALSE(scan->isNew);
    EXPECT_EQ(scan->resultText->Text(), "385123");
    // Leaving reports a failure with an empty code, which must not overwrite the stored one.
    scan->Exit();
    driver->Step();
    EXPECT_TRUE(view->IsOpen());
    EXPECT_EQ(favorites->GetCode(*shop, Physical), std::optional<std::string>("385123"));
    // Edit with a new code: saved, and the view closes.
    view->editButton->OnClick().Invoke();
    scan = controller->ScanScreen();
    scan->ShowResultView("4006381333931");
    scan->acceptAndSaveButton->OnClick().Invoke();
    driver->Step();
    EXPECT_FALSE(view->IsOpen());
    EXPECT_EQ(favorites->GetCode(*shop, Physical), std::optional<std::string>("4006381333931"));

    // Trash: the physical code goes without asking, the digital card stays in the grids.
    view->Show(shop, Physical);
    // Edit and favourite have run before this; clearing makes the single event below the one from
    // the trash button.
    loggedEvents.clear();
    view->trashButton->OnClick().Invoke();
    EXPECT_FALSE(view->IsOpen());
    // An empty string rather than no value: the code is gone but the provider's entry is still
    // there.
    EXPECT_EQ(favorites->GetCode(*shop, Physical), std::optional<std::string>(""));
    ASSERT_EQ(loggedEvents.size(), 1u);
    EXPECT_EQ(loggedEvents[0].eventName, "card_removed");
    auto saved = favorites->GetCardsFromSavedList(true, true, false);
    ASSERT_EQ(saved.size(), 1u) << "the entry stays with its digital code";
    // The grids complete the stub with the provider's record.
    auto record = Shop();
    // The saved entry lends its codes to a full provider record. Its physical code is empty after
    // the trash, so separating the record must give the digital card and no physical one.
    record->BarCode = saved[0]->BarCode;
    record->QRCode = saved[0]->QRCode;
    auto [entries, kinds] = LoyaltyController::SeparateCards({record}, true);
    EXPECT_EQ(kinds, std::vector<LoyaltyGeneralType>{Digital});
}

}  // namespace
