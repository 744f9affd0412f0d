#include "userdata/inbox/ApplicationFavoritesManager.hpp"

#include <exception>

#include "data/settings/UserSettingsController.hpp"
#include "engine/core/Log.hpp"

namespace Orvalis::User {

void ApplicationFavoritesManager::Initialize() {
    Instance = this;
    ApplicationManagement::IReceivedMessagesStore::Current = this;
}

bool ApplicationFavoritesManager::OnSaveUserSettings() {
    try {
        // A key that would not load is not overwritten: whatever it holds stays for a later
        // version to read.
        if (!statesUnreadable_) UserSettingsController::Save(MESSAGE_STATES_KEY, MessageStates);
        if (!receivedUnreadable_) UserSettingsController::Save(RECEIVED_MESSAGES_KEY, receivedMessagesIDList_);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("ApplicationFavoritesManager: ") + e.what(), Object());
        return false;
    }
}

bool ApplicationFavoritesManager::OnLoadUserSettings() {
    try {
        statesUnreadable_ = receivedUnreadable_ = true;
        MessageStates = UserSettingsController::Load(MESSAGE_STATES_KEY, std::map<int, MessageState>{});
        statesUnreadable_ = false;
        receivedMessagesIDList_ = UserSettingsController::Load(RECEIVED_MESSAGES_KEY, std::vector<int>{});
        receivedUnreadable_ = false;
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("ApplicationFavoritesManager: ") + e.what(), Object());
        return false;
    }
}

}  // namespace Orvalis::User
