/*
 * Runs the account session: signing in with stored tokens or credentials, renewing tokens, account
 * mails, uploads, sign-out and deletion. The public calls start coroutines that turn a record into
 * JSON, send it through MakeRequest and read the answer. Requests that need the session pass
 * through SendAuthorised, which renews the tokens after a 401 and repeats the request once. user_
 * and the TokenStore are the shared state and can change during a co_await, so the refresh,
 * sign-out and profile save look at them again afterwards. On sign-in, listeners hear WillLogIn
 * before that state is replaced and LogIn a frame after.
 */
#include "account/manager/AccountManager.hpp"

#include <utility>

#include "account/manager/MailAddress.hpp"
#include "account/manager/TokenStore.hpp"
#include "account/records/AppDataRequestData.hpp"
#include "account/records/DeleteUserAccountRequestData.hpp"
#include "account/records/ForgotPasswordRequestData.hpp"
#include "account/records/ImageUtility.hpp"
#include "account/records/JwtToken.hpp"
#include "account/records/LoginRequestData.hpp"
#include "account/records/PersonalDetailsRequestData.hpp"
#include "account/records/RegisterRequestData.hpp"
#include "account/records/ResendConfirmationMailRequestData.hpp"
#include "account/windows/AccountWindow.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "data/controller/ILocaleReader.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/image/Texture2D.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::ApplicationManagement {

using Database::Controller::DatabaseContext;
using Database::Models::ApplicationUser;
using UI::Windows::MessageType;
using UI::Windows::MessageWindow;

namespace {

constexpr const char* ACCOUNT_TABLE = "Account";

// The server is offered two languages only: whatever is not English goes out as hr-HR.
std::string RequestLanguage() { return Database::Controller::ILocaleReader::EnglishNow() ? "en-US" : "hr-HR"; }

// Only a 2xx answer counts: a redirect or an informational status has not stored anything.
bool IsSuccess(const Engine::WebRequest& request) {
    return request.Result() == Engine::WebRequestResult::Success && request.ResponseCode() >= 200 &&
           request.ResponseCode() < 300;
}

// Copies what callers need, because the request itself is a local of SendWithToken and ends with
// it.
AuthorisedReply ReplyOf(const Engine::WebRequest& request) {
    AuthorisedReply reply;
    reply.Result = request.Result();
    reply.ResponseCode = request.ResponseCode();
    reply.Error = request.Error();
    reply.Text = request.Text();
    return reply;
}

// An ordinary reply instead of an exception. Its text is empty, so ShownText falls through to the
// error.
AuthorisedReply NoAccount() {
    AuthorisedReply reply;
    reply.Error = "No account";
    return reply;
}

template <class T>
std::string Body(const T& record) {
    // Fields without a value are written as null instead of being left out of the body.
    return Engine::JsonRecord::ToText(record, Engine::JsonEncodeOptions{.writeNulls = true});
}

// The reply record when the body is one; an empty, cut or non-JSON body is none.
template <class T>
std::optional<T> Read(const std::string& text) {
    // Callers also use this on refusals, since an error answer can carry the same record with a
    // message for the user.
    auto decoded = Engine::JsonRecord::Decode<T>(text);
    if (!decoded) return std::nullopt;
    return std::move(decoded).Value();
}

// A token that is present but empty counts as missing. Both sign-in paths dereference the two
// tokens after this check without testing them again.
bool HasTokens(const std::optional<JwtToken>& token) {
    return token && token->AccessToken && !token->AccessToken->empty() && token->RefreshToken &&
           !token->RefreshToken->empty();
}

// The result is a view into the caller's text and must not outlive it; CheckedEmail copies it for
// that reason. For two blanks, "ab" and a newline, first is 2 and the last non-blank is 3, so the
// length is 3 - 2 + 1 = 2.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The answer text for the user; a request that got no answer says why.
std::string ShownText(const Engine::WebRequest& request) {
    std::string text = request.Text();
    if (!text.empty()) return text;
    return request.Error().empty() ? std::string("Error") : request.Error();
}
std::string ShownText(const AuthorisedReply& reply) {
    if (!reply.Text.empty()) return reply.Text;
    return reply.Error.empty() ? std::string("Error") : reply.Error;
}

// The bearer token goes to the account API and nowhere else (not to a storage host, not to an
// address a reply named).
bool OnAccountApi(const std::string& url) {
    // The added slash matters: without it a longer host name that merely begins with the same
    // characters would match. An empty base is turned down first, because the prefix would then be
    // a lone slash and fit any address that starts with one.
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    return backend && !backend->ApiUrl().empty() && url.starts_with(backend->ApiUrl() + "/");
}

// Takes a maker rather than a request, so that the first try and the repeat each get a fresh one.
// The arguments are values because the coroutine runs on after the caller's expression has ended.
Engine::Task<AuthorisedReply> SendWithToken(IAccountService::RequestMaker make, std::string token,
                                            Engine::TransferLimits limits) {
    Engine::WebRequest request = make();
    if (!OnAccountApi(request.Url())) {
        AuthorisedReply refused;
        refused.Error = "Refused: the sign-in token goes only to the account API";
        co_return refused;
    }
    request.SetRequestHeader("Authorization", "Bearer " + token);
    request.SetLimits(limits);
    co_await request.Send();
    co_return ReplyOf(request);
}

}  // namespace

