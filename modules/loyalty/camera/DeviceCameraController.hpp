#pragma once
// The app's single camera service: the device camera, its preview in one full-screen image,
// the torch, and the request for the camera-permission gallery from the home views that need
// it. This platform has no camera package yet: the service starts and stops, but no preview
// frames arrive (OnPreviewStarted is not raised).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "shell/app/ShellServices.hpp"

namespace Engine {
class RawImage;
}

class DeviceCameraController : public Engine::Component, public Orvalis::ApplicationManagement::ICameraService {
public:
    static inline Engine::Ref<DeviceCameraController> Instance;

    // Set on the scene.
    Engine::Ref<Engine::RawImage> previewImage;
    Engine::Ref<Engine::SceneObject> ui;
    bool useNativeCamera = true;
    int cameraMode = 0;  // 0 back, 1 front

    Engine::Event<> OnPreviewStarted;

    // Sets the camera up; once per run, and only once it really starts (not after the missing
    // preview error, not while the object is inactive).
    void InitializeCamera() override;
    void OnModuleViewOpened(const std::string& moduleViewTag);

    void StartWork();
    void StopWork();
    void ShowRenderImage(bool state);
    void SetTorchOn(bool isOn);

    bool IsInitialized() const { return _initialized; }
    bool HasCamera() const { return cameraCreated_; }
    bool IsPlaying() const { return cameraCreated_ && playing_; }
    bool IsTorchOn() const { return isTorchOn; }
    int CameraMode() const { return cameraMode; }

    // Component
    void Awake() override {
        Instance = this;
        Engine::Service<Orvalis::ApplicationManagement::ICameraService>::Provide(this);
    }

private:
    bool _initialized = false;
    bool cameraCreated_ = false;
    bool playing_ = false;
    bool isTorchOn = false;
};
