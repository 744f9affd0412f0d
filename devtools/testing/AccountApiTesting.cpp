/*
 * Sends account requests to the staging address and logs how they end. Each public Send method
 * builds a JSON body and passes it to Send, which checks the address and starts RequestRoutine; a
 * successful answer goes on to Succeeded, which handles it by kind. The token pair in Prefs links
 * the requests: login and refresh write it, logout clears it, and requests marked as bearer read
 * it, so they need an earlier login.
 */
#include "devtools/testing/AccountApiTesting.hpp"

#include <fstream>
#include <sstream>

#include "account/records/ImageUtility.hpp"
#include "account/records/TextureFormat2.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "devtools/testing/DeveloperSettings.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Text.hpp"

namespace Orvalis::Testing {

using Engine::Log;

namespace {

// Members without a value are written as null instead of being left out of the body.
constexpr Engine::JsonEncodeOptions WITH_NULLS{.writeNulls = true};

template <class T>
std::string Json(const T& record) {
    return Engine::JsonRecord::ToText(record, WITH_NULLS);
}

}  // namespace

// Used for the label's first text and for the comparison in Update, so both have the same form.
std::string AccountApiTesting::TokensText() {
    return "AccessToken: " + Engine::Prefs::GetString(ACCESS_TOKEN_KEY) +
           "\nRefreshToken: " + Engine::Prefs::GetString(REFRESH_TOKEN_KEY);
}

// Reads the stored tokens anew on each update, so a change made anywhere in the program shows up.
// The text is set only when it differs, which spares the label needless work.
void AccountApiTesting::Update() {
    if (Engine::Text* label = tokensLabel.Get()) {
        std::string text = TokensText();
        if (label->GetText() != text) label->SetText(std::move(text));
    }
}

// The message names the environment variable that supplies the address. On false, Send drops the
// request before anything goes out.
bool AccountApiTesting::Ready() {
    if (auto problem = DeveloperSettings::AddressProblem(stagingBaseAddress, DeveloperSettings::STAGING_URL_VARIABLE)) {
        Log::Error("Account API test: " + *problem, Object());
        return false;
    }
    return true;
}

// A successful registration is only logged and stores no tokens, so a login has to follow before
// the bearer requests.
void AccountApiTesting::SendRegisterRequest() {
    Send(Kind::Register, "/api/auth/register", Json(RegisterRequestData{testEmail, testPassword}), false);
}

void AccountApiTesting::SendLoginRequest() {
    Send(Kind::Login, "/api/auth/login",
          Json(LoginRequestData{testEmail, testPassword, Engine::DeviceInfo::UniqueIdentifier()}), false);
}

// The pair goes in the body, and the access token also goes in the header because of the last
// argument.
void AccountApiTesting::SendLogoutRequest() {
    JwtToken token{Engine::Prefs::GetString(ACCESS_TOKEN_KEY), Engine::Prefs::GetString(REFRESH_TOKEN_KEY)};
    Send(Kind::Logout, "/api/auth/logout", Json(token), true);
}

// Sent without the Authorization header: the pair in the body is all that identifies the session.
void AccountApiTesting::SendRefreshTokenRequest() {
    JwtToken token{Engine::Prefs::GetString(ACCESS_TOKEN_KEY), Engine::Prefs::GetString(REFRESH_TOKEN_KEY)};
    Send(Kind::Refresh, "/api/auth/refresh", Json(token), false);
}

void AccountApiTesting::SendForgotPasswordRequest() {
    Send(Kind::ForgotPassword, "/api/auth/forgot-password", Json(ForgotPasswordRequestData{testEmail}), false);
}

void AccountApiTesting::SendSavePersonalDetailsRequest() {
    PersonalDetailsRequestData request;
    request.DisplayName = testDisplayName;
    // The picture is optional: if no readable texture or no PNG bytes come out, the request still
    // goes with the display name alone.
    if (std::shared_ptr<Engine::Texture2D> readable = ImageUtility::Decompress(profileImage.get())) {
        std::vector<std::uint8_t> png = ImageUtility::ConvertTextureToByteArray(readable.get(), TextureFormat2::PNG);
        if (!png.empty()) request.ProfileImageBytes = ApplicationManagement::Base64Bytes{std::move(png)};
    }
    Send(Kind::PersonalDetails, "/api/user/save-personal-details", Json(request), true);
}

void AccountApiTesting::SendSaveAppDataRequest() {
    Engine::SettingsStore& store = Engine::SettingsStore::Default();
    store.SetFileName(Engine::SettingsStore::DEFAULT_FILE_NAME);
    // Binary mode keeps the file's bytes as they are, without line-end conversion. If the file
    // cannot be opened, the text stays empty.
    std::ifstream file(store.FilePath(), std::ios::binary);
    std::stringstream text;
    if (file) text << file.rdbuf();
    Send(Kind::AppData, "/api/user/save-app-data", Json(AppDataRequestData{text.str()}), true);
}

// The paths start with a slash and are appended directly to the base address. The kind travels
// with the request because the answer is interpreted by it.
void AccountApiTesting::Send(Kind kind, const char* path, std::string body, bool bearer) {
    if (!Ready()) return;
    StartRoutine(RequestRoutine(kind, stagingBaseAddress + path, std::move(body), bearer), path);
}

// Takes its strings by value: the coroutine goes on after Send has returned, and references to the
// caller's strings would then dangle.
Engine::Routine AccountApiTesting::RequestRoutine(Kind kind, std::string url, std::string body, bool bearer) {
    Engine::WebRequest request = Engine::WebRequest::Post(url, body, "application/json");
    request.SetRequestHeader("X-Language", "hr-HR");
    if (bearer) request.SetRequestHeader("Authorization", "Bearer " + Engine::Prefs::GetString(ACCESS_TOKEN_KEY));
    co_await request.Send();
    if (request.Result() != Engine::WebRequestResult::Success) {
        // Only a failed registration logs the server's answer; the other kinds log the bare word.
        Log::Error(kind == Kind::Register ? "Error! " + request.Text() : std::string("Error!"), Object());
        co_return;
    }
    Succeeded(kind, request.Text());
}

void AccountApiTesting::Succeeded(Kind kind, const std::string& body) {
    switch (kind) {
        case Kind::Register:
        case Kind::ForgotPassword:
        case Kind::AppData:
            Log::Info("Success! " + body, Object());
            return;
        case Kind::Login: {
            auto reply = Engine::JsonRecord::Decode<LoginResponseData>(body);
            // An answer without a complete pair counts as a failure and leaves the stored tokens
            // untouched. A missing user is accepted: no picture is fetched and the logged length
            // is 0.
            if (!reply || !reply->JwtToken || !reply->JwtToken->Complete()) {
                Log::Error("Error!", Object());
                return;
            }
            StoreTokens(*reply->JwtToken);
            const auto& user = reply->User;
            if (user) ShowProfileImage(user->ProfileImagePath);
            // The account's whole settings file: its size tells whether it came, its text stays out of the log.
            std::size_t length = user && user->SavedAppData ? user->SavedAppData->size() : 0;
            Log::Info("DATA: " + std::to_string(length) + " characters", Object());
            Log::Info("Success!", Object());
            return;
        }
        case Kind::Logout:
            Log::Info("Success!", Object());
            // The tokens go only after the server has accepted the logout; after a failure they
            // remain, so the request can be repeated.
            Engine::Prefs::DeleteKey(ACCESS_TOKEN_KEY);
            Engine::Prefs::DeleteKey(REFRESH_TOKEN_KEY);
            return;
        case Kind::Refresh: {
            // The pair on its own, or inside the product's refresh answer.
            std::optional<JwtToken> token;
            // Complete() decides between the two forms: an answer that decodes as a bare pair but
            // lacks a token falls through to the wrapped form. If neither is complete, the old
            // pair stays stored.
            if (auto bare = Engine::JsonRecord::Decode<JwtToken>(body); bare && bare->Complete()) token = *bare;
            else if (auto wrapped = Engine::JsonRecord::Decode<RefreshJwtTokenResult>(body);
                     wrapped && wrapped->JwtToken && wrapped->JwtToken->Complete())
                token = *wrapped->JwtToken;
            if (!token) {
                Log::Error("Error!", Object());
                return;
            }
            StoreTokens(*token);
            Log::Info("Success!", Object());
            return;
        }
        case Kind::PersonalDetails: {
            auto reply = Engine::JsonRecord::Decode<PersonalDetailsResponseData>(body);
            Log::Info("Success! " + body, Object());
            // Success is logged even if the answer cannot be decoded; the picture changes only
            // when a path came back.
            if (reply && reply->ProfileImagePath) ShowProfileImage(*reply->ProfileImagePath);
            return;
        }
    }
}

// The download goes through DatabaseContext, not RequestRoutine. Without an instance or a path the
// current picture stays.
void AccountApiTesting::ShowProfileImage(const std::string& path) {
    auto* backend = Database::Controller::DatabaseContext::Instance.Get();
    if (!backend || path.empty()) return;
    // The callback may run after the picture is gone, so it captures a Ref to it instead of this
    // component.
    Engine::Ref<Engine::RawImage> target = imageUI;
    (void)backend->DownloadImage(path, Database::Controller::DatabaseContext::TextureCallback(
                                           [target](std::shared_ptr<Engine::Texture2D> texture) {
                                               if (Engine::RawImage* image = target.Get(); image && texture)
                                                   image->SetTexture(std::move(texture));
                                           }));
}

// Callers check Complete() first, so the empty fallback is not expected to be used. Both keys are
// written together to keep the pair matched.
void AccountApiTesting::StoreTokens(const JwtToken& token) {
    Engine::Prefs::SetString(ACCESS_TOKEN_KEY, token.AccessToken.value_or(""));
    Engine::Prefs::SetString(REFRESH_TOKEN_KEY, token.RefreshToken.value_or(""));
}

}  // namespace Orvalis::Testing