// --- lifecycle ------------------------------------------------------------------------------

void AccountManager::Awake() {
    Instance = this;
    Engine::Service<IAccountService>::Provide(this);
}

void AccountManager::Start() {
    // The sign-in at start-up is a quiet attempt: passing true keeps a failure from showing a
    // message or ending anything, and the stored tokens stay for another try.
    if (TokenStore::HasAccessToken()) LogInUsingStoredTokens(nullptr, true);
}

void AccountManager::OnDestroy() {
    // Only the manager still registered clears the pointer, so destroying an older one does not
    // remove its successor.
    if (Instance == this) Instance = nullptr;
}

Nimbrel::UI::Views::Window* AccountManager::OfferLogInOrRegisterWindowIfUserNotLoggedIn() {
    return UI::Windows::AccountWindow::OfferLogInOrRegisterWindowIfUserNotLoggedIn();
}

// --- helpers --------------------------------------------------------------------------------

Engine::WebRequest AccountManager::MakeRequest(Engine::HttpMethod method, const std::string& route,
                                               const std::string& body) const {
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    // With no backend the address is the bare route, which OnAccountApi refuses for requests that
    // would carry the token.
    std::string url = (backend ? backend->ApiUrl() : std::string()) + route;
    Engine::WebRequest request(method, std::move(url));
    // The body is used for POST only; whatever a GET caller passes is dropped.
    if (method == Engine::HttpMethod::Post) {
        request.SetBody(std::string_view(body));
        request.SetContentType("application/json");
    }
    request.SetRequestHeader("X-Language", RequestLanguage());
    request.SetLimits(requestLimits);
    return request;
}

// Blanks around the address are allowed, since CheckedEmail cuts them off before sending. The
// parsed address must equal the whole trimmed input, so text that merely contains an address does
// not pass.
bool AccountManager::IsValidEmail(std::string_view email) {
    std::string_view trimmed = Trim(email);
    if (trimmed.empty() || trimmed.back() == '.') return false;
    std::optional<std::string> address = MailAddress::Parse(trimmed);
    return address && *address == trimmed;
}

// Gives back the trimmed address, or nothing once the user has been told. Callers just stop on
// nothing, so no response event follows a malformed address.
std::optional<std::string> AccountManager::CheckedEmail(std::string_view email) {
    if (!IsValidEmail(email)) {
        std::string text = AccountText("InvalidEmail");
        if (auto* windows = WindowsController::Instance.Get())
            if (auto* window = windows->GetWindow<MessageWindow>()) window->Open(text, MessageType::Error, true);
        return std::nullopt;
    }
    return std::string(Trim(email));
}

std::string AccountManager::AccountText(const std::string& entry) const {
    auto* localization = LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString(ACCOUNT_TABLE, entry) : entry;
}

void AccountManager::LogMessage(const std::string& message, RegisterStatus type, bool showWindow) {
    // The starting value covers a status outside the four cases, such as an unknown number from a
    // reply.
    MessageType kind = MessageType::Info;
    switch (type) {
        case RegisterStatus::Success: kind = MessageType::Success; break;
        case RegisterStatus::Info: kind = MessageType::Info; break;
        case RegisterStatus::Warning: kind = MessageType::Warning; break;
        case RegisterStatus::Error: kind = MessageType::Error; break;
    }
    LogMessage(message, kind, showWindow);
}

