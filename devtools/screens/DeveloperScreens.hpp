#pragma once
// The developer test scene: a panel over the app with the account API, analytics, load test,
// QR bench and push stand-in, and a button that opens the catalogue viewer. Nothing in the
// product opens it; the developer program puts it over the app's main scene.
#include "devtools/testing/DeveloperSettings.hpp"

namespace Engine {
class SceneObject;
}

namespace Orvalis::Testing {

inline constexpr const char* DEVELOPER_SCENE_PATH = "Scenes/DeveloperTests";
// The scrolling catalogue viewer, opened by the panel's catalogue button.
inline constexpr const char* CATALOG_VIEWER_WINDOW_PATH = "Windows/CatalogViewerWindow";
// Above the app's windows.
inline constexpr int DEVELOPER_CANVAS_SORTING_ORDER = 1000;

// Registers the scene with the settings its components get.
void RegisterDeveloperScreens(const DeveloperSettings& settings);

}  // namespace Orvalis::Testing
