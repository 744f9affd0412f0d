#pragma once
// The app's client of the backend's account API, one per app, on the main scene: it holds the
// signed-in user, keeps the token pair in local preferences, refreshes the tokens (silently at
// start when a token is stored, and once after a 401), uploads the settings file as the
// account's app data, and announces every change of the user.
//
// Layers below the account subsystem reach it through Engine::Service<IAccountService>::Get().
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "account/records/RefreshJwtTokenResult.hpp"
#include "data/account/AppDataResponseData.hpp"
#include "data/account/ApplicationUserEvent.hpp"
#include "data/account/IAccountService.hpp"
#include "data/models/ApplicationUser.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace Engine {
class Sprite;
}

namespace Orvalis::ApplicationManagement {

class AccountManager : public Engine::Component, public IAccountService {
public:
    using RefreshCallback = std::function<void(std::optional<RefreshJwtTokenResult>)>;

    static inline Engine::Ref<AccountManager> Instance;

    // Local-preferences keys of the two tokens.
    static constexpr const char* ACCESS_TOKEN = "UserAccessToken";
    static constexpr const char* REFRESH_TOKEN = "UserRefreshToken";

    // Set on the scene.
    std::shared_ptr<Engine::Sprite> defaultProfileImage;

    // Raised on the main thread with the user and what happened to it.
    UserChangedEvent OnApplicationUserChanged;
    // Subscribers refresh the shown user; the manager itself never raises it.
    Engine::Event<> OnApplicationUserPersonalDetailsChanged;

    // IAccountService
    Database::Models::ApplicationUser* User() const override { return user_.get(); }
    UserChangedEvent& ApplicationUserChangedEvent() override { return OnApplicationUserChanged; }
    Engine::Event<>& PersonalDetailsChangedEvent() override { return OnApplicationUserPersonalDetailsChanged; }
    // POSTs {"Data": data} to ApiUrl + "/user/save-app-data" with the bearer token; a 401
    // refreshes the tokens once and sends again. Null data sends nothing and reports a failure.
    void SaveAppData(std::optional<std::string> data, AppDataCallback onComplete) override;
    std::shared_ptr<Engine::Sprite> DefaultProfileImage() const override { return defaultProfileImage; }
    Nimbrel::UI::Views::Window* OfferLogInOrRegisterWindowIfUserNotLoggedIn() override;

    // Refreshes the tokens with the stored pair; on success the reply's user becomes the user
    // (WillLogIn, then LogIn a frame later). `initialLogin` keeps a failure quiet.
    void LogInUsingStoredTokens(RefreshCallback onComplete, bool initialLogin);

    // Component
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine RefreshAuthTokenCoroutine(RefreshCallback onComplete, bool initialLogin);
    Engine::Routine SaveAppDataCoroutine(bool retry, std::string data, AppDataCallback onComplete);
    // "Account Manager Error: " + message on the error log.
    void LogError(const std::string& message);

    std::shared_ptr<Database::Models::ApplicationUser> user_;
};

}  // namespace Orvalis::ApplicationManagement
