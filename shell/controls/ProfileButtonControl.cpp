/*
 * Paints one of three states: the indicator while there is no user, a hidden mask while the user's
 * picture is awaited, and the picture once it is there. Refresh chooses the state on enabling and
 * on the account events; when the picture is missing it subscribes to the user's ready event,
 * which leads to ShowPicture. waitingFor_ and pictureReady_ describe that one subscription, and
 * StopWaiting drops it before another is made.
 */
#include "shell/controls/ProfileButtonControl.hpp"

#include "data/account/IAccountService.hpp"
#include "data/models/ApplicationUser.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "framework/utilities/ProfilePictureFit.hpp"

namespace Nimbrel::UI::Controls {

using Orvalis::ApplicationManagement::ApplicationUserEvent;
using Orvalis::ApplicationManagement::IAccountService;
using Orvalis::Database::Models::ApplicationUser;

namespace {

// Null both when no account service is provided and when nobody is signed in; the callers treat
// the two alike.
ApplicationUser* SignedInUser() {
    IAccountService* account = Engine::Service<IAccountService>::Get();
    return account ? account->User() : nullptr;
}

}  // namespace

void ProfileButtonControl::OnEnable() {
    ButtonControl::OnEnable();
    // The flag prevents a double subscription. Without a service it stays false, so the next
    // enabling tries again.
    if (IAccountService* account = Engine::Service<IAccountService>::Get(); account && !subscribed_) {
        account->ApplicationUserChangedEvent().Subscribe(this, &ProfileButtonControl::OnApplicationUserChanged);
        account->PersonalDetailsChangedEvent().Subscribe(this, &ProfileButtonControl::Refresh);
        subscribed_ = true;
    }
    // Account events raised while the button was disabled did not reach it, so the state is read
    // afresh.
    Refresh();
}

void ProfileButtonControl::OnDisable() {
    if (IAccountService* account = Engine::Service<IAccountService>::Get(); account && subscribed_) {
        account->ApplicationUserChangedEvent().Unsubscribe(this, &ProfileButtonControl::OnApplicationUserChanged);
        account->PersonalDetailsChangedEvent().Unsubscribe(this, &ProfileButtonControl::Refresh);
    }
    subscribed_ = false;
    ButtonControl::OnDisable();
}

void ProfileButtonControl::OnDestroy() {
    // OnDisable above leaves the wait for a picture in place, so it is ended here.
    StopWaiting();
    ButtonControl::OnDestroy();
}

void ProfileButtonControl::OnApplicationUserChanged(ApplicationUser*, ApplicationUserEvent) { Refresh(); }

void ProfileButtonControl::StopWaiting() {
    // The user may be gone by now, in which case there is nothing to unsubscribe from. With no
    // wait running this does nothing.
    if (ApplicationUser* user = waitingFor_.Get()) user->OnProfileImageReady.Unsubscribe(pictureReady_);
    waitingFor_ = nullptr;
    pictureReady_ = 0;
}

void ProfileButtonControl::Refresh() {
    ApplicationUser* user = SignedInUser();
    if (!user) {
        StopWaiting();
        if (Engine::SceneObject* indicator = indicatorGO.Get()) indicator->SetActive(true);
        if (Engine::Image* image = profileImage.Get()) image->SetSprite(nullptr);
        if (Engine::SceneObject* mask = profileImageMask.Get()) mask->SetActive(false);
        return;
    }
    if (Engine::SceneObject* indicator = indicatorGO.Get()) indicator->SetActive(false);
    // The wait may belong to an earlier user. A second subscription would overwrite pictureReady_,
    // and the first could no longer be removed.
    StopWaiting();
    if (user->ProfileImage) {
        ShowPicture();
        return;
    }
    // No earlier picture stands in while the new one is on its way.
    if (Engine::Image* image = profileImage.Get()) image->SetSprite(nullptr);
    if (Engine::SceneObject* mask = profileImageMask.Get()) mask->SetActive(false);
    waitingFor_ = user;
    Engine::Ref<ProfileButtonControl> self(this);
    pictureReady_ = user->OnProfileImageReady.Subscribe(this, [self] {
        if (ProfileButtonControl* button = self.Get()) button->ShowPicture();
    });
}

void ProfileButtonControl::ShowPicture() {
    // One ready event is enough, so the wait ends here. The user is then looked up again, and
    // without a picture the mask is hidden.
    StopWaiting();
    ApplicationUser* user = SignedInUser();
    std::shared_ptr<Engine::Sprite> picture = user ? user->ProfileImage : nullptr;
    if (Engine::Image* image = profileImage.Get()) image->SetSprite(picture);
    if (Engine::SceneObject* mask = profileImageMask.Get()) mask->SetActive(picture != nullptr);
    if (picture) Orvalis::Utility::ProfilePictureFit::Apply(profileImageAspectRatioFitter.Get(), picture.get());
}

}  // namespace Nimbrel::UI::Controls
