#include "modules/loyalty/camera/DeviceCameraController.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/RawImage.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"

using Orvalis::PermissionOnboarding::OnboardingManagerSingleton;
using Orvalis::PermissionOnboarding::Enums::SlideGalleryModuleType;
using Orvalis::PermissionOnboarding::Enums::SlideGalleryType;

void DeviceCameraController::InitializeCamera() {
    if (_initialized) return;
    if (!Object()->ActiveInHierarchy()) return;
    if (!previewImage) {
        Engine::Log::Error("Error: Preview Image Can't Be Null ", Object());
        return;
    }
    _initialized = true;
    cameraCreated_ = true;
    Engine::Log::Info(std::string("DeviceCameraController: camera created (") + (useNativeCamera ? "native" : "web-cam") +
                          " mode)",
                      Object());
}

void DeviceCameraController::OnModuleViewOpened(const std::string& moduleViewTag) {
    if (moduleViewTag == "invoices_module_home_view")
        OnboardingManagerSingleton::Request(SlideGalleryType::CameraPermission, SlideGalleryModuleType::InvoicesModule);
    else if (moduleViewTag == "loyalty_module_home_view")
        OnboardingManagerSingleton::Request(SlideGalleryType::CameraPermission, SlideGalleryModuleType::LoyaltyModule);
}

void DeviceCameraController::StartWork() {
    if (cameraCreated_) playing_ = true;
}

void DeviceCameraController::StopWork() {
    if (!IsPlaying()) return;
    playing_ = false;
    if (previewImage) previewImage->SetTexture(nullptr);
}

void DeviceCameraController::ShowRenderImage(bool state) {
    if (ui) ui->SetActive(state);
}

void DeviceCameraController::SetTorchOn(bool isOn) { isTorchOn = isOn; }
