/*
 * Counts the downloaded messages that are neither read nor deleted and shows the number on a
 * badge. Enabling subscribes to three sources, the message download, a message's state change and
 * a change of user, and each of them leads to Refresh. Nothing is cached: every refresh counts
 * again from the application controller's messages and the favorites manager's states. Disabling
 * drops the subscriptions again.
 */
#include "userdata/inbox/UnreadMessagesIndicator.hpp"

#include "data/account/IAccountService.hpp"
#include "data/models/Message.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Service.hpp"
#include "engine/ui/Text.hpp"
#include "shell/app/ApplicationController.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"

namespace Orvalis::UI::Controls {

// A message without a stored state counts as unread, and so does every message while there is no
// favorites manager. Five messages, of which one is read, one deleted and three have no state,
// give 3.
int UnreadMessagesIndicator::UnreadCount() {
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    if (!app) return 0;
    auto* states = User::ApplicationFavoritesManager::Instance.Get();
    int count = 0;
    for (const auto& message : app->Messages()) {
        User::MessageState state;
        if (!states || !states->TryGetMessageState(message->Id, state) || (!state.IsRead && !state.IsDeleted)) ++count;
    }
    return count;
}

void UnreadMessagesIndicator::Refresh() {
    const int count = UnreadCount();
    if (auto* badge = backgroundImage.Get()) badge->SetActive(count > 0);
    if (auto* text = counterText.Get()) text->SetText(count > 0 ? std::to_string(count) : "");
}

void UnreadMessagesIndicator::OnEnable() {
    if (auto* app = ApplicationManagement::ApplicationController::Instance.Get()) {
        // Unsubscribing first keeps a repeated enable from leaving two subscriptions, which would
        // refresh twice for each event.
        app->OnMessagesRefreshed.Unsubscribe(this, &UnreadMessagesIndicator::Refresh);
        app->OnMessagesRefreshed.Subscribe(this, &UnreadMessagesIndicator::Refresh);
    }
    if (auto* states = User::ApplicationFavoritesManager::Instance.Get()) {
        states->OnMessageStateChanged.Unsubscribe(this, &UnreadMessagesIndicator::OnStateChanged);
        states->OnMessageStateChanged.Subscribe(this, &UnreadMessagesIndicator::OnStateChanged);
    }
    if (auto* account = Engine::Service<ApplicationManagement::IAccountService>::Get()) {
        account->ApplicationUserChangedEvent().Unsubscribe(userChanged_);
        userChanged_ = account->ApplicationUserChangedEvent().Subscribe(
            this, [this](Database::Models::ApplicationUser*, ApplicationManagement::ApplicationUserEvent) { Refresh(); });
    }
    // Catches up on whatever changed while the indicator was disabled and heard no events.
    Refresh();
}

void UnreadMessagesIndicator::OnDisable() {
    if (auto* app = ApplicationManagement::ApplicationController::Instance.Get())
        app->OnMessagesRefreshed.Unsubscribe(this, &UnreadMessagesIndicator::Refresh);
    if (auto* states = User::ApplicationFavoritesManager::Instance.Get())
        states->OnMessageStateChanged.Unsubscribe(this, &UnreadMessagesIndicator::OnStateChanged);
    if (auto* account = Engine::Service<ApplicationManagement::IAccountService>::Get())
        account->ApplicationUserChangedEvent().Unsubscribe(userChanged_);
    userChanged_ = 0;
}

}  // namespace Orvalis::UI::Controls
