#pragma once
// A round button that shows the signed-in user's picture in its mask, and while nobody is
// signed in an indicator instead. It follows the account events while enabled.
#include "data/account/ApplicationUserEvent.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/ButtonControl.hpp"

namespace Engine {
class AspectRatioFitter;
class Image;
class SceneObject;
}  // namespace Engine
namespace Orvalis::Database::Models {
class ApplicationUser;
}

namespace Nimbrel::UI::Controls {

class ProfileButtonControl : public ButtonControl {
public:
    // Set on the resource; the fitter may be absent.
    Engine::Ref<Engine::SceneObject> indicatorGO;
    Engine::Ref<Engine::SceneObject> profileImageMask;
    Engine::Ref<Engine::Image> profileImage;
    Engine::Ref<Engine::AspectRatioFitter> profileImageAspectRatioFitter;

    void Refresh();

    // Component
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnApplicationUserChanged(Orvalis::Database::Models::ApplicationUser* user,
                                  Orvalis::ApplicationManagement::ApplicationUserEvent userEvent);
    void ShowPicture();
    void StopWaiting();

    bool subscribed_ = false;
    Engine::Ref<Orvalis::Database::Models::ApplicationUser> waitingFor_;
    Engine::Connection pictureReady_ = 0;
};

}  // namespace Nimbrel::UI::Controls
