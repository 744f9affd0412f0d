/*
 * Passes files and texts on to the engine's opener or share sheet, and checks or requests the
 * storage permissions. The sharing calls don't check those permissions themselves, so a caller
 * that needs them asks first.
 */
#include "framework/utilities/ShareUtility.hpp"

#include "engine/device/ExternalOpener.hpp"
#include "engine/device/Permissions.hpp"
#include "engine/device/ShareSheet.hpp"

namespace Orvalis::Utility::Sharing {

bool ShareUtility::RequestReadWritePermission() {
    if (Engine::Permissions::HasUserAuthorizedPermission(READ_EXTERNAL_STORAGE_PERMISSION) &&
        Engine::Permissions::HasUserAuthorizedPermission(WRITE_EXTERNAL_STORAGE_PERMISSION))
        return true;
    // Both are named even if one is already granted. The answer isn't seen here; a later call
    // finds it through the check above.
    Engine::Permissions::RequestUserPermissions({READ_EXTERNAL_STORAGE_PERMISSION, WRITE_EXTERNAL_STORAGE_PERMISSION});
    return false;
}

void ShareUtility::ShareFile(const std::string& /*subject*/, const std::string& filePath) {
    // Not a phone: the file opens with the system's default program.
    Engine::ExternalOpener::Open(filePath);
}

void ShareUtility::SharePDFFile(const std::string& subject, const std::string& filePath) {
    Engine::ShareSheet::ShareFile(subject, filePath);
}

void ShareUtility::ShareText(const std::string& subject, const std::string& text) {
    Engine::ShareSheet::ShareText(subject, text);
}

}  // namespace Orvalis::Utility::Sharing
