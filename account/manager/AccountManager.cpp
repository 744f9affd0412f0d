#include "account/manager/AccountManager.hpp"

#include <utility>

#include "account/records/AppDataRequestData.hpp"
#include "account/windows/AccountWindow.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "data/controller/ILocaleReader.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/net/WebRequest.hpp"

namespace Orvalis::ApplicationManagement {

using Database::Controller::DatabaseContext;
using Database::Models::ApplicationUser;

namespace {

std::string RequestLanguage() { return Database::Controller::ILocaleReader::EnglishNow() ? "en-US" : "hr-HR"; }

// Only a 2xx answer counts: a redirect or an informational status has not stored anything.
bool IsSuccess(const Engine::WebRequest& request) {
    return request.Result() == Engine::WebRequestResult::Success && request.ResponseCode() >= 200 &&
           request.ResponseCode() < 300;
}

Engine::WebRequest JsonPost(const std::string& address, const std::string& body) {
    Engine::WebRequest request = Engine::WebRequest::Post(address, body, "application/json");
    request.SetRequestHeader("X-Language", RequestLanguage());
    return request;
}

}  // namespace

void AccountManager::Awake() {
    Instance = this;
    Engine::Service<IAccountService>::Provide(this);
}

void AccountManager::Start() {
    if (Engine::Prefs::HasKey(ACCESS_TOKEN)) LogInUsingStoredTokens(nullptr, true);
}

void AccountManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AccountManager::LogError(const std::string& message) {
    Engine::Log::Error("Account Manager Error: " + message, Object());
}

Nimbrel::UI::Views::Window* AccountManager::OfferLogInOrRegisterWindowIfUserNotLoggedIn() {
    return UI::Windows::AccountWindow::OfferLogInOrRegisterWindowIfUserNotLoggedIn();
}

void AccountManager::LogInUsingStoredTokens(RefreshCallback onComplete, bool initialLogin) {
    StartRoutine(RefreshAuthTokenCoroutine(std::move(onComplete), initialLogin), "RefreshAuthToken");
}

Engine::Routine AccountManager::RefreshAuthTokenCoroutine(RefreshCallback onComplete, bool initialLogin) {
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) {
        LogError("no backend client; token refresh skipped");
        if (onComplete) onComplete(std::nullopt);
        co_return;
    }
    JwtToken token;
    token.AccessToken = Engine::Prefs::GetString(ACCESS_TOKEN);
    token.RefreshToken = Engine::Prefs::GetString(REFRESH_TOKEN);
    if (user_) token.UserId = user_->Id.ToString();
    Engine::WebRequest request = JsonPost(backend->ApiUrl() + "/auth/refresh",
                                          Engine::JsonRecord::ToText(token, Engine::JsonEncodeOptions{.writeNulls = true}));
    co_await request.Send();

    std::optional<RefreshJwtTokenResult> reply;
    if (auto decoded = Engine::JsonRecord::Decode<RefreshJwtTokenResult>(request.Text())) reply = std::move(decoded).Value();
    // A success without the token pair or the user has nothing to sign in with.
    bool complete = reply && reply->JwtToken && reply->JwtToken->AccessToken && reply->JwtToken->RefreshToken &&
                    reply->User;
    if (!IsSuccess(request) || !complete) {
        if (!initialLogin) LogError("Error");
        if (onComplete) onComplete(std::move(reply));
        co_return;
    }

    OnApplicationUserChanged.Raise(user_.get(), ApplicationUserEvent::WillLogIn);
    Engine::Prefs::SetString(ACCESS_TOKEN, *reply->JwtToken->AccessToken);
    Engine::Prefs::SetString(REFRESH_TOKEN, *reply->JwtToken->RefreshToken);
    Engine::Prefs::Save();
    user_ = reply->User;
    // The picture may still be loading when the user is announced.
    (void)user_->DownAsync();
    co_await Engine::NextFrame();
    OnApplicationUserChanged.Raise(user_.get(), ApplicationUserEvent::LogIn);
    if (onComplete) onComplete(std::move(reply));
}

void AccountManager::SaveAppData(std::optional<std::string> data, AppDataCallback onComplete) {
    if (!data) {
        // The caller waits for an answer, so a missing text is a failure, not silence.
        if (onComplete) onComplete(AppDataResponseData{false, "No app data to save"});
        return;
    }
    StartRoutine(SaveAppDataCoroutine(true, std::move(*data), std::move(onComplete)), "SaveAppData");
}

Engine::Routine AccountManager::SaveAppDataCoroutine(bool retry, std::string data, AppDataCallback onComplete) {
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) {
        if (onComplete) onComplete(AppDataResponseData{false, "No backend client"});
        co_return;
    }
    AppDataRequestData body{data};
    Engine::WebRequest request = JsonPost(backend->ApiUrl() + "/user/save-app-data",
                                          Engine::JsonRecord::ToText(body, Engine::JsonEncodeOptions{.writeNulls = true}));
    request.SetRequestHeader("Authorization", "Bearer " + Engine::Prefs::GetString(ACCESS_TOKEN));
    // The save pass at quit uploads too; tearing down right after it would drop the upload.
    request.SetFinishBeforeQuit(true);
    co_await request.Send();

    if (request.ResponseCode() == 401 && retry) {
        Engine::Ref<AccountManager> self(this);
        LogInUsingStoredTokens(
            [self, data = std::move(data), onComplete = std::move(onComplete)](std::optional<RefreshJwtTokenResult>) mutable {
                if (AccountManager* manager = self.Get())
                    manager->StartRoutine(manager->SaveAppDataCoroutine(false, std::move(data), std::move(onComplete)),
                                          "SaveAppData");
            },
            false);
        co_return;
    }
    if (onComplete) onComplete(AppDataResponseData{IsSuccess(request), request.Text()});
}

}  // namespace Orvalis::ApplicationManagement