// The log line is written whether or not a window is wanted or can be found, so a missing window
// loses only the display.
void AccountManager::LogMessage(const std::string& message, MessageType type, bool showWindow) {
    switch (type) {
        case MessageType::Info: Engine::Log::Info("Account Manager Info: " + message, Object()); break;
        case MessageType::Success: Engine::Log::Info("Account Manager Success: " + message, Object()); break;
        case MessageType::Warning: Engine::Log::Warning("Account Manager Warning: " + message, Object()); break;
        case MessageType::Error: Engine::Log::Error("Account Manager Error: " + message, Object()); break;
        case MessageType::Loading: Engine::Log::Info("Account Manager Loading-default: " + message, Object()); break;
        case MessageType::Unspecified:
            Engine::Log::Info("Account Manager Unspecified-default: " + message, Object());
            break;
    }
    if (!showWindow) return;
    if (auto* windows = WindowsController::Instance.Get())
        if (auto* window = windows->GetWindow<MessageWindow>()) window->Open(message, type, true);
}

void AccountManager::ClearTokens() {
    // A failure is logged and not passed on; callers end the session in memory all the same.
    if (auto error = TokenStore::Clear()) Engine::Log::Error("Account tokens: " + *error, Object());
}

// For a session the server has refused, so nothing is sent. WillLogOut goes out while the user and
// the tokens are still in place, and LogOut only when both are gone, so its listeners meet the
// signed-out state.
void AccountManager::EndSession() {
    // Kept alive through the events: listeners hold the pointer they were given.
    std::shared_ptr<ApplicationUser> ended = user_;
    // The settings are saved for the next sign-in; they cannot go up without a session.
    OnApplicationUserChanged.Raise(ended.get(), ApplicationUserEvent::WillLogOut);
    ClearTokens();
    user_ = nullptr;
    OnApplicationUserChanged.Raise(nullptr, ApplicationUserEvent::LogOut);
    LogMessage(AccountText("SessionExpired"), MessageType::Warning, true);
}

// --- authorised requests and the token refresh ----------------------------------------------

Engine::Task<AuthorisedReply> AccountManager::SendAuthorised(RequestMaker make) {
    // Continues with a Ref in place of this, because waiting for the answer can outlast the
    // manager.
    return Authorised(Engine::Ref<AccountManager>(this), std::move(make));
}

// Sends at most twice. Say token A was sent and answered with 401: if the store now holds B, the
// repeat uses B at once; if it still holds A, a refresh runs first and the repeat uses what is
// stored afterwards. A refresh that failed for want of a connection leaves A stored, so A is tried
// once more. Answers other than 401, and whatever the repeat brings, go back unchanged.
Engine::Task<AuthorisedReply> AccountManager::Authorised(Engine::Ref<AccountManager> self, RequestMaker make) {
    AccountManager* manager = self.Get();
    if (!manager || !make) co_return NoAccount();
    const Engine::TransferLimits limits = manager->requestLimits;
    const std::string sent = TokenStore::Load().AccessToken;
    // The task gets a name before it is awaited, for the compiler reason given in
    // ResendConfirmationMailCoroutine.
    Engine::Task<AuthorisedReply> first = SendWithToken(make, sent, limits);
    AuthorisedReply reply = co_await first;
    if (reply.ResponseCode != 401) co_return reply;

    // The manager may have been destroyed during the wait; the first answer is still a proper
    // result then.
    manager = self.Get();
    if (!manager) co_return reply;
    std::string current = TokenStore::Load().AccessToken;
    // A token another call has already replaced needs no refresh of its own.
    if (current == sent) {
        // Passing false lets a refused refresh end the session and tell the user, so the store may
        // be empty when this returns.
        Engine::Task<RefreshOutcome> refresh = manager->RefreshTokens(false);
        co_await refresh;
        current = TokenStore::Load().AccessToken;
    }
    // The session ended (the refresh was refused): there is nothing to repeat with.
    if (current.empty()) co_return reply;
    Engine::Task<AuthorisedReply> repeat = SendWithToken(make, current, limits);
    AuthorisedReply repeated = co_await repeat;
    co_return repeated;
}

