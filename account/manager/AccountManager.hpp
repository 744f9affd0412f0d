#pragma once
// The app's client of the backend's account API, one per app, on the main scene: registration,
// sign-in with e-mail and password, the silent sign-in with the stored tokens at start, token
// refresh, sign-out, confirmation and password-reset mails, personal details with the profile
// picture, the settings file as the account's app data, and account deletion. It holds the
// signed-in user, keeps the token pair in the TokenStore, and announces every change of the
// user through OnApplicationUserChanged.
//
// Every bearer call goes through SendAuthorised: one token refresh at a time, which every
// call refused meanwhile waits for, and one repeat with the new token. A refresh the server
// refuses while a user is signed in ends the session on this device and asks the user to sign
// in again; a refresh that cannot reach the server keeps the session.
//
// Sign-out puts the device's settings in the account first: WillLogOut (the settings file is
// saved and handed over), one upload, and only when it has gone up "/auth/logout". A failed
// upload keeps the user signed in.
//
// Layers below the account subsystem reach it through Engine::Service<IAccountService>::Get().
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "account/records/LoginResponseData.hpp"
#include "account/records/PersonalDetailsResponseData.hpp"
#include "account/records/ProfileImageChange.hpp"
#include "account/records/RefreshJwtTokenResult.hpp"
#include "account/records/RegisterResponseData.hpp"
#include "account/records/RegisterStatus.hpp"
#include "data/account/AppDataResponseData.hpp"
#include "data/account/ApplicationUserEvent.hpp"
#include "data/account/IAccountService.hpp"
#include "data/models/ApplicationUser.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Task.hpp"
#include "engine/net/WebRequest.hpp"
#include "shell/windows/MessageType.hpp"

namespace Engine {
class Sprite;
class Texture;
}  // namespace Engine

namespace Orvalis::ApplicationManagement {

class AccountManager : public Engine::Component, public IAccountService {
public:
    using RefreshCallback = std::function<void(std::optional<RefreshJwtTokenResult>)>;
    using LogOutCallback = std::function<void(bool isSuccess, std::string message)>;
    using PersonalDetailsCallback = std::function<void(PersonalDetailsResponseData)>;
    using DeleteCallback = std::function<void(bool)>;

    static inline Engine::Ref<AccountManager> Instance;

    // Where older versions kept the tokens in the local preferences; the TokenStore moves
    // them out of there.
    static constexpr const char* ACCESS_TOKEN = "UserAccessToken";
    static constexpr const char* REFRESH_TOKEN = "UserRefreshToken";

    // Set on the scene.
    std::shared_ptr<Engine::Sprite> defaultProfileImage;
    // Every account request gives up on a server it cannot reach in time or that stalls.
    Engine::TransferLimits requestLimits{.connectTimeout = 15, .lowSpeedTime = 30, .lowSpeedBytes = 1};

    // Raised on the main thread with the user and what happened to it.
    UserChangedEvent OnApplicationUserChanged;
    // Subscribers refresh the shown user; the manager itself never raises it.
    Engine::Event<> OnApplicationUserPersonalDetailsChanged;
    // The reply with the e-mail and password the flow was started with.
    Engine::Event<const RegisterResponseData&, const std::string&, const std::string&> OnRegisterResponseDataReceived;
    Engine::Event<const LoginResponseData&, const std::string&, const std::string&> OnLoginResponseDataReceived;

    // IAccountService
    Database::Models::ApplicationUser* User() const override { return user_.get(); }
    UserChangedEvent& ApplicationUserChangedEvent() override { return OnApplicationUserChanged; }
    Engine::Event<>& PersonalDetailsChangedEvent() override { return OnApplicationUserPersonalDetailsChanged; }
    // POSTs {"Data": data} to "/user/save-app-data" as the signed-in user. Null data sends
    // nothing and reports a failure.
    void SaveAppData(std::optional<std::string> data, AppDataCallback onComplete) override;
    std::shared_ptr<Engine::Sprite> DefaultProfileImage() const override { return defaultProfileImage; }
    Nimbrel::UI::Views::Window* OfferLogInOrRegisterWindowIfUserNotLoggedIn() override;
    Engine::Task<AuthorisedReply> SendAuthorised(RequestMaker make) override;

