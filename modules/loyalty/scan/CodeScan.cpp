/*
 * Takes a card's code from one of three sources (a live camera decode, typed text or a gallery
 * picture) and hands it to the caller's callback. The three routes meet in ShowResultView, which
 * stores the trimmed code in result; Accept later reports that value. Awake connects the controls
 * and opens the scanner view, then Init starts the camera and fills in the card's data. The
 * subscription to the decoder's OnScanFinished is tied to the scanner view: ShowScannerView adds
 * it, and the other views and the gallery read drop it, so a late camera hit cannot change the
 * view. The galleryBusy_ flag spans the whole gallery read.
 */
#include "modules/loyalty/scan/CodeScan.hpp"

#include <exception>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/core/Task.hpp"
#include "engine/device/Permissions.hpp"
#include "engine/device/gallery/GalleryPicker.hpp"
#include "engine/device/gallery/InAppPicturePicker.hpp"
#include "engine/device/codes/CodeDecodeController.hpp"
#include "engine/device/codes/CodeEncodeController.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "modules/loyalty/camera/DeviceCameraController.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "modules/loyalty/scan/CodePicture.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/MessageWindow.hpp"

using Orvalis::ApplicationManagement::LocalizationController;
using Orvalis::ApplicationManagement::WindowsController;
using Orvalis::Database::Models::LoyaltyGeneralType;
using Orvalis::UI::Windows::MessageIconPosition;
using Orvalis::UI::Windows::MessageType;
using Orvalis::UI::Windows::MessageWindow;

