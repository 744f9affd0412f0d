/*
 * Reads the test configuration from environment variables and judges whether an address may be
 * used. FromEnvironment does no checking; callers pass an address to AddressProblem before they
 * send to it.
 */
#include "devtools/testing/DeveloperSettings.hpp"

#include <cstdlib>

namespace Orvalis::Testing {

namespace {

// Constructing a string from a null pointer is undefined, hence the test. An unset variable and an
// empty one both come out as "".
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string WithoutTrailingSlash(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

}  // namespace

DeveloperSettings DeveloperSettings::FromEnvironment() {
    DeveloperSettings settings;
    settings.stagingBaseAddress = WithoutTrailingSlash(Variable(STAGING_URL_VARIABLE));
    settings.testEmail = Variable(ACCOUNT_EMAIL_VARIABLE);
    settings.testPassword = Variable(ACCOUNT_PASSWORD_VARIABLE);
    settings.testDisplayName = Variable(DISPLAY_NAME_VARIABLE);
    settings.analyticsBaseAddress = WithoutTrailingSlash(Variable(ANALYTICS_URL_VARIABLE));
    settings.loadTestModuleName = Variable(LOAD_TEST_MODULE_VARIABLE);
    return settings;
}

std::optional<std::string> DeveloperSettings::AddressProblem(const std::string& address, const std::string& variable) {
    if (address.empty()) return "no address is set (" + variable + ")";
    if (address.starts_with("https://")) return std::nullopt;
    for (const char* loopback : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"})
        if (address.starts_with(loopback)) return std::nullopt;
    // The bare forms have no character after the host, so the prefixes above miss them.
    if (address == "http://127.0.0.1" || address == "http://localhost") return std::nullopt;
    return "the address must be https:// (or http:// on this machine's loopback): " + address;
}

}  // namespace Orvalis::Testing
