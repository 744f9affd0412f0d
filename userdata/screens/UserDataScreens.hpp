#pragma once
// The user-data subsystem's part of the main scene (its saveables and services) and its
// window resources.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::UI::Controls {
class UnreadMessagesIndicator;
}

namespace Orvalis::UserData {

// Adds ApplicationFavoritesManager and NotificationsManager to the saveables, and the push,
// location and user-data services.
void AddToMainScene(MainSceneParts& parts);

// Puts the unread-messages badge into the top right corner of an inbox button.
UI::Controls::UnreadMessagesIndicator* AddUnreadMessagesIndicator(Engine::SceneObject* button);
// "Windows/InboxWindow".
void RegisterUserDataScreens();

}  // namespace Orvalis::UserData
