/*
 * Declares the component behind the account test buttons, together with the JSON records it sends
 * and reads. Each record lists its own JSON keys through JsonFields, so the wire format sits
 * beside the members. The public request methods take no arguments: what they need comes from the
 * fields set on the scene and from the stored tokens. The private methods carry a Kind along,
 * which lets a single routine and a single success handler serve different requests.
 */
#pragma once
// Fires raw requests at the staging backend's account API from on-screen debug buttons, one
// request routine a button, and reports to the engine's log. It keeps its own token pair in
// local preferences ("AccessToken", "RefreshToken"), apart from the account manager's.
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "account/records/Base64Bytes.hpp"
#include "data/models/ApplicationUser.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Engine {
// The header needs RawImage, Text and Texture2D just as template arguments, so their names are
// enough here. Code that calls their members must include the full headers.
class RawImage;
class Text;
class Texture2D;
class WebRequest;
}  // namespace Engine

namespace Orvalis::Testing {

class AccountApiTesting : public Engine::Component {
public:
    // These are the names the pair is stored under. After a rename, tokens saved under the old
    // name are no longer found.
    static constexpr const char* ACCESS_TOKEN_KEY = "AccessToken";
    static constexpr const char* REFRESH_TOKEN_KEY = "RefreshToken";

    // Both members are plain strings, so the record cannot tell a value that was never set from an
    // empty one.
    struct RegisterRequestData {
        std::string UserName;
        std::string Password;
        // Pairs each JSON key with a pointer to its member. The key is separate text, so a member
        // can be renamed without changing the wire format, but a new member stays out of the JSON
        // until it is listed here.
        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("UserName", &RegisterRequestData::UserName),
                              Engine::Field("Password", &RegisterRequestData::Password)};
        }
    };
    // Login names the account under the key "Email", where registration uses "UserName", so the
    // two records are not interchangeable.
    struct LoginRequestData {
        std::string Email;
        std::string Password;
        std::string DeviceId;
        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("Email", &LoginRequestData::Email),
                              Engine::Field("Password", &LoginRequestData::Password),
                              Engine::Field("DeviceId", &LoginRequestData::DeviceId)};
        }
    };
    // Both tokens are optional, which keeps a key missing from an answer distinct from one that
    // came with an empty string.
    struct JwtToken {
        std::optional<std::string> AccessToken;
        std::optional<std::string> RefreshToken;
        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("AccessToken", &JwtToken::AccessToken),
                              Engine::Field("RefreshToken", &JwtToken::RefreshToken)};
        }
        // Tests presence before content, as dereferencing an empty optional is undefined. An
        // access token "a" with a refresh token "" gives false: half a pair counts as no pair.
        bool Complete() const { return AccessToken && !AccessToken->empty() && RefreshToken && !RefreshToken->empty(); }
    };
    // Each member can be absent: the optionals may be empty and User may be null. Check a member
    // before using it, whatever the others hold.
    struct LoginResponseData {
        std::optional<int> Status;
        std::optional<std::string> Message;
        // The type is written with its outer class because the member has the same name.
        // Unqualified, the name would change meaning inside this struct.
        std::optional<AccountApiTesting::JwtToken> JwtToken;
        std::shared_ptr<Database::Models::ApplicationUser> User;
        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("Status", &LoginResponseData::Status),
                              Engine::Field("Message", &LoginResponseData::Message),
                              Engine::Field("JwtToken", &LoginResponseData::JwtToken),
                              Engine::Field("User", &LoginResponseData::User)};
        }
    };
    // The token pair inside the product's refresh answer.
    struct RefreshJwtTokenResult {
        // There are two levels of absence here: no token object at all, or an object lacking one
        // of its tokens. Complete() answers just the second, so test this optional before calling
        // it.
        std::optional<AccountApiTesting::JwtToken> JwtToken;
        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("JwtToken", &RefreshJwtTokenResult::JwtToken)};
        }
    };
    struct PersonalDetailsRequestData {
        std::string DisplayName;
        // Being optional, it lets a record carry a display name with no picture, which differs
        // from a picture of zero bytes.
        std::optional<ApplicationManagement::Base64Bytes> ProfileImageBytes;  // the PNG file
        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("DisplayName", &PersonalDetailsRequestData::DisplayName),
                              Engine::Field("ProfileImageBytes", &PersonalDetailsRequestData::ProfileImageBytes)};
        }
    };
    struct PersonalDetailsResponseData {
        std::optional<std::string> Message;
        std::optional<std::string> DisplayName;
        std::optional<std::string> ProfileImagePath;
        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("Message", &PersonalDetailsResponseData::Message),
                              Engine::Field("DisplayName", &PersonalDetailsResponseData::DisplayName),
                              Engine::Field("ProfileImagePath", &PersonalDetailsResponseData::ProfileImagePath)};
        }
    };
    struct AppDataRequestData {
        // The payload is one JSON string, not a nested object. Structured content must be turned
        // into text first, so {"a":1} travels as "{\"a\":1}".
        std::string Data;
        static constexpr auto JsonFields() { return std::tuple{Engine::Field("Data", &AppDataRequestData::Data)}; }
    };
    struct ForgotPasswordRequestData {
        std::string Email;
        static constexpr auto JsonFields() { return std::tuple{Engine::Field("Email", &ForgotPasswordRequestData::Email)}; }
    };
    struct ResendConfirmationMailRequestData {
        std::string Email;
        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("Email", &ResendConfirmationMailRequestData::Email)};
        }
    };

    // Set on the scene (the settings come from the developer's environment).
    std::shared_ptr<Engine::Texture2D> profileImage;
    // A Ref may yield null when nothing is assigned or the target is gone, so fetch and test it at
    // each use.
    Engine::Ref<Engine::RawImage> imageUI;
    Engine::Ref<Engine::Text> tokensLabel;
    // DeveloperSettings cuts trailing slashes from the staging address it reads, so a path joined
    // to that value must begin with "/".
    std::string stagingBaseAddress;
    std::string testEmail;
    std::string testPassword;
    std::string testDisplayName;

    // The button names, the public request methods and the values of Kind match one to one, seven
    // of each. A new request needs an entry in all three.
    static constexpr const char* REGISTER_BUTTON = "Send Register Request";
    static constexpr const char* LOGIN_BUTTON = "Send Login Request";
    static constexpr const char* LOGOUT_BUTTON = "Send Logout Request";
    static constexpr const char* REFRESH_BUTTON = "Send Refresh Token Request";
    static constexpr const char* FORGOT_PASSWORD_BUTTON = "Send Forgot Password Request";
    static constexpr const char* PERSONAL_DETAILS_BUTTON = "Send Save Personal Details Request";
    static constexpr const char* APP_DATA_BUTTON = "Send Save App Data Request";

    // The label: both stored tokens.
    static std::string TokensText();

    void SendRegisterRequest();
    void SendLoginRequest();
    void SendLogoutRequest();
    void SendRefreshTokenRequest();
    void SendForgotPasswordRequest();
    void SendSavePersonalDetailsRequest();
    void SendSaveAppDataRequest();

    // Component
    void Update() override;

private:
    // Travels with a request from Send through RequestRoutine to Succeeded. The answer arrives
    // there as bare text, and this value tells which request it belongs to.
    enum class Kind { Register, Login, Logout, Refresh, ForgotPassword, PersonalDetails, AppData };

    void Send(Kind kind, const char* path, std::string body, bool bearer);
    // The strings are taken by value because a coroutine copies its parameters into its frame.
    // References could dangle once the caller returns while the request is still waiting.
    Engine::Routine RequestRoutine(Kind kind, std::string url, std::string body, bool bearer);
    void Succeeded(Kind kind, const std::string& body);
    void ShowProfileImage(const std::string& path);
    static void StoreTokens(const JwtToken& token);
    bool Ready();
};

}  // namespace Orvalis::Testing
