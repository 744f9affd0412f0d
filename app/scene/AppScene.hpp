#pragma once
// The app's main scene with every subsystem that adds itself to it, as the app starts it.
// Shared by the program and by the replays that run the whole app in a test.
#include <string>
#include <vector>

namespace Orvalis::App {

// Registers the main scene and the windows of every subsystem; `args` are the app's own
// command-line arguments (the backend configuration is read from them).
void RegisterAppScreens(const std::vector<std::string>& args);

// Registers the screens and instantiates the main scene under the scene root.
void StartMainScene(const std::vector<std::string>& args);

}  // namespace Orvalis::App
