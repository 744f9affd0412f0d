#include "modules/loyalty/scan/CodeScan.hpp"

#include "engine/ui/widgets/InputField.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "modules/loyalty/camera/DeviceCameraController.hpp"

void CodeScan::Awake() {
    Instance = this;
    Engine::Service<Orvalis::ApplicationManagement::ICodeScanScreen>::Provide(this);
}

void CodeScan::Exit() {
    DeviceCameraController* camera = DeviceCameraController::Instance.Get();
    if (camera) camera->SetTorchOn(false);
    decoding_ = false;
    if (camera) camera->StopWork();
    Engine::Ref<CodeScan> self(this);
    std::string name = customNameInput ? ExtensionMethods::TryTrim(customNameInput->GetText()) : std::string();
    if (onScanComplete) onScanComplete(false, name, "");
    // The callbacks may have ended the scan screen.
    if (self && onDone) onDone();
    if (DeviceCameraController* stillThere = DeviceCameraController::Instance.Get()) stillThere->ShowRenderImage(false);
}

void CodeScan::Init(std::shared_ptr<Orvalis::Database::Models::LoyaltyProvider> provider_,
                    Orvalis::Database::Models::LoyaltyGeneralType loyaltyType_, bool isNew_,
                    std::function<void()> onDone_, ScanCompleteCallback onScanComplete_) {
    loyaltyType = loyaltyType_;
    provider = std::move(provider_);
    isNew = isNew_;
    onDone = std::move(onDone_);
    onScanComplete = std::move(onScanComplete_);
}