// Allows one refresh at a time. Requests that get a 401 together share the running task, so the
// same refresh token is not sent by each of them. The initialLogin of a caller that joins has no
// effect; the first caller's value holds.
Engine::Task<AccountManager::RefreshOutcome> AccountManager::RefreshTokens(bool initialLogin) {
    if (refreshInFlight_.Valid() && !refreshInFlight_.IsCompleted()) return refreshInFlight_;
    Engine::TaskSource<RefreshOutcome> done;
    refreshInFlight_ = done.GetTask();
    // Stays this refresh's task even if refreshInFlight_ is set anew before the return.
    Engine::Task<RefreshOutcome> task = refreshInFlight_;
    StartRoutine(RefreshAuthTokenCoroutine(done, initialLogin), "RefreshAuthToken");
    return task;
}

void AccountManager::LogInUsingStoredTokens(RefreshCallback onComplete, bool initialLogin) {
    // The callback gets the reply record, or none if the body was unreadable. A record alone does
    // not prove a sign-in, because a refusal with a readable body is handed over too. If the task
    // ends in an exception, the callback is not called.
    Engine::Task<RefreshOutcome> refresh = RefreshTokens(initialLogin);
    refresh.Then(
        [onComplete = std::move(onComplete)](const RefreshOutcome& outcome) {
            if (onComplete) onComplete(outcome.reply);
        },
        [](std::exception_ptr) {});
}

// Each way out sets a result on done. A new exit must do so too, or the requests waiting in
// Authorised would hang and RefreshTokens would go on handing out the unfinished task.
Engine::Routine AccountManager::RefreshAuthTokenCoroutine(Engine::TaskSource<RefreshOutcome> done, bool initialLogin) {
    RefreshOutcome outcome;
    // Kept to compare with the store after the wait, which shows whether someone else changed the
    // tokens meanwhile.
    const TokenStore::Tokens sentTokens = TokenStore::Load();
    JwtToken body;
    body.AccessToken = sentTokens.AccessToken;
    body.RefreshToken = sentTokens.RefreshToken;
    if (user_) body.UserId = user_->Id.ToString();
    Engine::WebRequest request = MakeRequest(Engine::HttpMethod::Post, "/auth/refresh", Body(body));
    co_await request.Send();

    outcome.reply = Read<RefreshJwtTokenResult>(request.Text());
    // A success without the token pair or the user has nothing to sign in with.
    bool complete = outcome.reply && HasTokens(outcome.reply->JwtToken) && outcome.reply->User;
    if (!IsSuccess(request) || !complete) {
        // Refused: the server answered that these tokens are no longer good. A sign-in that
        // stored new ones meanwhile is not this refresh's to end.
        bool refused = request.Result() != Engine::WebRequestResult::ConnectionError &&
                       (request.ResponseCode() == 400 || request.ResponseCode() == 401);
        if (!initialLogin) {
            // The session ends only if the server refused, a user is signed in and the stored pair
            // is still the one sent. A 503 or a lost connection is merely reported and keeps user
            // and tokens, so a later 401 can try again.
            if (refused && user_ && TokenStore::Load() == sentTokens) EndSession();
            else LogMessage("Error", MessageType::Error, true);
        }
        done.SetResult(std::move(outcome));
        co_return;
    }

    // The same test catches a sign-out during the wait: the cleared store differs from the pair
    // that was sent, so the late answer does not sign the user in again.
    if (TokenStore::Load() != sentTokens) {
        // A sign-in stored a newer pair while this refresh was out: that one stands.
        outcome.renewed = true;
        done.SetResult(std::move(outcome));
        co_return;
    }
    // Listeners get the former user here, null at the first sign-in, while the old tokens are
    // still stored. A refresh in mid-session raises these events as well and puts a new object in
    // user_, so pointers to the former one should not be kept.
    OnApplicationUserChanged.Raise(user_.get(), ApplicationUserEvent::WillLogIn);
    if (auto error = TokenStore::Save({*outcome.reply->JwtToken->AccessToken, *outcome.reply->JwtToken->RefreshToken}))
        Engine::Log::Error("Account tokens: " + *error, Object());
    user_ = outcome.reply->User;
    // The picture may still be loading when the user is announced.
    (void)user_->DownAsync();
    // During this frame user_ already holds the new user, though listeners have not yet heard
    // LogIn.
    co_await Engine::NextFrame();
    OnApplicationUserChanged.Raise(user_.get(), ApplicationUserEvent::LogIn);
    outcome.renewed = true;
    done.SetResult(std::move(outcome));
}