    // While a register or log-in runs, both of these do nothing.
    bool ReadyForNewWebRequest() const { return !activeWebRequestCRT.IsRunning(); }
    void RegisterUser(const std::string& email, const std::string& password);
    void LogInUsingCredentials(const std::string& email, const std::string& password);
    // Refreshes the tokens with the stored pair (joining a refresh already running); on
    // success the reply's user becomes the user (WillLogIn, then LogIn a frame later).
    // `initialLogin` keeps a failure quiet and the tokens as they are.
    void LogInUsingStoredTokens(RefreshCallback onComplete, bool initialLogin);
    void LogOutUser(LogOutCallback onComplete);
    void ResendConfirmationMail(const std::string& email);
    void ForgotPassword(const std::string& email);
    // With Remove the picture is deleted first; with Change and a texture, its PNG goes along.
    void SavePersonalData(const std::string& nickname, ProfileImageChange profileImageChange,
                          std::shared_ptr<Engine::Texture> profileImage, PersonalDetailsCallback onComplete);
    void DeleteUser(const std::string& password, DeleteCallback onComplete);

    // One address (its bare part only, no name or brackets), blanks around it allowed, not
    // ending with ".".
    static bool IsValidEmail(std::string_view email);
    // "Account Manager <type>: " + message on the log of that level, and with `showWindow`
    // in the message window.
    void LogMessage(const std::string& message, RegisterStatus type, bool showWindow);
    void LogMessage(const std::string& message, UI::Windows::MessageType type, bool showWindow);

    // Component
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct RefreshOutcome {
        std::optional<RefreshJwtTokenResult> reply;
        bool renewed = false;
    };

    // The refresh in flight, or a new one.
    Engine::Task<RefreshOutcome> RefreshTokens(bool initialLogin);
    static Engine::Task<AuthorisedReply> Authorised(Engine::Ref<AccountManager> self, RequestMaker make);

    Engine::Routine RegisterUserCoroutine(std::string email, std::string password);
    Engine::Routine LogInUserCoroutine(std::string email, std::string password);
    Engine::Routine RefreshAuthTokenCoroutine(Engine::TaskSource<RefreshOutcome> done, bool initialLogin);
    Engine::Routine LogOutUserCoroutine(LogOutCallback onComplete);
    Engine::Routine ResendConfirmationMailCoroutine(std::string email);
    Engine::Routine ForgotPasswordCoroutine(std::string email);
    Engine::Routine SavePersonalDataCoroutine(std::string nickname, ProfileImageChange profileImageChange,
                                              std::shared_ptr<Engine::Texture> profileImage,
                                              PersonalDetailsCallback onComplete);
    Engine::Routine SaveAppDataCoroutine(std::string data, AppDataCallback onComplete);
    Engine::Routine DeleteUserCoroutine(std::string password, DeleteCallback onComplete);
    // A plain POST of {Email} whose answer text is shown.
    Engine::Routine MailRequestCoroutine(std::string route, std::string email);

    // The request for ApiUrl + route with the language header and the account's limits.
    Engine::WebRequest MakeRequest(Engine::HttpMethod method, const std::string& route, const std::string& body) const;
    // The e-mail trimmed, or nothing after telling the user that it is not an address.
    std::optional<std::string> CheckedEmail(std::string_view email);
    // The signed-in user as the server refused to renew its tokens: signed out on this device.
    void EndSession();
    void ClearTokens();
    std::string AccountText(const std::string& entry) const;

    std::shared_ptr<Database::Models::ApplicationUser> user_;
    // The register or log-in routine in progress; the busy flag.
    Engine::RoutineHandle activeWebRequestCRT;
    Engine::Task<RefreshOutcome> refreshInFlight_;
};

}  // namespace Orvalis::ApplicationManagement
