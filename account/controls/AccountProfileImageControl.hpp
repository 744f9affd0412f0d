#pragma once
// The signed-in user's picture: a loading indicator until the picture has arrived, then the
// picture (the account's default one for a user without one); signed out, or on the way in
// or out, the signed-out indicator instead. It follows the account events while enabled.
#include <memory>

#include "data/account/ApplicationUserEvent.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class AspectRatioFitter;
class Image;
class SceneObject;
class Sprite;
}  // namespace Engine
namespace Orvalis::UI::Misc {
class LoadingIndicator;
}
namespace Orvalis::Database::Models {
class ApplicationUser;
}

namespace Orvalis::ApplicationManagement {

class AccountProfileImageControl : public Engine::Component {
public:
    // Set on the resource; the indicators and the fitter may be absent.
    Engine::Ref<Engine::SceneObject> profileImageRoot;
    Engine::Ref<Engine::Image> profileImage;
    Engine::Ref<UI::Misc::LoadingIndicator> loadingIndicator;
    Engine::Ref<Engine::SceneObject> notLoggedInIndicator;
    Engine::Ref<Engine::AspectRatioFitter> profileImageAspectRatioFitter;
    // Taken from the picture the control shows when it is created.
    std::shared_ptr<Engine::Sprite> defaultProfileImage;

    void OnApplicationUserChanged(Database::Models::ApplicationUser* user, ApplicationUserEvent userEvent);

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowPicture(Database::Models::ApplicationUser* user);
    void StopWaiting();
    void ShowLoading(bool shown);

    bool subscribed_ = false;
    Engine::Ref<Database::Models::ApplicationUser> waitingFor_;
    Engine::Connection pictureReady_ = 0;
};

}  // namespace Orvalis::ApplicationManagement