// --- register and log-in --------------------------------------------------------------------

void AccountManager::RegisterUser(const std::string& email, const std::string& password) {
    // A call that comes too early is dropped without a message or a response event. Registering
    // and signing in share activeWebRequestCRT.
    if (!ReadyForNewWebRequest()) return;
    activeWebRequestCRT = StartRoutine(RegisterUserCoroutine(email, password), "RegisterUser");
}

// The strings are taken by value because the coroutine outlives the arguments of RegisterUser.
Engine::Routine AccountManager::RegisterUserCoroutine(std::string email, std::string password) {
    std::optional<std::string> address = CheckedEmail(email);
    if (!address) co_return;
    RegisterRequestData body{*address, password};
    Engine::WebRequest request = MakeRequest(Engine::HttpMethod::Post, "/auth/register", Body(body));
    co_await request.Send();

    std::optional<RegisterResponseData> reply = Read<RegisterResponseData>(request.Text());
    if (!reply) {
        LogMessage("Error", MessageType::Error, true);
        co_return;
    }
    // Success is decided by the HTTP answer and overwrites whatever the body said about it.
    reply->IsSuccess = IsSuccess(request);
    LogMessage(reply->Message.value_or(""), reply->Status, true);
    // Raised for refusals too, with the trimmed address and not the text as typed. An unreadable
    // answer has already left above.
    OnRegisterResponseDataReceived.Raise(*reply, *address, password);
}

void AccountManager::LogInUsingCredentials(const std::string& email, const std::string& password) {
    if (!ReadyForNewWebRequest()) return;
    activeWebRequestCRT = StartRoutine(LogInUserCoroutine(email, password), "LogInUser");
}

Engine::Routine AccountManager::LogInUserCoroutine(std::string email, std::string password) {
    std::optional<std::string> address = CheckedEmail(email);
    if (!address) co_return;
    LoginRequestData body{*address, password, Engine::DeviceInfo::UniqueIdentifier()};
    Engine::WebRequest request = MakeRequest(Engine::HttpMethod::Post, "/auth/login", Body(body));
    co_await request.Send();

    std::optional<LoginResponseData> reply = Read<LoginResponseData>(request.Text());
    const bool success = IsSuccess(request);
    // A refusal needs only a readable record, but a success must also bring both tokens and the
    // user, since they are dereferenced below.
    if (!reply || (success && (!HasTokens(reply->JwtToken) || !reply->User))) {
        LogMessage("Error", MessageType::Error, true);
        co_return;
    }
    if (success) {
        // Same order as in the refresh: announce, store the tokens, replace the user, wait a
        // frame, announce again.
        OnApplicationUserChanged.Raise(user_.get(), ApplicationUserEvent::WillLogIn);
        if (auto error = TokenStore::Save({*reply->JwtToken->AccessToken, *reply->JwtToken->RefreshToken}))
            Engine::Log::Error("Account tokens: " + *error, Object());
        user_ = reply->User;
        (void)user_->DownAsync();
        co_await Engine::NextFrame();
        OnApplicationUserChanged.Raise(user_.get(), ApplicationUserEvent::LogIn);
    } else if (reply->Status == LoginResultStatus::EmailNotConfirmed) {
        auto* windows = WindowsController::Instance.Get();
        if (auto* window = windows ? windows->GetWindow<MessageWindow>() : nullptr) {
            // The button can be pressed long after this coroutine has ended, so the callback holds
            // a Ref and its own copy of the address instead of reaching for locals.
            Engine::Ref<AccountManager> self(this);
            std::string resendTo = *address;
            window->OpenWithButton(
                reply->Message.value_or(""), MessageType::Info, AccountText("ResendConfirmationMail"),
                [self, resendTo] {
                    if (AccountManager* manager = self.Get())
                        manager->StartRoutine(manager->ResendConfirmationMailCoroutine(resendTo), "ResendConfirmationMail");
                },
                true);
        }
        // Written straight to the log, because LogMessage with a window would open the message
        // again without its button.
        Engine::Log::Info("Account Manager Info: " + reply->Message.value_or(""), Object());
    } else {
        LogMessage(reply->Message.value_or(""), MessageType::Error, true);
    }
    // On success this comes after LogIn, so its listeners find the new user in place. Refusals
    // with a readable record arrive here as well.
    OnLoginResponseDataReceived.Raise(*reply, *address, password);
}

