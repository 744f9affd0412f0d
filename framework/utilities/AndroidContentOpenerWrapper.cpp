/*
 * Checks that a path names a regular file before handing it to the system opener; a directory is
 * refused too.
 */
#include "framework/utilities/AndroidContentOpenerWrapper.hpp"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/device/ExternalOpener.hpp"

namespace Orvalis::Utility {

void AndroidContentOpenerWrapper::OpenContent(const std::string& filePath) {
    std::error_code ec;
    // With the error code, a failed lookup yields false instead of throwing.
    if (filePath.empty() || !std::filesystem::is_regular_file(filePath, ec)) {
        Engine::Log::Error("File does not exist at path or permission denied: " + filePath);
        return;
    }
    Engine::ExternalOpener::Open(filePath);
}

}  // namespace Orvalis::Utility
