#pragma once
// How a request sent with the signed-in user's bearer token ended, after the one repeat a
// refused token may take (IAccountService::SendAuthorised).
#include <string>
#include <vector>

#include "engine/net/WebRequest.hpp"

namespace Orvalis::ApplicationManagement {

struct AuthorisedReply {
    Engine::WebRequestResult Result = Engine::WebRequestResult::ConnectionError;
    long ResponseCode = 0;   // 0 when no answer came
    std::string Error;       // the transport's or protocol's error text; empty on success
    std::string Text;        // the answer's body

    // The transport succeeded and the status is 2xx.
    bool IsSuccess() const {
        return Result == Engine::WebRequestResult::Success && ResponseCode >= 200 && ResponseCode < 300;
    }
};

}  // namespace Orvalis::ApplicationManagement