// --- mails ----------------------------------------------------------------------------------

void AccountManager::ResendConfirmationMail(const std::string& email) {
    // The mail requests neither ask ReadyForNewWebRequest nor take activeWebRequestCRT, so they
    // can run beside a sign-in.
    StartRoutine(ResendConfirmationMailCoroutine(email), "ResendConfirmationMail");
}

void AccountManager::ForgotPassword(const std::string& email) {
    StartRoutine(ForgotPasswordCoroutine(email), "ForgotPassword");
}

Engine::Routine AccountManager::ResendConfirmationMailCoroutine(std::string email) {
    std::optional<std::string> address = CheckedEmail(email);
    if (!address) co_return;
    // g++ 12 destroys temporaries inside a co_await expression twice: each part is a statement.
    ResendConfirmationMailRequestData record;
    record.Email = *address;
    std::string body = Body(record);
    Engine::Routine request = MailRequestCoroutine("/auth/resend-confirmation-email", std::move(body));
    co_await request;
}

Engine::Routine AccountManager::ForgotPasswordCoroutine(std::string email) {
    std::optional<std::string> address = CheckedEmail(email);
    if (!address) co_return;
    ForgotPasswordRequestData record;
    record.Email = *address;
    std::string body = Body(record);
    Engine::Routine request = MailRequestCoroutine("/auth/forgot-password", std::move(body));
    co_await request;
}

// Shared end of both mail flows. The answer is not decoded: its text is shown to the user as it
// stands, in green or red terms by the HTTP result alone.
Engine::Routine AccountManager::MailRequestCoroutine(std::string route, std::string body) {
    Engine::WebRequest request = MakeRequest(Engine::HttpMethod::Post, route, body);
    co_await request.Send();
    LogMessage(ShownText(request), IsSuccess(request) ? MessageType::Success : MessageType::Error, true);
}

// --- bearer flows ---------------------------------------------------------------------------

void AccountManager::SaveAppData(std::optional<std::string> data, AppDataCallback onComplete) {
    if (!data) {
        // The caller waits for an answer, so a missing text is a failure, not silence.
        if (onComplete) onComplete(AppDataResponseData{false, "No app data to save"});
        return;
    }
    StartRoutine(SaveAppDataCoroutine(std::move(*data), std::move(onComplete)), "SaveAppData");
}

Engine::Routine AccountManager::SaveAppDataCoroutine(std::string data, AppDataCallback onComplete) {
    Engine::Ref<AccountManager> self(this);
    // The maker may be called twice, once more after a refresh, so it captures the finished JSON
    // text and must not move it away.
    RequestMaker make = [self, body = Body(AppDataRequestData{std::move(data)})] {
        AccountManager* manager = self.Get();
        Engine::WebRequest request = manager ? manager->MakeRequest(Engine::HttpMethod::Post, "/user/save-app-data", body)
                                             : Engine::WebRequest();
        // The save pass at quit uploads too; tearing down right after it would drop the upload.
        request.SetFinishBeforeQuit(true);
        return request;
    };
    Engine::Task<AuthorisedReply> sending = SendAuthorised(std::move(make));
    AuthorisedReply reply = co_await sending;
    // The outcome goes to the callback alone; no message window opens for a settings upload.
    if (onComplete) onComplete(AppDataResponseData{reply.IsSuccess(), reply.Text});
}

void AccountManager::LogOutUser(LogOutCallback onComplete) {
    StartRoutine(LogOutUserCoroutine(std::move(onComplete)), "LogOutUser");
}

