#include "userdata/inbox/ApplicationFavoritesManager.hpp"

namespace Orvalis::User {

void ApplicationFavoritesManager::Initialize() {
    UserSaveable::Initialize();
    ApplicationManagement::IReceivedMessagesStore::Current = this;
}

}  // namespace Orvalis::User
