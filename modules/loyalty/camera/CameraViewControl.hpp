#pragma once
// A photo-capture panel over the camera service: live preview, torch, focus, capture, try
// again, save and return. It hands the captured picture (or none) to its callback once, then
// removes itself. Without a camera it shows its no-camera panel; capture then gives the
// result panel without a picture and save hands back none. Torch and focus buttons show only
// when the device's camera has them.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class AspectRatioFitter;
class RawImage;
class Texture2D;
}  // namespace Engine

namespace Nimbrel::UI::Controls {

class ButtonControl;
class ToggleControl;

class CameraViewControl : public Engine::Component {
public:
    using Callback = std::function<void(std::shared_ptr<Engine::Texture2D>)>;

    // Set on the scene.
    Engine::Ref<Engine::RawImage> captureImage;
    Engine::Ref<Engine::AspectRatioFitter> captureAspectFitter;
    Engine::Ref<Engine::RawImage> resultImage;
    Engine::Ref<Engine::AspectRatioFitter> resultAspectFitter;
    Engine::Ref<Engine::SceneObject> noCameraPanel;
    Engine::Ref<Engine::SceneObject> resultPanel;
    Engine::Ref<ToggleControl> torchToggle;
    Engine::Ref<ButtonControl> focusButton;
    Engine::Ref<ButtonControl> captureButton;
    Engine::Ref<ButtonControl> tryAgainButton;
    Engine::Ref<ButtonControl> saveButton;
    Engine::Ref<ButtonControl> returnButton;

    void Setup(Callback onSuccess);
    // Ends the panel: buttons let go, canvases back on, camera stopped and hidden, the panel
    // destroyed, the callback called with the captured picture (none after return). Once.
    void Unsetup();

    bool IsSetup() const { return _isSetup; }
    bool HasCameraPermission() const { return _hasCameraPermission; }
    const std::shared_ptr<Engine::Texture2D>& CapturedTexture() const { return capturedTexture; }

    // The buttons' actions.
    void Capture();
    void TryAgain();
    void Save();
    void Return();

    // Component
    void Update() override;

private:
    void PreviewStarted();
    void Unbind();

    std::shared_ptr<Engine::Texture2D> capturedTexture;
    bool _isSetup = false;
    bool _hasCameraPermission = false;
    Callback _onSuccessCallback;
    std::vector<std::pair<Engine::UIEvent<>*, Engine::Connection>> clickBindings_;
    Engine::Connection torchBinding_ = 0;
    Engine::Connection previewBinding_ = 0;
};

}  // namespace Nimbrel::UI::Controls