// Works in a fixed order: let listeners save, upload the settings, sign out on the server, then
// clear the local session. If the upload or the server's sign-out fails, this method leaves the
// user and the tokens as they are.
Engine::Routine AccountManager::LogOutUserCoroutine(LogOutCallback onComplete) {
    Engine::Ref<AccountManager> self(this);
    if (std::shared_ptr<ApplicationUser> user = user_) {
        // The settings controller saves the file and hands its text over as SavedAppData.
        OnApplicationUserChanged.Raise(user.get(), ApplicationUserEvent::WillLogOut);
        // Comparing the objects also catches a different user having signed in, not just a missing
        // one.
        if (user_ != user) {
            // The session ended while the settings were saved.
            if (onComplete) onComplete(false, "Error");
            co_return;
        }
        // With no saved text there is nothing to upload, and the sign-out goes straight on.
        if (user->SavedAppData) {
            RequestMaker upload = [self, body = Body(AppDataRequestData{*user->SavedAppData})] {
                AccountManager* manager = self.Get();
                return manager ? manager->MakeRequest(Engine::HttpMethod::Post, "/user/save-app-data", body)
                               : Engine::WebRequest();
            };
            Engine::Task<AuthorisedReply> uploading = SendAuthorised(std::move(upload));
            AuthorisedReply uploaded = co_await uploading;
            if (!uploaded.IsSuccess()) {
                // Signing out now would leave the account without what changed on this device.
                std::string message = ShownText(uploaded);
                LogMessage(message, MessageType::Error, true);
                if (onComplete) onComplete(false, message);
                co_return;
            }
        }
    }

    // Read only now, because the upload may have renewed the tokens; a pair loaded earlier could
    // be outdated.
    TokenStore::Tokens tokens = TokenStore::Load();
    JwtToken body;
    body.AccessToken = tokens.AccessToken;
    body.RefreshToken = tokens.RefreshToken;
    if (user_) body.UserId = user_->Id.ToString();
    RequestMaker logout = [self, text = Body(body)] {
        AccountManager* manager = self.Get();
        return manager ? manager->MakeRequest(Engine::HttpMethod::Post, "/auth/logout", text) : Engine::WebRequest();
    };
    Engine::Task<AuthorisedReply> sending = SendAuthorised(std::move(logout));
    AuthorisedReply reply = co_await sending;
    // user_ can be gone although it was there before the send, if a refused refresh ended the
    // session meanwhile. That case has raised its own LogOut, so it is not raised again here.
    if (reply.IsSuccess() && user_) {
        // The move leaves user_ null in one step and keeps the object alive while listeners run.
        std::shared_ptr<ApplicationUser> ended = std::move(user_);
        ClearTokens();
        OnApplicationUserChanged.Raise(nullptr, ApplicationUserEvent::LogOut);
        if (onComplete) onComplete(true, "Ok");
        co_return;
    }
    if (onComplete) onComplete(false, ShownText(reply));
}

void AccountManager::SavePersonalData(const std::string& nickname, ProfileImageChange profileImageChange,
                                      std::shared_ptr<Engine::Texture> profileImage, PersonalDetailsCallback onComplete) {
    StartRoutine(SavePersonalDataCoroutine(nickname, profileImageChange, std::move(profileImage), std::move(onComplete)),
                 "SavePersonalData");
}

