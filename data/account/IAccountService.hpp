#pragma once
// The account manager as the layers below the account subsystem see it (the settings file,
// the user record, the shell's profile buttons), served through Engine::Service while the
// account manager lives.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/account/AppDataResponseData.hpp"
#include "data/account/AuthorisedReply.hpp"
#include "data/account/ApplicationUserEvent.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Service.hpp"
#include "engine/core/Task.hpp"
#include "engine/net/WebRequest.hpp"

namespace Engine {
class Sprite;
}
namespace Orvalis::Database::Models {
class ApplicationUser;
}
namespace Nimbrel::UI::Views {
class Window;
}

namespace Orvalis::ApplicationManagement {

class IAccountService {
public:
    using UserChangedEvent = Engine::Event<Database::Models::ApplicationUser*, ApplicationUserEvent>;
    using AppDataCallback = std::function<void(AppDataResponseData)>;
    // Builds the request to send, without an "Authorization" header; called once per try.
    using RequestMaker = std::function<Engine::WebRequest()>;

    virtual ~IAccountService() = default;

    // The signed-in user, or null while nobody is signed in.
    virtual Database::Models::ApplicationUser* User() const = 0;
    // The manager's OnApplicationUserChanged and OnApplicationUserPersonalDetailsChanged.
    virtual UserChangedEvent& ApplicationUserChangedEvent() = 0;
    virtual Engine::Event<>& PersonalDetailsChangedEvent() = 0;
    // Uploads `data` (the settings file's text) as the signed-in user's app data; calls back
    // once, IsSuccess only for a 2xx answer (null data: a failure, nothing sent).
    virtual void SaveAppData(std::optional<std::string> data, AppDataCallback onComplete) = 0;
    // The picture of a user without one.
    virtual std::shared_ptr<Engine::Sprite> DefaultProfileImage() const = 0;
    // Opens the sign-in window (closing itself after a sign-in when nobody is signed in).
    virtual Nimbrel::UI::Views::Window* OfferLogInOrRegisterWindowIfUserNotLoggedIn() = 0;
    // Sends what `make` builds with "Authorization: Bearer " + the stored access token and the
    // account's connect and stall time-outs. A 401 waits for the one token refresh in flight
    // (starting it when none is) and sends once more with the new token; a 401 for a token that
    // has already been replaced sends once more at once. A refresh the server refuses ends the
    // session; the 401 is then the answer. Never more than two sends. The task completes on
    // the main thread. A request for an address outside the account API (DatabaseContext::ApiUrl
    // + "/...") is not sent: the token goes nowhere else. Without an account manager: a failure
    // "No account", nothing sent.
    virtual Engine::Task<AuthorisedReply> SendAuthorised(RequestMaker make);
};

}  // namespace Orvalis::ApplicationManagement
