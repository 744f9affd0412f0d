#pragma once
// The outcome of an app-data upload handed to its caller: whether the server took it (a 2xx
// answer) and the answer's text.
#include <string>

namespace Orvalis::ApplicationManagement {

struct AppDataResponseData {
    bool IsSuccess = false;
    std::string Message;
};

}  // namespace Orvalis::ApplicationManagement
