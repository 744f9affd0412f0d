#pragma once
// Opens a local file with another app. On phones this goes through the app's own plugin
// class; here the desktop's default program for the file stands in for it.
#include <string>

namespace Orvalis::Utility {

class AndroidContentOpenerWrapper {
public:
    // Logs "File does not exist at path or permission denied: <path>" and does nothing when
    // the path is empty or no file is there.
    static void OpenContent(const std::string& filePath);
};

}  // namespace Orvalis::Utility
