/*
 * Switches between a signed-out indicator, a loading indicator and the user's picture. Each
 * account event first hides the picture and the loading indicator, then either shows the
 * signed-out indicator or goes on to the picture, at once or when the user object reports it
 * ready. ShowPicture ends both of those ways. waitingFor_ and pictureReady_ belong together as the
 * pending wait, and StopWaiting clears them as a pair.
 */
#include "account/controls/AccountProfileImageControl.hpp"

#include "account/manager/AccountManager.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/utilities/ProfilePictureFit.hpp"

namespace Orvalis::ApplicationManagement {

using Database::Models::ApplicationUser;

void AccountProfileImageControl::Awake() {
    // Has to be read before ShowPicture replaces the sprite, or a user's picture would become the
    // default.
    if (Engine::Image* image = profileImage.Get()) defaultProfileImage = image->GetSprite();
}

void AccountProfileImageControl::OnEnable() {
    AccountManager* manager = AccountManager::Instance.Get();
    if (manager && !subscribed_) {
        manager->OnApplicationUserChanged.Subscribe(this, &AccountProfileImageControl::OnApplicationUserChanged);
        subscribed_ = true;
    }
    // Subscribing brings no event for a user who is already there, so the current one is replayed
    // as a log-in. With a null user the event kind does not matter.
    OnApplicationUserChanged(manager ? manager->User() : nullptr, ApplicationUserEvent::LogIn);
}

void AccountProfileImageControl::OnDisable() {
    if (AccountManager* manager = AccountManager::Instance.Get(); manager && subscribed_)
        manager->OnApplicationUserChanged.Unsubscribe(this, &AccountProfileImageControl::OnApplicationUserChanged);
    subscribed_ = false;
}

void AccountProfileImageControl::OnDestroy() { StopWaiting(); }

void AccountProfileImageControl::ShowLoading(bool shown) {
    if (UI::Misc::LoadingIndicator* indicator = loadingIndicator.Get()) indicator->Show(shown);
}

void AccountProfileImageControl::StopWaiting() {
    if (ApplicationUser* user = waitingFor_.Get()) user->OnProfileImageReady.Unsubscribe(pictureReady_);
    waitingFor_ = nullptr;
    pictureReady_ = 0;
}

void AccountProfileImageControl::OnApplicationUserChanged(ApplicationUser* user, ApplicationUserEvent userEvent) {
    if (Engine::SceneObject* root = profileImageRoot.Get()) root->SetActive(false);
    ShowLoading(false);
    // A user pointer alone does not mean signed in: WillLogIn carries the former user and
    // WillLogOut the one who is leaving.
    const bool signedIn = user && (userEvent == ApplicationUserEvent::LogIn || userEvent == ApplicationUserEvent::Updated);
    if (!signedIn) {
        if (Engine::SceneObject* indicator = notLoggedInIndicator.Get()) indicator->SetActive(true);
        return;
    }
    if (Engine::SceneObject* indicator = notLoggedInIndicator.Get()) indicator->SetActive(false);
    ShowLoading(true);
    StopWaiting();
    if (user->ProfileImage) {
        ShowPicture(user);
        return;
    }
    waitingFor_ = user;
    Engine::Ref<AccountProfileImageControl> self(this);
    // The callback may run much later, so it holds Refs and looks both objects up then. If the
    // user is gone, ShowPicture gets null and falls back to the default picture.
    Engine::Ref<ApplicationUser> shown(user);
    pictureReady_ = user->OnProfileImageReady.Subscribe(this, [self, shown] {
        if (AccountProfileImageControl* control = self.Get()) control->ShowPicture(shown.Get());
    });
}

void AccountProfileImageControl::ShowPicture(ApplicationUser* user) {
    // Makes the wait a single one: a later ready event of the same user no longer reaches this
    // control.
    StopWaiting();
    std::shared_ptr<Engine::Sprite> picture = user && user->ProfileImage ? user->ProfileImage : defaultProfileImage;
    if (Engine::Image* image = profileImage.Get()) image->SetSprite(picture);
    if (Engine::SceneObject* root = profileImageRoot.Get()) root->SetActive(true);
    if (Engine::AspectRatioFitter* fitter = profileImageAspectRatioFitter.Get())
        Utility::ProfilePictureFit::Apply(fitter, picture.get());
    ShowLoading(false);
}

}  // namespace Orvalis::ApplicationManagement
