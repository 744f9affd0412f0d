/*
 * Runs one photo capture on top of the shared camera service. Setup binds the buttons, subscribes
 * to the preview and starts the camera; from then on the panel mirrors the service's preview
 * texture into its own image. Capture freezes a copy of that image and opens the result panel,
 * from which the user tries again or saves. Save and return both end in Unsetup, and only the
 * state of capturedTexture tells the callback which one it was.
 */
#include "modules/loyalty/camera/CameraViewControl.hpp"

#include <cmath>

#include "engine/image/Texture2D.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/AspectRatioFitter.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/utilities/IDUtility.hpp"
#include "modules/loyalty/camera/DeviceCameraController.hpp"
#include "shell/app/ApplicationController.hpp"

namespace Nimbrel::UI::Controls {

namespace {

Engine::RectTransform* RectOf(Engine::RawImage* image) {
    return image ? image->Object()->GetComponent<Engine::RectTransform>() : nullptr;
}

// Width over height, so 1280 by 720 gives about 1.78. The result is 0 without a device or with a
// height that is not positive, which also avoids a division by zero.
float CameraAspect(DeviceCameraController* camera) {
    Engine::DeviceCamera* device = camera ? camera->dWebCam() : nullptr;
    if (!device || device->Height() <= 0) return 0;
    return static_cast<float>(device->Width()) / static_cast<float>(device->Height());
}

}  // namespace

void CameraViewControl::Setup(Callback onSuccess) {
    DeviceCameraController* camera = DeviceCameraController::Instance.Get();
    // True only with a camera that opened, so the uses of camera guarded by this flag below need
    // no null check of their own.
    bool available = camera && camera->PreviewTexture() != nullptr;

    // Keeps each event together with its listener id, because Unbind needs both to let go. Buttons
    // the scene lacks are skipped.
    auto bind = [this](ButtonControl* button, void (CameraViewControl::*action)()) {
        if (!button) return;
        Engine::UIEvent<>& click = button->OnClick();
        clickBindings_.emplace_back(&click, click.AddListener(this, [this, action] { (this->*action)(); }));
    };
    bind(returnButton.Get(), &CameraViewControl::Return);
    bind(captureButton.Get(), &CameraViewControl::Capture);
    bind(tryAgainButton.Get(), &CameraViewControl::TryAgain);
    bind(saveButton.Get(), &CameraViewControl::Save);
    if (ButtonControl* focus = focusButton.Get()) {
        Engine::UIEvent<>& click = focus->OnClick();
        // Looks the service up at the click instead of capturing the pointer from Setup, so the
        // listener does not depend on that pointer staying valid.
        clickBindings_.emplace_back(&click, click.AddListener(this, [] {
            if (DeviceCameraController* c = DeviceCameraController::Instance.Get()) c->tapFocus();
        }));
    }
    if (ToggleControl* torch = torchToggle.Get())
        torchBinding_ = torch->OnValueChanged().AddListener(this, [](bool on) {
            if (DeviceCameraController* c = DeviceCameraController::Instance.Get()) c->SetTorchOn(on);
        });

    _onSuccessCallback = std::move(onSuccess);
    _hasCameraPermission = available;
    _isSetup = true;
    if (noCameraPanel) noCameraPanel->SetActive(!available);
    // Buttons for what the camera cannot do are not offered.
    if (ToggleControl* torch = torchToggle.Get()) torch->Object()->SetActive(available && camera->HasTorch());
    if (ButtonControl* focus = focusButton.Get()) focus->Object()->SetActive(available && camera->HasFocus());

    // Subscribed before StartWork, so that a preview start raised while the camera begins to play
    // is not missed.
    if (camera) previewBinding_ = camera->OnPreviewStarted.Subscribe(this, [this] { PreviewStarted(); });
    if (available) {
        camera->StartWork();
        camera->ShowRenderImage(true);
    }
    // The toggle is set silently and the service told directly: the torch state lives in the
    // service and may still be on from earlier use.
    if (ToggleControl* torch = torchToggle.Get()) torch->SetIsOnWithoutNotify(false);
    if (camera) camera->SetTorchOn(false);
}

void CameraViewControl::Update() {
    if (!_isSetup || !_hasCameraPermission) return;
    // While the result is on show, the live image behind it is left alone.
    if (resultPanel && resultPanel->ActiveSelf()) return;
    DeviceCameraController* camera = DeviceCameraController::Instance.Get();
    Engine::RawImage* capture = captureImage.Get();
    if (!camera || !capture || !camera->previewImage) return;
    // The service can replace or empty its preview texture at any time, so the panel follows it by
    // comparing each frame and assigns only on a change.
    if (capture->GetTexture() != camera->previewImage->GetTexture()) capture->SetTexture(camera->previewImage->GetTexture());
}

// Runs on each start of the preview, after the service has set its own texture and scale, and
// copies both to the panel's image.
void CameraViewControl::PreviewStarted() {
    DeviceCameraController* camera = DeviceCameraController::Instance.Get();
    Engine::RawImage* capture = captureImage.Get();
    if (!camera || !capture || !camera->previewImage) return;
    capture->Object()->SetActive(true);
    capture->SetTexture(camera->previewImage->GetTexture());
    if (Engine::AspectRatioFitter* fitter = captureAspectFitter.Get()) fitter->SetAspectRatio(CameraAspect(camera));
    Engine::RectTransform* previewRect = RectOf(camera->previewImage.Get());
    Engine::RectTransform* captureRect = RectOf(capture);
    if (previewRect && captureRect) {
        Engine::Vector3 scale = previewRect->LocalScale();
        // The service has already made the front camera's scale.x negative, so a preview at -1
        // gives 1 here. For the back camera the value is simply made positive.
        scale.x = camera->CameraMode() == 1 ? -scale.x : std::fabs(scale.x);
        captureRect->SetLocalScale(scale);
    }
}

void CameraViewControl::Capture() {
    DeviceCameraController* camera = DeviceCameraController::Instance.Get();
    if (ToggleControl* torch = torchToggle.Get()) torch->SetIsOnWithoutNotify(false);
    if (camera) camera->SetTorchOn(false);
    // Opened before the picture is checked, so the user gets to the save and try again buttons
    // even when there is no frame.
    if (resultPanel) resultPanel->SetActive(true);
    Engine::RawImage* capture = captureImage.Get();
    std::shared_ptr<Engine::Texture> shown = capture ? capture->GetTexture() : nullptr;
    if (!shown) return;
    // A copy of the frame on show: the camera goes on writing into its own texture.
    auto copy = std::make_shared<Engine::Texture2D>(shown->Width(), shown->Height());
    copy->SetPixels32(shown->DisplayPixels());
    copy->Apply();
    copy->SetName(Orvalis::Utility::Identifiers::IDUtility::Generate());
    // Kept for Save; a later capture replaces it and TryAgain or Return drops it.
    capturedTexture = copy;
    if (Engine::RawImage* result = resultImage.Get()) {
        result->Object()->SetActive(true);
        result->SetTexture(copy);
        if (Engine::AspectRatioFitter* fitter = resultAspectFitter.Get()) fitter->SetAspectRatio(CameraAspect(camera));
        Engine::RectTransform* captureRect = RectOf(capture);
        Engine::RectTransform* resultRect = RectOf(result);
        // Takes over the scale of the live image, so the still is turned the same way as what the
        // user saw.
        if (captureRect && resultRect) resultRect->SetLocalScale(captureRect->LocalScale());
    }
}

// Closing the result panel is also what lets Update follow the preview again; the camera was not
// stopped by the capture.
void CameraViewControl::TryAgain() {
    if (resultPanel) resultPanel->SetActive(false);
    if (Engine::RawImage* result = resultImage.Get()) result->Object()->SetActive(false);
    capturedTexture.reset();
}

void CameraViewControl::Save() { Unsetup(); }

// Drops the picture first, so that the callback receives null, where Save leaves it in place.
void CameraViewControl::Return() {
    capturedTexture.reset();
    Unsetup();
}

void CameraViewControl::Unbind() {
    // The stored pointers lead into the buttons' own events, so this has to run while the buttons
    // still exist.
    for (auto& [event, id] : clickBindings_) event->RemoveListener(id);
    clickBindings_.clear();
    if (ToggleControl* torch = torchToggle.Get(); torch && torchBinding_) torch->OnValueChanged().RemoveListener(torchBinding_);
    torchBinding_ = 0;
    if (DeviceCameraController* camera = DeviceCameraController::Instance.Get(); camera && previewBinding_)
        camera->OnPreviewStarted.Unsubscribe(previewBinding_);
    previewBinding_ = 0;
}

void CameraViewControl::Unsetup() {
    // A second press of save or return before the panel is gone must not call back again.
    if (!_isSetup) return;
    // Cleared before anything else, so that a call back into this method during the teardown ends
    // at the test above.
    _isSetup = false;
    Unbind();
    if (auto* app = Orvalis::ApplicationManagement::ApplicationController::Instance.Get()) app->EnableCanvas(true);
    if (DeviceCameraController* camera = DeviceCameraController::Instance.Get()) {
        camera->StopWork();
        camera->ShowRenderImage(false);
    }
    // Destruction waits for the end of the frame, so the members used below are still there.
    Engine::Destroy(Object());
    // Moved to a local so that the member is already empty when outside code runs. The call comes
    // last, with the canvases back on and the camera stopped.
    Callback callback = std::move(_onSuccessCallback);
    _onSuccessCallback = nullptr;
    if (callback) callback(capturedTexture);
}

}  // namespace Nimbrel::UI::Controls