namespace {

// Without a localization controller the entry's key is the text, so the message window still has
// something to show.
std::string LoadingPictureText() {
    auto* localization = LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("LoyaltyModule", "LoadingImageFromGalleryMessage")
                        : "LoadingImageFromGalleryMessage";
}

std::string NoCodeInPictureText() {
    auto* localization = LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("LoyaltyModule", "UnableToDecodeImageMessage")
                        : "UnableToDecodeImageMessage";
}

// Looked up again at each use, because the gallery read suspends between opening and closing its
// message and the window may be gone by then. Callers have to handle null.
MessageWindow* Messages() {
    auto* windows = WindowsController::Instance.Get();
    return windows ? windows->GetWindow<MessageWindow>() : nullptr;
}

std::string Localized(const char* entry) {
    auto* localization = LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString(CodeScan::TABLE, entry) : entry;
}

// Completes with the user's answer (granted or not).
Engine::Task<bool> RequestGalleryPermission() {
    // The handler keeps its own copy of the source, as this function returns before the user
    // answers; a reference to this local would dangle.
    Engine::TaskSource<bool> answer;
    Engine::Permissions::RequestUserPermission(CodeScan::GALLERY_PERMISSION,
                                               [answer](const std::string&, bool granted) { answer.SetResult(granted); });
    return answer.GetTask();
}

// Spaces alone count as blank: "  " trims to "".
bool IsBlank(const std::string& text) { return ExtensionMethods::TryTrim(text).empty(); }

void SetShown(Engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Listeners go to the controls that are set at this moment; a reference filled in later stays
// without one.
void CodeScan::Awake() {
    if (resultText) resultText->SetText("");
    Instance = this;
    Engine::Service<Orvalis::ApplicationManagement::ICodeScanScreen>::Provide(this);
    // The click listener copies this and action, so it stays valid after bind itself goes out of
    // scope. A button left unset is skipped.
    auto bind = [this](const Engine::Ref<ButtonControl>& button, void (CodeScan::*action)()) {
        if (button) button->OnClick().AddListener(this, [this, action] { (this->*action)(); });
    };
    bind(exitButton, &CodeScan::Exit);
    bind(manualInputButton, &CodeScan::ShowManualInputView);
    bind(fromGalleryInputButton, &CodeScan::FromGallery);
    bind(scannerInputButton, &CodeScan::ShowScannerView);
    bind(acceptAndSaveButton, &CodeScan::Accept);
    bind(editButton, &CodeScan::Edit);
    bind(tryAgainButton, &CodeScan::TryAgain);
    if (_focusButtonControl)
        _focusButtonControl->OnClick().AddListener(this, [] {
            if (DeviceCameraController* camera = DeviceCameraController::Instance.Get()) camera->tapFocus();
        });
    // Text put in with SetTextWithoutNotify raises neither event, which is why ShowManualInputView
    // refreshes the accept button itself.
    if (barcodeInputField) {
        barcodeInputField->onValueChanged.AddListener(this, [this](const std::string&) { UpdateManualAccept(); });
        barcodeInputField->onEndEdit.AddListener(this, [this](const std::string&) { UpdateManualAccept(); });
    }
    // Typed text takes the same path as a scanned code, so it is trimmed and drawn there in the
    // same way.
    if (acceptBarcodeInputFieldButton)
        acceptBarcodeInputFieldButton->OnClick().AddListener(this, [this] {
            if (barcodeInputField) ShowResultView(barcodeInputField->GetText());
        });
    // For a card of the user's own the name decides whether saving is allowed, so each change is
    // checked again.
    if (customNameInputField)
        customNameInputField->onValueChanged.AddListener(this, [this](const std::string&) { UpdateAcceptAndSave(); });
    if (_flashlightToggleControl) {
        // Only the toggle's look: the torch itself follows the user's taps from here on.
        _flashlightToggleControl->SetIsOnWithoutNotify(_defaultFlashlightOn);
        _flashlightToggleControl->OnValueChanged().AddListener(this, [](bool on) {
            if (DeviceCameraController* camera = DeviceCameraController::Instance.Get()) camera->SetTorchOn(on);
        });
    }
    // This also subscribes to the decoder, so codes found once Init has started it reach
    // OnCodeScanned.
    ShowScannerView();
}

void CodeScan::OnDestroy() {
    Engine::Service<Orvalis::ApplicationManagement::ICodeScanScreen>::Withdraw(this);
    // A replacement screen may have put itself into Instance before this one is destroyed;
    // clearing without the check would lose the newer screen.
    if (Instance.Get() == this) Instance = nullptr;
    // A gallery read cut short by the screen's end leaves neither its picker nor its loading
    // message behind.
    if (galleryBusy_) {
        if (Engine::InAppPicturePicker* picker = Engine::InAppPicturePicker::Current.Get()) picker->Cancel();
        if (MessageWindow* message = Messages(); message && message->IsOpen()) message->Close(false);
    }
}

void CodeScan::Init(std::shared_ptr<LoyaltyProvider> provider_, LoyaltyGeneralType loyaltyType_, bool isNew_,
                    std::function<void()> onDone_, ScanCompleteCallback onScanComplete_) {
    loyaltyType = loyaltyType_;

    DeviceCameraController* camera = DeviceCameraController::Instance.Get();
    // "Available" is a preview texture: the device camera was opened at the camera step.
    cameraAvailable_ = camera && camera->PreviewTexture() != nullptr;
    if (cameraAvailable_) {
        if (decodeController) decodeController->StartWork();
        camera->StartWork();
        camera->ShowRenderImage(true);
    }
    // cameraRoot and noCameraRoot get opposite values, so the scanner view shows one of them and
    // not both.
    SetShown(cameraRoot.Get(), cameraAvailable_);
    SetShown(_enabledCameraInstructionsTutorial.Get(), cameraAvailable_);
    // A device without a torch or focus shows no button for it.
    if (_flashlightToggleControl) _flashlightToggleControl->Object()->SetActive(cameraAvailable_ && camera->HasTorch());
    if (_focusButtonControl) _focusButtonControl->Object()->SetActive(cameraAvailable_ && camera->HasFocus());
    SetShown(noCameraRoot.Get(), !cameraAvailable_);

    provider = std::move(provider_);
    isNew = isNew_;
    // No provider counts as not the user's own card, and it hides the retailer section as well.
    const bool ownCard = provider && provider->IsUserDefined;
    SetShown(retailerSection.Get(), provider && !ownCard);
    if (provider && !ownCard) {
        if (retailerLogoImage) {
            retailerLogoImage->SetSprite(provider->CardLogoImage);
            retailerLogoImage->SetEnabled(provider->CardLogoImage != nullptr);
        }
        if (retailerNameText) retailerNameText->SetText(provider->Name);
    }

    // Stays empty for other loyalty types, without a provider or favorites manager, or when no
    // code has been stored.
    std::string saved;
    if (provider && (loyaltyType == LoyaltyGeneralType::PhysicalCard || loyaltyType == LoyaltyGeneralType::DigitalCard))
        if (auto* favorites = Orvalis::User::LoyaltyFavoritesManager::Instance.Get())
            saved = favorites->GetCode(*provider, loyaltyType).value_or("");
    if (resultText) resultText->SetText(saved);
    // The manual view opens with the saved code already in its field, ready to be corrected.
    if (barcodeInputField) barcodeInputField->SetTextWithoutNotify(saved);

    // The name is asked for just once, when the user's own card is first added.
    const bool asksName = isNew && ownCard;
    SetShown(customNameLabel.Get(), asksName);
    if (customNameInputField) {
        customNameInputField->Object()->SetActive(asksName);
        // An existing card of the user's own keeps its name in the hidden field.
        // UpdateAcceptAndSave requires a name for such cards, so with this field empty the save
        // button would stay disabled with no visible way to enable it.
        customNameInputField->SetTextWithoutNotify(ownCard && !isNew ? provider->Name : "");
    }

    onDone = std::move(onDone_);
    onScanComplete = std::move(onScanComplete_);
}

std::string CodeScan::CustomName() const {
    return customNameInputField ? ExtensionMethods::TryTrim(customNameInputField->GetText()) : std::string();
}

// Views

void CodeScan::ShowOnly(Engine::SceneObject* view) {
    // All three views are set on each call, so whichever view was open before is closed without
    // having to be remembered.
    SetShown(scannerView.Get(), view == scannerView.Get());
    SetShown(manualInputView.Get(), view == manualInputView.Get());
    SetShown(resultView.Get(), view == resultView.Get());
}

void CodeScan::ShowScannerView() {
    // The background would cover the camera preview.
    if (backgroundImage) backgroundImage->Object()->SetActive(false);
    // Dropped so that an earlier code cannot be accepted from the new attempt.
    result = "";
    view_ = ScanView::Scanner;
    ShowOnly(scannerView.Get());
    if (decodeController) {
        // Removing first keeps one subscription when this view is opened twice in a row, as after
        // a cancelled gallery pick; a code is then handled once.
        decodeController->OnScanFinished.Unsubscribe(this, &CodeScan::OnCodeScanned);
        decodeController->OnScanFinished.Subscribe(this, &CodeScan::OnCodeScanned);
    }
}

void CodeScan::ShowManualInputView() {
    // Otherwise a code the camera happens to see would replace the view while the user is typing.
    if (decodeController) decodeController->OnScanFinished.Unsubscribe(this, &CodeScan::OnCodeScanned);
    UpdateManualAccept();
    if (backgroundImage) backgroundImage->Object()->SetActive(true);
    result = "";
    view_ = ScanView::ManualInput;
    ShowOnly(manualInputView.Get());
}

// Looks at the field and not at result, which is still empty while the user types.
void CodeScan::UpdateManualAccept() {
    if (acceptBarcodeInputFieldButton)
        acceptBarcodeInputFieldButton->SetInteractable(barcodeInputField && !IsBlank(barcodeInputField->GetText()));
}

void CodeScan::OnCodeScanned(const Engine::DecodedCode& code) { ShowResultView(code.text); }

void CodeScan::ShowResultView(const std::string& text) {
    // The first code wins: the decoder may go on finding codes while the result is on display.
    if (decodeController) decodeController->OnScanFinished.Unsubscribe(this, &CodeScan::OnCodeScanned);
    // A code of " 123 " is kept, shown and later saved as "123".
    result = text.empty() ? text : ExtensionMethods::TryTrim(text);
    if (resultText) resultText->SetText(result);
    if (backgroundImage) backgroundImage->Object()->SetActive(true);
    // Has to follow the assignment of result, which it reads.
    UpdateAcceptAndSave();
    view_ = ScanView::Result;
    ShowOnly(resultView.Get());
    // Until a new image is made none shows: never the code of an earlier scan.
    ShowCodeImage(false);
    // Reset before the early return below, so a blank code reports "NONE" and not the format of
    // the scan before it.
    resultFormat_ = "NONE";
    if (IsBlank(result) || !encodeController) return;
    // Subscribed ahead of Draw, so that an image delivered during that call is not missed;
    // removing first avoids a double subscription on a second result.
    encodeController->OnEncodeFinished.Unsubscribe(this, &CodeScan::OnCodeImage);
    encodeController->OnEncodeFinished.Subscribe(this, &CodeScan::OnCodeImage);
    // Draw returns the format it used, while the picture itself arrives through OnCodeImage.
    Engine::CodeFormat format = Orvalis::Loyalty::CodePicture::Draw(*encodeController, result, loyaltyType);
    resultFormat_ = Engine::CodeFormatName(format);
}

// With an image made the scan is over, so the torch goes off. A null image leaves the picture
// hidden, as ShowResultView set it.
void CodeScan::OnCodeImage(const std::shared_ptr<Engine::Texture2D>& image) {
    TorchOff();
    if (!image || !resultBarcodeImage) return;
    resultBarcodeImage->SetSprite(Engine::Sprite::Create(image));
    ShowCodeImage(true);
}

void CodeScan::ShowCodeImage(bool shown) {
    if (resultBarcodeImage) resultBarcodeImage->Object()->SetActive(shown);
}

// A retailer's card with code "123" can be saved at once; the user's own card with "123" and a
// name of spaces cannot, because CustomName trims the name to "".
void CodeScan::UpdateAcceptAndSave() {
    if (!acceptAndSaveButton) return;
    const bool ownCard = provider && provider->IsUserDefined;
    bool enabled = !result.empty() && (!ownCard || !CustomName().empty());
    acceptAndSaveButton->SetInteractable(enabled);
}

// Buttons

void CodeScan::TorchOff() {
    // The toggle is changed silently and the camera told directly, so the torch goes off even on a
    // screen without the toggle.
    if (_flashlightToggleControl) _flashlightToggleControl->SetIsOnWithoutNotify(false);
    if (DeviceCameraController* camera = DeviceCameraController::Instance.Get()) camera->SetTorchOn(false);
}

void CodeScan::Edit() {
    // Copied before the view opens, because ShowManualInputView judges the accept button by the
    // field's text.
    if (barcodeInputField && resultText) barcodeInputField->SetTextWithoutNotify(resultText->Text());
    ShowManualInputView();
}

// The controller may end this screen during the call, so no member is touched after it.
void CodeScan::TryAgain() {
    if (auto* controller = Orvalis::UI::Views::Loyalty::LoyaltyController::Instance.Get())
        controller->RestartScanWithCachedProperties();
}

void CodeScan::Accept() {
    TorchOff();
    if (decodeController) decodeController->StopWork();
    DeviceCameraController* camera = DeviceCameraController::Instance.Get();
    if (camera) {
        camera->StopWork();
        camera->ShowRenderImage(false);
    }
    // Taken out first: the callbacks may start another scan or end this one.
    ScanCompleteCallback complete = std::move(onScanComplete);
    onScanComplete = nullptr;
    // Copies, like the code below, so that the second callback can still run if the first one ends
    // this screen. CustomName() is an argument and is therefore evaluated before complete starts.
    std::function<void()> done = onDone;
    const std::string code = result;
    if (complete) complete(!code.empty(), CustomName(), code);
    if (done) done();
}

void CodeScan::Exit() {
    TorchOff();
    if (decodeController) decodeController->StopWork();
    if (DeviceCameraController* camera = DeviceCameraController::Instance.Get()) camera->StopWork();
    // Both callbacks are copied for the same reason as in Accept: the first may end the screen.
    ScanCompleteCallback complete = onScanComplete;
    std::function<void()> done = onDone;
    if (complete) complete(false, CustomName(), "");
    if (done) done();
    // The camera is looked up again because the callbacks may have closed it in the meantime.
    if (DeviceCameraController* camera = DeviceCameraController::Instance.Get()) camera->ShowRenderImage(false);
}

// The gallery

void CodeScan::FromGallery() {
    // A second tap during a read is ignored, so two pickers or loading messages cannot overlap.
    if (galleryBusy_) return;
    StartRoutine(GalleryRoutine(), "Gallery");
}

// Each way out clears galleryBusy_ before it changes the view; a return that left it set would
// make FromGallery ignore later taps. OnDestroy also reads the flag to know whether a picker or
// message needs closing.
Engine::Routine CodeScan::GalleryRoutine() {
    galleryBusy_ = true;
    // Keeps the camera from opening the result view under the picker; the paths that end in
    // ShowScannerView subscribe again.
    if (decodeController) decodeController->OnScanFinished.Unsubscribe(this, &CodeScan::OnCodeScanned);

    Engine::Task<bool> permission = RequestGalleryPermission();
    bool granted = co_await permission;
    // The answer changes nothing: the picker is asked to open either way.
    Engine::Log::Info(std::string("Permission result: ") + (granted ? "Granted" : "Denied"), Object());

    Engine::GalleryPickOptions options{.multiple = false,
                                       .mimeType = "image/*",
                                       .title = Localized("ChoosePicture"),
                                       .cancelText = Localized("Cancel"),
                                       .doneText = Localized("Done"),
                                       .emptyText = Localized("NoPictures")};
    Engine::Task<std::vector<std::string>> picking = Engine::GalleryPicker::PickImages(std::move(options));
    std::vector<std::string> paths = co_await picking;
    // An empty list and an empty first path are both treated as nothing chosen, and the user is
    // back at the camera.
    if (paths.empty() || paths.front().empty()) {
        galleryBusy_ = false;
        ShowScannerView();
        co_return;
    }
    const std::string path = paths.front();
    Engine::Log::Info("Image path: " + path, Object());
    if (MessageWindow* message = Messages())
        message->Open(LoadingPictureText(), MessageType::Loading, MessageIconPosition::Workspace, true);
    // The loading message is up for this second before loading even begins, so a small picture
    // does not make it merely flash.
    co_await Engine::WaitRealSeconds(1.0);
    Engine::Task<std::shared_ptr<Engine::Texture2D>> loading = Engine::GalleryPicker::LoadPicture(path);
    std::shared_ptr<Engine::Texture2D> picture = co_await loading;
    // Closed before the picture is checked, so success and failure both remove it.
    if (MessageWindow* message = Messages()) message->Close(false);
    if (!picture) {
        Engine::Log::Error("Error loading image.", Object());
        galleryBusy_ = false;
        ShowScannerView();
        co_return;
    }
    // Without a decoder this stays empty and ends like a picture that holds no code.
    std::optional<Engine::DecodedCode> code;
    if (decodeController) {
        Engine::Task<std::optional<Engine::DecodedCode>> decoding = decodeController->DecodeAsync(picture);
        code = co_await decoding;
    }
    galleryBusy_ = false;
    if (code) {
        ShowResultView(code->text);
        co_return;
    }
    // The camera view is restored first, so scanning is ready again behind the error message.
    ShowScannerView();
    if (MessageWindow* message = Messages())
        message->Open(NoCodeInPictureText(), MessageType::Error, MessageIconPosition::Workspace, true);
}
