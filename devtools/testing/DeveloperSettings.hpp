#pragma once
// What the developer test screens are aimed at: the staging backend's address, the test
// account, the secondary analytics endpoint and the load test's module name. None of it is
// built in; each comes from the developer's environment when the program starts.
#include <optional>
#include <string>

namespace Orvalis::Testing {

struct DeveloperSettings {
    static constexpr const char* STAGING_URL_VARIABLE = "ORVALIS_DEV_STAGING_URL";
    static constexpr const char* ACCOUNT_EMAIL_VARIABLE = "ORVALIS_DEV_ACCOUNT_EMAIL";
    static constexpr const char* ACCOUNT_PASSWORD_VARIABLE = "ORVALIS_DEV_ACCOUNT_PASSWORD";
    static constexpr const char* DISPLAY_NAME_VARIABLE = "ORVALIS_DEV_DISPLAY_NAME";
    static constexpr const char* ANALYTICS_URL_VARIABLE = "ORVALIS_DEV_ANALYTICS_URL";
    static constexpr const char* LOAD_TEST_MODULE_VARIABLE = "ORVALIS_DEV_LOAD_TEST_MODULE";

    std::string stagingBaseAddress;  // "https://host:port", no trailing "/"
    std::string testEmail;
    std::string testPassword;
    std::string testDisplayName;
    std::string analyticsBaseAddress;
    std::string loadTestModuleName;

    static DeveloperSettings FromEnvironment();

    // Why `address` may not carry the test account's requests, or nothing when it may: an
    // HTTPS address, or plain HTTP to this machine's loopback (a local backend).
    static std::optional<std::string> AddressProblem(const std::string& address, const std::string& variable);
};

}  // namespace Orvalis::Testing
