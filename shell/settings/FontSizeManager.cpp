#include "shell/settings/FontSizeManager.hpp"

#include <exception>

#include "engine/core/Log.hpp"

namespace Orvalis::User {

bool FontSizeManager::OnSaveUserSettings() {
    try {
        keys_.Save(FONT_SIZE_GROUP_KEY, FontSizeGroup);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("FontSizeManager: ") + e.what(), Object());
        return false;
    }
}

bool FontSizeManager::OnLoadUserSettings() {
    try {
        keys_.BeginLoad();
        FontSizeGroup = keys_.Load(FONT_SIZE_GROUP_KEY, DEFAULT_FONT_SIZE);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("FontSizeManager: ") + e.what(), Object());
        return false;
    }
}

}  // namespace Orvalis::User
