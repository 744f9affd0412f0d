/*
 * Drives a test bench for QR codes with three sources: typed text, a gallery picture and the
 * camera. Typed and scanned text is encoded into a picture first, while a gallery picture goes
 * straight to ShowResult; from there one decoding routine reads the text back. InProgress locks
 * the controls at the start of a run, and Clear, ShowError or the end of DecodeRoutine unlocks
 * them. The encoder and the scanner report through events subscribed in Awake and released in
 * OnDestroy.
 */
#include "devtools/testing/QRScannerTesting.hpp"

#include <optional>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Task.hpp"
#include "engine/device/Permissions.hpp"
#include "engine/device/camera/DeviceCamera.hpp"
#include "engine/device/codes/CodeDecodeController.hpp"
#include "engine/device/codes/CodeEncodeController.hpp"
#include "engine/device/codes/CodeReader.hpp"
#include "engine/device/gallery/GalleryPicker.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/input/Clipboard.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/InputField.hpp"

namespace Orvalis::Testing {

using Engine::Log;

namespace {

// Tolerates a button that is not assigned, so callers need no checks of their own.
void SetInteractable(const Engine::Ref<Engine::Button>& button, bool interactable) {
    if (Engine::Button* b = button.Get()) b->SetInteractable(interactable);
}

template <class F>
void OnClick(const Engine::Ref<Engine::Button>& button, Engine::Component* owner, F&& handler) {
    if (Engine::Button* b = button.Get()) b->onClick.AddListener(owner, std::forward<F>(handler));
}

}  // namespace

QRScannerTesting::QRScannerTesting() = default;
QRScannerTesting::~QRScannerTesting() = default;

// Wires buttons and events first, then hides the camera view and calls Clear to bring the screen
// into its idle state.
void QRScannerTesting::Awake() {
    OnClick(fromManualInputFieldButton, this, [this] { FromManualInput(); });
    OnClick(fromGalleryButton, this, [this] { FromGallery(); });
    OnClick(fromCameraButton, this, [this] { FromCamera(); });
    OnClick(clearResultButton, this, [this] { Clear(); });
    OnClick(cancelFromCameraButton, this, [this] { CancelFromCamera(); });
    OnClick(resultTextCopyButton, this, [this] { CopyResultText(); });
    // The connection is kept because OnDestroy needs it to unsubscribe.
    if (Engine::CodeEncodeController* encoder = encodeController.Get())
        encodeConnection_ = encoder->OnEncodeFinished.Subscribe(
            this, [this](const std::shared_ptr<Engine::Texture2D>& texture) { OnEncodeFinished(texture); });
    if (Engine::CodeDecodeController* decoder = decodeController.Get())
        scanConnection_ =
            decoder->OnScanFinished.Subscribe(this, [this](const Engine::DecodedCode& code) { OnScanFinished(code); });
    if (Engine::SceneObject* root = cameraViewRoot.Get()) root->SetActive(false);
    Clear();
}

// The handlers capture this, so they must not stay subscribed after the component is gone. Either
// controller may already have been destroyed, hence the null tests.
void QRScannerTesting::OnDestroy() {
    if (Engine::CodeEncodeController* encoder = encodeController.Get()) encoder->OnEncodeFinished.Unsubscribe(encodeConnection_);
    if (Engine::CodeDecodeController* decoder = decodeController.Get()) decoder->OnScanFinished.Unsubscribe(scanConnection_);
}

// Two buttons are left out on purpose of this switch: copy depends on there being a decoded text,
// and cancel has to stay usable while a camera run has the rest locked.
void QRScannerTesting::SetControlsInteractable(bool interactable) {
    if (Engine::InputField* field = manualInputField.Get()) field->SetInteractable(interactable);
    SetInteractable(fromManualInputFieldButton, interactable);
    SetInteractable(fromGalleryButton, interactable);
    SetInteractable(fromCameraButton, interactable);
    SetInteractable(clearResultButton, interactable);
}

// Returns to the idle state with an optional note. "Hi" is shown as "<color=white>Hi</color>",
// while an empty message leaves the text blank instead of writing empty tags.
void QRScannerTesting::Clear(const std::string& infoMessage) {
    SetInteractable(resultTextCopyButton, false);
    if (Engine::RawImage* image = resultGraphic.Get()) image->SetTexture(nullptr);
    if (Engine::Text* text = resultText.Get())
        text->SetText(infoMessage.empty() ? std::string() : "<color=white>" + infoMessage + "</color>");
    SetControlsInteractable(true);
}

// Whoever calls this must make sure the run ends in Clear, ShowError or DecodeRoutine, or the
// controls stay locked.
void QRScannerTesting::InProgress() {
    SetControlsInteractable(false);
    SetInteractable(resultTextCopyButton, false);
    if (Engine::RawImage* image = resultGraphic.Get()) image->SetTexture(nullptr);
    if (Engine::Text* text = resultText.Get()) text->SetText("...");
}

void QRScannerTesting::FromManualInput() {
    Engine::InputField* field = manualInputField.Get();
    std::string input = field ? field->GetText() : std::string();
    // Checked before InProgress, so empty input never locks the controls; it only shows a note.
    if (input.empty()) {
        Clear(EMPTY_INPUT_TEXT);
        return;
    }
    InProgress();
    Encode(input);
}

// On success the picture comes later through OnEncodeFinished. When there is no encoder or the
// text is refused, that handler is called directly with null, so the run still finishes and
// unlocks the controls.
void QRScannerTesting::Encode(const std::string& text) {
    Engine::CodeEncodeController* encoder = encodeController.Get();
    // A text the format refuses raises nothing: it is the same as no picture.
    if (!encoder || encoder->Encode(text, Engine::CodeFormat::QRCode) != Engine::CodeEncodeController::ENCODED)
        OnEncodeFinished(nullptr);
}

void QRScannerTesting::OnEncodeFinished(const std::shared_ptr<Engine::Texture2D>& texture) {
    Log::Info(std::string("EncodeController_OnEncodeFinishedEventHandler: ") + (texture ? "OK!" : "null"), Object());
    if (texture) ShowResult(texture);
    else ShowError(ENCODE_ERROR_TEXT);
}

// Shows the picture at once and leaves the "..." text standing until DecodeRoutine has an answer.
// The texture is given to the image before the pointer is moved into the routine.
void QRScannerTesting::ShowResult(std::shared_ptr<Engine::Texture2D> texture) {
    SetInteractable(resultTextCopyButton, false);
    if (Engine::RawImage* image = resultGraphic.Get()) image->SetTexture(texture);
    StartRoutine(DecodeRoutine(std::move(texture)), "Decode");
}

// Holds its own shared pointer, which keeps the texture alive across the wait. With no decoder,
// code stays empty and the run ends like a failed decode.
Engine::Routine QRScannerTesting::DecodeRoutine(std::shared_ptr<Engine::Texture2D> texture) {
    std::optional<Engine::DecodedCode> code;
    if (Engine::CodeDecodeController* decoder = decodeController.Get()) {
        Engine::Task<std::optional<Engine::DecodedCode>> decoding = decoder->DecodeAsync(texture);
        code = co_await decoding;
    }
    if (code) {
        // Copying is enabled only here, once there is a decoded text to copy.
        SetInteractable(resultTextCopyButton, true);
        if (Engine::Text* text = resultText.Get()) text->SetText("\"" + code->text + "\"");
    } else if (Engine::Text* text = resultText.Get()) {
        text->SetText("<color=red>Error extracting text from image.</color>");
    }
    // Reached after success and failure alike, which ends the lock set by InProgress.
    SetControlsInteractable(true);
}

// Puts the error picture in place of a result and unlocks the controls, so a failed run can be
// followed by another straight away.
void QRScannerTesting::ShowError(const std::string& message) {
    SetInteractable(resultTextCopyButton, false);
    if (Engine::RawImage* image = resultGraphic.Get()) image->SetTexture(errorTexture);
    if (Engine::Text* text = resultText.Get()) text->SetText("<color=red>" + message + "</color>");
    SetControlsInteractable(true);
}

void QRScannerTesting::FromCamera() {
    // Empties the field without raising its change event, so listeners do not take this for
    // typing.
    if (Engine::InputField* field = manualInputField.Get()) field->SetTextWithoutNotify("");
    InProgress();
    if (Engine::SceneObject* root = cameraViewRoot.Get()) root->SetActive(true);
    // Opens a camera only if none is active. One that is already active is used for the preview
    // but not stored in camera_, so CancelFromCamera does not release it through that member.
    if (!Engine::DeviceCamera::Active()) {
        std::string error;
        camera_ = Engine::DeviceCamera::Open(Engine::CameraFacing::Back, &error);
        if (camera_) camera_->Play();
        else Log::Warning("QR bench: no camera (" + error + ")", Object());
    }
    // Asked again because the block above may just have opened one. It is null if opening failed;
    // the preview is then blank and the cancel button leads back.
    Engine::DeviceCamera* camera = Engine::DeviceCamera::Active();
    if (Engine::RawImage* preview = cameraPreview.Get()) preview->SetTexture(camera ? camera->PreviewTexture() : nullptr);
    if (Engine::CodeDecodeController* decoder = decodeController.Get()) decoder->StartWork();
}

// Stops the decoder before its camera is released, then clears the preview texture. Clear unlocks
// the controls that FromCamera locked.
void QRScannerTesting::CancelFromCamera() {
    if (Engine::CodeDecodeController* decoder = decodeController.Get()) decoder->StopWork();
    camera_.reset();
    if (Engine::RawImage* preview = cameraPreview.Get()) preview->SetTexture(nullptr);
    Clear();
    if (Engine::SceneObject* root = cameraViewRoot.Get()) root->SetActive(false);
}

void QRScannerTesting::OnScanFinished(const Engine::DecodedCode& code) {
    Log::Info("DecodeController_OnScanFinishedEventHandler: " + code.text, Object());
    // Must come before the steps below, because it ends in Clear, which would wipe an error
    // message or the progress state set earlier.
    CancelFromCamera();
    if (code.text.empty()) {
        ShowError(SCAN_ERROR_TEXT);
        return;
    }
    // The scanned text is encoded again: the result shows the regenerated code and its text.
    InProgress();
    Encode(code.text);
}

void QRScannerTesting::FromGallery() {
    if (Engine::InputField* field = manualInputField.Get()) field->SetTextWithoutNotify("");
    InProgress();
    StartRoutine(GalleryRoutine(), "Gallery");
}

// Waits at three points: a short pause, the picker and the loading of the picture. The controls
// stay locked throughout, and each way out unlocks them through Clear, ShowError or the decoding
// that ShowResult starts.
Engine::Routine QRScannerTesting::GalleryRoutine() {
    co_await Engine::WaitRealSeconds(0.2);
    Engine::Permissions::RequestUserPermission(GALLERY_PERMISSION);
    Engine::Task<std::vector<std::string>> picking =
        Engine::GalleryPicker::PickImages(Engine::GalleryPickOptions{.multiple = false, .mimeType = "image/*", .title = ""});
    std::vector<std::string> paths = co_await picking;
    // No path, or an empty one, means there is no picture to work on. That is shown as a plain
    // note, not as an error.
    if (paths.empty() || paths.front().empty()) {
        Clear(NO_SOURCE_TEXT);
        co_return;
    }
    Engine::Task<std::shared_ptr<Engine::Texture2D>> loading = Engine::GalleryPicker::LoadPicture(paths.front());
    std::shared_ptr<Engine::Texture2D> picture = co_await loading;
    if (picture) ShowResult(std::move(picture));
    else ShowError(READ_ERROR_TEXT);
}

// DecodeRoutine shows the text in quotation marks, so they are removed before copying: "AB" on the
// screen reaches the clipboard as AB.
void QRScannerTesting::CopyResultText() {
    Engine::Text* text = resultText.Get();
    std::string copied = text ? text->GetText() : std::string();
    std::erase(copied, '"');
    Engine::Clipboard::SetText(copied);
}

}  // namespace Orvalis::Testing
