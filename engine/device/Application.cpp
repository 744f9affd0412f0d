/*
 * Passes addresses to the external opener and reports the version text built into the program.
 */
#include "engine/device/Application.hpp"

#include "engine/core/Log.hpp"
#include "engine/device/ExternalOpener.hpp"

namespace Engine {

void Application::OpenURL(const std::string& url) {
    // An empty string also yields npos, so empty and blank addresses both stop here.
    if (url.find_first_not_of(" \t\r\n") == std::string::npos) {
        Log::Warning("OpenURL called with an empty address");
        return;
    }
    Log::Info("OpenURL: " + url);
    ExternalOpener::Open(url);
}

std::string Application::Version() { return ORVALIS_VERSION; }

}  // namespace Engine
