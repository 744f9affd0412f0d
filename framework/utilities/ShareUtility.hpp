#pragma once
// Hands files and texts to the platform's share sheet and asks for the storage permissions.
// The share sheet is the platform's: these operations report nothing.
#include <string>

namespace Orvalis::Utility::Sharing {

class ShareUtility {
public:
    static constexpr const char* READ_EXTERNAL_STORAGE_PERMISSION = "android.permission.READ_EXTERNAL_STORAGE";
    static constexpr const char* WRITE_EXTERNAL_STORAGE_PERMISSION = "android.permission.WRITE_EXTERNAL_STORAGE";

    // True when both storage permissions are already granted; otherwise asks for both in one
    // request and returns false at once (the answer is not awaited).
    static bool RequestReadWritePermission();

    // Phones: the share sheet with the subject and the file; elsewhere the file opens with
    // the system's default program.
    static void ShareFile(const std::string& subject, const std::string& filePath);
    // The share sheet with the subject and the file, on every platform.
    static void SharePDFFile(const std::string& subject, const std::string& filePath);
    static void ShareText(const std::string& subject, const std::string& text);
};

}  // namespace Orvalis::Utility::Sharing