Engine::Routine AccountManager::SavePersonalDataCoroutine(std::string nickname, ProfileImageChange profileImageChange,
                                                          std::shared_ptr<Engine::Texture> profileImage,
                                                          PersonalDetailsCallback onComplete) {
    Engine::Ref<AccountManager> self(this);
    // Common ending for failures without a usable record. It borrows onComplete by reference, so
    // it must not be stored or called after this coroutine ends.
    auto failed = [this, &onComplete] {
        PersonalDetailsResponseData reply;
        reply.Message = "Error";
        LogMessage("Error", MessageType::Error, true);
        if (onComplete) onComplete(reply);
    };
    // Removing the picture is a request of its own and goes first. If it fails, the name is not
    // sent either.
    if (profileImageChange == ProfileImageChange::Remove) {
        RequestMaker remove = [self] {
            AccountManager* manager = self.Get();
            return manager ? manager->MakeRequest(Engine::HttpMethod::Get, "/user/delete-user-image", {})
                           : Engine::WebRequest();
        };
        Engine::Task<AuthorisedReply> removing = SendAuthorised(std::move(remove));
        AuthorisedReply removed = co_await removing;
        if (!removed.IsSuccess()) {
            failed();
            co_return;
        }
    }

    PersonalDetailsRequestData body;
    body.DisplayName = nickname;
    // A change without a texture sends the name alone.
    if (profileImageChange == ProfileImageChange::Change && profileImage) {
        std::shared_ptr<Engine::Texture2D> readable = Testing::ImageUtility::Decompress(profileImage.get());
        std::vector<std::uint8_t> png =
            Testing::ImageUtility::ConvertTextureToByteArray(readable.get(), Testing::TextureFormat2::PNG);
        // If the conversion yields no bytes, the field stays unset and the name is still saved.
        if (!png.empty()) body.ProfileImageBytes = Base64Bytes{std::move(png)};
    }
    RequestMaker save = [self, text = Body(body)] {
        AccountManager* manager = self.Get();
        return manager ? manager->MakeRequest(Engine::HttpMethod::Post, "/user/save-personal-details", text)
                       : Engine::WebRequest();
    };
    Engine::Task<AuthorisedReply> saving = SendAuthorised(std::move(save));
    AuthorisedReply saved = co_await saving;
    // Decoded before success is checked, since a refusal's message is shown to the user too.
    std::optional<PersonalDetailsResponseData> reply = Read<PersonalDetailsResponseData>(saved.Text);
    if (!reply) {
        failed();
        co_return;
    }
    if (!saved.IsSuccess()) {
        LogMessage(reply->Message.value_or(""), MessageType::Error, true);
        if (onComplete) onComplete(*reply);
        co_return;
    }
    // Read afresh after the waits: with the session ended meanwhile there is no user to update,
    // yet the server did save, so the success message still follows.
    if (std::shared_ptr<ApplicationUser> user = user_) {
        // The two fields differ on a missing value: no name in the reply clears the name, while no
        // path keeps the old one.
        user->DisplayName = reply->DisplayName.value_or("");
        if (reply->ProfileImagePath && !reply->ProfileImagePath->empty()) user->ProfileImagePath = *reply->ProfileImagePath;
        (void)user->DownAsyncForce();
        co_await Engine::NextFrame();
        // The user may have signed out or been replaced during that frame; Updated is raised only
        // for the one still current.
        if (user_ == user) OnApplicationUserChanged.Raise(user.get(), ApplicationUserEvent::Updated);
    }
    LogMessage(reply->Message.value_or(""), MessageType::Success, true);
    if (onComplete) onComplete(*reply);
}

void AccountManager::DeleteUser(const std::string& password, DeleteCallback onComplete) {
    StartRoutine(DeleteUserCoroutine(password, std::move(onComplete)), "DeleteUser");
}

Engine::Routine AccountManager::DeleteUserCoroutine(std::string password, DeleteCallback onComplete) {
    Engine::Ref<AccountManager> self(this);
    DeleteUserAccountRequestData body;
    // Taken before the send, while the session that is to be deleted is still the current one.
    if (user_) body.Email = user_->Email;
    body.Password = std::move(password);
    body.RefreshToken = TokenStore::Load().RefreshToken;
    RequestMaker remove = [self, text = Body(body)] {
        AccountManager* manager = self.Get();
        return manager ? manager->MakeRequest(Engine::HttpMethod::Post, "/auth/delete-my-account", text)
                       : Engine::WebRequest();
    };
    Engine::Task<AuthorisedReply> sending = SendAuthorised(std::move(remove));
    AuthorisedReply reply = co_await sending;
    if (!reply.IsSuccess()) {
        LogMessage(ShownText(reply), MessageType::Error, true);
        if (onComplete) onComplete(false);
        co_return;
    }
    // Holds the object through both events. LogOut goes out while user_ is still set, and Deleted
    // follows with null once it is cleared. Listeners that read the manager's user instead of the
    // argument, as AccountControl does, therefore see the change only at the second event.
    std::shared_ptr<ApplicationUser> ended = user_;
    OnApplicationUserChanged.Raise(ended.get(), ApplicationUserEvent::LogOut);
    user_ = nullptr;
    OnApplicationUserChanged.Raise(nullptr, ApplicationUserEvent::Deleted);
    ClearTokens();
    // The reply is a copy, so its text is still there to show after the session has been cleared.
    LogMessage(ShownText(reply), MessageType::Success, true);
    if (onComplete) onComplete(true);
}

}  // namespace Orvalis::ApplicationManagement
