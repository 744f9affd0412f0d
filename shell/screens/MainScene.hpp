#pragma once
// The main scene, built in the start-up order the app relies on: the backend client first,
// the settings controller with its saveables next, then the application, windows and
// localisation controllers (their static instances are set before anything subscribes to
// them), the onboarding manager, the canvases and camera, and last the services of the
// subsystems built on top of the shell, which add themselves through MainSceneParts.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"

namespace Orvalis::Database::Controller {
class DatabaseContext;
}
namespace Nimbrel::Analytics {
class NimbrelAnalytics;
}

namespace Orvalis {

inline constexpr const char* MAIN_SCENE_PATH = "Scenes/Main";
// The side menus' blocker sorts at this order on the main canvas; a side menu panel at the next.
inline constexpr int SIDE_MENU_BLOCKER_SORTING_ORDER = 10;

// What a part added by a later subsystem can reach while the scene is being built.
struct MainSceneContext {
    Engine::SceneObject* root = nullptr;
    Engine::SceneObject* settingsObject = nullptr;  // saveables go on this object
    Engine::SceneObject* servicesObject = nullptr;
    Engine::SceneObject* mainCanvas = nullptr;  // the app's root canvas under the windows
};

struct MainSceneParts {
    // Sets the backend client's configuration before it is created.
    std::function<void(Database::Controller::DatabaseContext&)> configureBackend;
    // Sets the analytics sender's endpoint and key before it is created.
    std::function<void(Nimbrel::Analytics::NimbrelAnalytics&)> configureAnalytics;
    // Add saveables to `settingsObject`, in pass order.
    std::vector<std::function<void(MainSceneContext&)>> saveables;
    // Add the services of later subsystems, after the shell's controllers.
    std::vector<std::function<void(MainSceneContext&)>> services;
    bool showPrivacyPolicyOnFirstStart = true;
    int windowsCanvasSortingOrder = 100;
};

Engine::SceneObject* BuildMainScene(Engine::SceneObject* parent, const MainSceneParts& parts);

// Registers the main scene under MAIN_SCENE_PATH.
void RegisterShellScreens(MainSceneParts parts);

}  // namespace Orvalis
