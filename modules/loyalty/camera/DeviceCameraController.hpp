#pragma once
// The app's single camera service: the device camera, its preview in one full-screen image
// (fitted to the camera's shape, mirrored for the front camera), the torch and focus, and the
// request for the camera-permission gallery from the home views that need it. The camera is
// opened once per run, when the camera step of the onboarding ends; from then on a preview
// texture exists exactly when the device has a camera that opened ("available"). A device
// without a camera, or with one another program holds, stays without one for the run.
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/device/camera/DeviceCamera.hpp"
#include "shell/app/ShellServices.hpp"

namespace Engine {
class AspectRatioFitter;
class RawImage;
class Texture2D;
}  // namespace Engine

class DeviceCameraController : public Engine::Component, public Orvalis::ApplicationManagement::ICameraService {
public:
    static inline Engine::Ref<DeviceCameraController> Instance;

    // Set on the scene.
    Engine::Ref<Engine::RawImage> previewImage;
    Engine::Ref<Engine::SceneObject> ui;
    Engine::Ref<Engine::AspectRatioFitter> previewAspectFitter;
    bool useNativeCamera = true;
    int cameraMode = 0;  // 0 back, 1 front

    // Each time the preview starts showing frames.
    Engine::Event<> OnPreviewStarted;

    // Sets the camera up; once per run, and only once it really runs (not after the missing
    // preview error, not while the object is inactive).
    void InitializeCamera() override;
    void OnModuleViewOpened(const std::string& moduleViewTag);

    void StartWork();
    // Stops a running camera; the preview image is emptied in any case.
    void StopWork();
    void ShowRenderImage(bool state);
    void tapFocus();
    void SetTorchOn(bool isOn);
    void toggleTorch();
    void swithCamera();

    // The device camera, null without one.
    Engine::DeviceCamera* dWebCam() const { return webcam.get(); }
    // The camera's preview texture: null until a camera opened ("no camera").
    std::shared_ptr<Engine::Texture2D> PreviewTexture() const;
    bool IsInitialized() const { return _initialized; }
    bool HasCamera() const { return webcam != nullptr; }
    bool IsPlaying() const { return webcam && webcam->IsPlaying(); }
    bool IsTorchOn() const { return isTorchOn; }
    // What the device's camera can do (nothing without one); screens hide what it cannot.
    bool HasTorch() const { return webcam && webcam->Capabilities().torch; }
    bool HasFocus() const { return webcam && webcam->Capabilities().focus; }
    int CameraMode() const { return cameraMode; }

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void PreviewStart();

    bool _initialized = false;
    std::unique_ptr<Engine::DeviceCamera> webcam;
    bool isTorchOn = false;
};
