#pragma once
// The loyalty module's full-screen code scanner: a card's code read live from the camera,
// typed by hand or decoded from a gallery picture, then shown with its barcode or QR image
// and, for a new card of the user's own, a name. The loyalty controller makes one per scan
// and ends it when the screen says it is done; the result goes to the caller's callback,
// which saves it. The back key and the exit button leave through Exit; the screen serves the
// shell's ICodeScanScreen while it lives.
#include <functional>
#include <memory>
#include <string>

#include "data/models/LoyaltyGeneralType.hpp"
#include "data/models/LoyaltyProvider.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "shell/app/ShellServices.hpp"

namespace Engine {
class CodeDecodeController;
class CodeEncodeController;
class Image;
class InputField;
class Texture2D;
struct DecodedCode;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
class ToggleControl;
}  // namespace Nimbrel::UI::Controls

class CodeScan : public Engine::Component, public Orvalis::ApplicationManagement::ICodeScanScreen {
public:
    using LoyaltyProvider = Orvalis::Database::Models::LoyaltyProvider;
    using LoyaltyGeneralType = Orvalis::Database::Models::LoyaltyGeneralType;
    using ButtonControl = Nimbrel::UI::Controls::ButtonControl;
    using ScanCompleteCallback = std::function<void(bool success, const std::string& name, const std::string& code)>;

    enum class ScanView { Scanner, ManualInput, Result };

    static constexpr const char* TABLE = "LoyaltyModule";
    static constexpr const char* GALLERY_PERMISSION = "android.permission.READ_MEDIA_IMAGES";

    // The screen most recently created; a destroyed one reads as none.
    static inline Engine::Ref<CodeScan> Instance;

    // Set on the resource.
    Engine::Ref<ButtonControl> exitButton;
    Engine::Ref<Engine::CodeDecodeController> decodeController;
    Engine::Ref<Engine::CodeEncodeController> encodeController;
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::SceneObject> retailerSection;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> retailerNameText;
    Engine::Ref<Engine::Image> retailerLogoImage;
    Engine::Ref<Engine::SceneObject> scannerView;
    Engine::Ref<Engine::SceneObject> manualInputView;
    Engine::Ref<Engine::SceneObject> resultView;
    Engine::Ref<ButtonControl> manualInputButton;
    Engine::Ref<ButtonControl> fromGalleryInputButton;
    Engine::Ref<ButtonControl> scannerInputButton;
    Engine::Ref<Engine::InputField> barcodeInputField;
    Engine::Ref<ButtonControl> acceptBarcodeInputFieldButton;
    Engine::Ref<Engine::SceneObject> customNameLabel;
    Engine::Ref<Engine::InputField> customNameInputField;
    Engine::Ref<ButtonControl> acceptAndSaveButton;
    Engine::Ref<ButtonControl> editButton;
    Engine::Ref<ButtonControl> tryAgainButton;
    Engine::Ref<Engine::Image> resultBarcodeImage;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> resultText;
    Engine::Ref<ButtonControl> _focusButtonControl;
    Engine::Ref<Nimbrel::UI::Controls::ToggleControl> _flashlightToggleControl;
    bool _defaultFlashlightOn = false;
    Engine::Ref<Engine::SceneObject> cameraRoot;
    Engine::Ref<Engine::SceneObject> _enabledCameraInstructionsTutorial;
    Engine::Ref<Engine::SceneObject> noCameraRoot;

    // Set by Init.
    std::string result;
    std::shared_ptr<LoyaltyProvider> provider;
    LoyaltyGeneralType loyaltyType = LoyaltyGeneralType::Undefined;
    bool isNew = false;
    std::function<void()> onDone;
    ScanCompleteCallback onScanComplete;

    // Prepares the screen right after its creation (called by the loyalty controller).
    void Init(std::shared_ptr<LoyaltyProvider> provider, LoyaltyGeneralType loyaltyType, bool isNew,
              std::function<void()> onDone, ScanCompleteCallback onScanComplete);

    // Leaves without a result: torch off, decoder and camera stopped, the scan-complete
    // callback with (false, trimmed custom name, ""), the done callback, the preview hidden.
    void Exit() override;
    // Ends with the result: the scan-complete callback (success when there is a code), once.
    void Accept();
    // The code on display back into the manual field, and the manual view.
    void Edit();
    // A fresh screen with the same arguments in place of this one.
    void TryAgain();
    void ShowScannerView();
    void ShowManualInputView();
    // The code (trimmed) and its image; for a blank code, or one no format takes, no image.
    void ShowResultView(const std::string& text);
    // Reads one picture from the gallery.
    void FromGallery();

    ScanView CurrentView() const { return view_; }
    bool CameraAvailable() const { return cameraAvailable_; }
    bool GalleryBusy() const { return galleryBusy_; }
    // The format the code image is drawn in, "NONE" when there is no image.
    const std::string& ResultFormat() const { return resultFormat_; }
    // The trimmed custom name.
    std::string CustomName() const;

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowOnly(Engine::SceneObject* view);
    void UpdateAcceptAndSave();
    void UpdateManualAccept();
    void OnCodeScanned(const Engine::DecodedCode& code);
    void OnCodeImage(const std::shared_ptr<Engine::Texture2D>& image);
    void ShowCodeImage(bool shown);
    void TorchOff();
    Engine::Routine GalleryRoutine();

    ScanView view_ = ScanView::Scanner;
    bool cameraAvailable_ = false;
    bool galleryBusy_ = false;
    std::string resultFormat_ = "NONE";
};
