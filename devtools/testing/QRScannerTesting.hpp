#pragma once
// The QR bench: encodes typed text as a QR code and reads it back, reads a code from the
// camera or from a gallery picture and shows it regenerated, and copies the decoded text.
// The outcome shows in the result picture and in the result text (rich-text colours).
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace Engine {
class Button;
class CodeDecodeController;
class DeviceCamera;
class CodeEncodeController;
class InputField;
class RawImage;
class SceneObject;
class Text;
class Texture2D;
struct DecodedCode;
}  // namespace Engine

namespace Orvalis::Testing {

class QRScannerTesting : public Engine::Component {
public:
    static constexpr const char* EMPTY_INPUT_TEXT = "Cannot create QR image:\nManual input field is empty.";
    static constexpr const char* NO_SOURCE_TEXT = "Cannot create QR image:\nNo source image selected.";
    static constexpr const char* ENCODE_ERROR_TEXT = "Error creating QR image.";
    static constexpr const char* SCAN_ERROR_TEXT = "Camera scan failed.";
    static constexpr const char* READ_ERROR_TEXT = "Error reading QR image from source.";
    static constexpr const char* GALLERY_PERMISSION = "android.permission.READ_MEDIA_IMAGES";

    // Set on the scene.
    Engine::Ref<Engine::CodeDecodeController> decodeController;
    Engine::Ref<Engine::CodeEncodeController> encodeController;
    Engine::Ref<Engine::RawImage> resultGraphic;
    Engine::Ref<Engine::Text> resultText;
    std::shared_ptr<Engine::Texture2D> errorTexture;
    Engine::Ref<Engine::Button> resultTextCopyButton;
    Engine::Ref<Engine::InputField> manualInputField;
    Engine::Ref<Engine::Button> fromManualInputFieldButton;
    Engine::Ref<Engine::Button> fromGalleryButton;
    Engine::Ref<Engine::Button> fromCameraButton;
    Engine::Ref<Engine::Button> clearResultButton;
    Engine::Ref<Engine::SceneObject> cameraViewRoot;
    Engine::Ref<Engine::Button> cancelFromCameraButton;
    // Shows the camera's preview while scanning.
    Engine::Ref<Engine::RawImage> cameraPreview;

    void FromManualInput();
    void FromGallery();
    void FromCamera();
    void CancelFromCamera();
    void CopyResultText();
    // Back to the start; with a message, that message in white.
    void Clear(const std::string& infoMessage = "");

    QRScannerTesting();
    ~QRScannerTesting() override;

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void InProgress();
    void Encode(const std::string& text);
    void ShowResult(std::shared_ptr<Engine::Texture2D> texture);
    void ShowError(const std::string& message);
    void SetControlsInteractable(bool interactable);
    void OnEncodeFinished(const std::shared_ptr<Engine::Texture2D>& texture);
    void OnScanFinished(const Engine::DecodedCode& code);
    Engine::Routine DecodeRoutine(std::shared_ptr<Engine::Texture2D> texture);
    Engine::Routine GalleryRoutine();

    // The bench's own camera, opened when no camera of the app is open.
    std::unique_ptr<Engine::DeviceCamera> camera_;
    Engine::Connection encodeConnection_ = 0;
    Engine::Connection scanConnection_ = 0;
};

}  // namespace Orvalis::Testing
