#pragma once
// The platform's application services that the app calls directly.
#include <string>

namespace Engine {

class Application {
public:
    // Opens a web address (or a mailto:, tel: ... address) with the system's default program;
    // logged, and only logged when there is no display.
    static void OpenURL(const std::string& url);
    // The app's version text ("1.0.0"), as the project declares it.
    static std::string Version();
};

}  // namespace Engine
