/*
 * Owns the one device camera and offers it to screens as a service. InitializeCamera opens it
 * once, and the camera's start event then leads to PreviewStart, which fits and mirrors the
 * preview image before telling subscribers. Screens call StartWork and ShowRenderImage to use it
 * and the opposite calls to let it go. Torch state and camera mode are kept here even while no
 * camera is open, and are applied when one opens.
 */
#include "modules/loyalty/camera/DeviceCameraController.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Service.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/AspectRatioFitter.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"

using Orvalis::ApplicationManagement::ICameraService;
using Orvalis::PermissionOnboarding::OnboardingManagerSingleton;
using Orvalis::PermissionOnboarding::Enums::SlideGalleryModuleType;
using Orvalis::PermissionOnboarding::Enums::SlideGalleryType;

void DeviceCameraController::Awake() {
    Instance = this;
    Engine::Service<ICameraService>::Provide(this);
}

void DeviceCameraController::OnDestroy() {
    Engine::Service<ICameraService>::Withdraw(this);
    webcam.reset();
}

void DeviceCameraController::InitializeCamera() {
    if (_initialized) return;
    // This and the next test return before the flag is set, so a later call can still open the
    // camera.
    if (!Object()->ActiveInHierarchy()) return;
    if (!previewImage) {
        Engine::Log::Error("Error: Preview Image Can't Be Null ", Object());
        return;
    }
    // Set before the attempt to open, so a device whose camera fails is not tried again.
    _initialized = true;
    std::string error;
    webcam = Engine::DeviceCamera::Open(cameraMode == 1 ? Engine::CameraFacing::Front : Engine::CameraFacing::Back, &error);
    if (!webcam) {
        Engine::Log::Info("DeviceCameraController: no camera (" + error + ")", Object());
        return;
    }
    webcam->OnStarted.Subscribe(this, &DeviceCameraController::PreviewStart);
    // Applies a torch request that came in before the camera existed.
    if (isTorchOn) webcam->SetTorch(true);
    Engine::Log::Info(std::string("DeviceCameraController: camera created (") + (useNativeCamera ? "native" : "web-cam") +
                          " mode, " + webcam->SourceName() + ")",
                      Object());
}

std::shared_ptr<Engine::Texture2D> DeviceCameraController::PreviewTexture() const {
    return webcam ? webcam->PreviewTexture() : nullptr;
}

// Runs on each start of the camera. Subscribers are told last, because they read the texture and
// scale set here.
void DeviceCameraController::PreviewStart() {
    Engine::RawImage* image = previewImage.Get();
    if (!image || !webcam) return;
    image->SetTexture(webcam->PreviewTexture());
    if (Engine::AspectRatioFitter* fitter = previewAspectFitter.Get())
        fitter->SetAspectRatio(static_cast<float>(webcam->Width()) / static_cast<float>(webcam->Height()));
    else
        Engine::Log::Info("DeviceCameraController PreviewStart No previewAspectFitter", Object());
    // The front camera is shown as a mirror; the absolute value keeps a second start from
    // turning it back.
    if (auto* rect = image->Object()->GetComponent<Engine::RectTransform>()) {
        Engine::Vector3 scale = rect->LocalScale();
        // With a scale of 1 the front camera gives -1, and a second start gives -1 again.
        scale.x = cameraMode == 1 ? -std::fabs(scale.x) : std::fabs(scale.x);
        rect->SetLocalScale(scale);
    }
    OnPreviewStarted.Raise();
}

// Asks for the camera-permission gallery on behalf of the two home views that need it; other tags
// do nothing.
void DeviceCameraController::OnModuleViewOpened(const std::string& moduleViewTag) {
    if (moduleViewTag == "invoices_module_home_view")
        OnboardingManagerSingleton::Request(SlideGalleryType::CameraPermission, SlideGalleryModuleType::InvoicesModule);
    else if (moduleViewTag == "loyalty_module_home_view")
        OnboardingManagerSingleton::Request(SlideGalleryType::CameraPermission, SlideGalleryModuleType::LoyaltyModule);
}

void DeviceCameraController::StartWork() {
    if (webcam) webcam->Play();
}

void DeviceCameraController::StopWork() {
    if (webcam && webcam->IsPlaying()) webcam->Stop();
    // Emptied so that no last frame stays on show; the next preview start assigns the texture
    // again.
    if (Engine::RawImage* image = previewImage.Get()) image->SetTexture(nullptr);
}

void DeviceCameraController::ShowRenderImage(bool state) {
    if (ui) ui->SetActive(state);
}

void DeviceCameraController::tapFocus() {
    if (webcam) webcam->Focus();
}

void DeviceCameraController::SetTorchOn(bool isOn) {
    // Remembered even without a camera, for InitializeCamera to apply.
    isTorchOn = isOn;
    if (webcam) webcam->SetTorch(isOn);
}

void DeviceCameraController::toggleTorch() { SetTorchOn(!isTorchOn); }

// Without an open camera only the mode changes, and it then decides which camera InitializeCamera
// opens. With one, a failed switch from 0 to 1 puts the mode back to 0, so the mirroring in
// PreviewStart keeps matching the camera in use.
void DeviceCameraController::swithCamera() {
    int previous = cameraMode;
    cameraMode = cameraMode == 1 ? 0 : 1;
    if (!webcam) return;
    // A device whose other camera does not open keeps the one it has, and says so by mode.
    if (!webcam->Switch()) cameraMode = previous;
}
