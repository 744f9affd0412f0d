/*
 * Queues a step that adds the FontSizeManager to the settings object when run with the scene's
 * context.
 */
#include "shell/settings/SettingsScreens.hpp"

#include "shell/settings/FontSizeManager.hpp"

namespace Orvalis::Settings {

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<User::FontSizeManager>(); });
}

}  // namespace Orvalis::Settings
