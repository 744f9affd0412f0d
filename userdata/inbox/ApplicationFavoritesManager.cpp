/*
 * Records read and deleted flags per message id and tells listeners about each update. Both update
 * methods follow one path: find the entry or create it, set one flag and leave the other, then
 * raise OnMessageStateChanged, also when the value did not change. Analytics are logged before the
 * entry is touched. The lookup and the filter just read the same map, so their answers follow the
 * entries at the time of the call.
 */
#include "userdata/inbox/ApplicationFavoritesManager.hpp"

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/Message.hpp"
#include "shell/app/WindowsController.hpp"
#include "userdata/inbox/InboxWindow.hpp"

namespace Orvalis::User {

namespace {

// A null message is allowed: the event then goes out without ids and subject.
void LogInboxEvent(const std::string& eventName, const std::string& messageName,
                   const Database::Models::Message* message) {
    EventLogging::AnalyticsEventDetails details;
    if (message) {
        details.clientId = message->ClientId;
        details.messageId = message->Id;
        details.messageSubject = message->Subject;
    }
    EventLogging::AnalyticsEvent::Log("message_inbox", eventName, messageName, details);
}

}  // namespace

void ApplicationFavoritesManager::Awake() { Engine::Service<ApplicationManagement::IInbox>::Provide(this); }

Nimbrel::UI::Views::Window* ApplicationFavoritesManager::InboxWindow() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    return windows ? windows->GetWindow<UI::Windows::InboxWindow>() : nullptr;
}

void ApplicationFavoritesManager::UpdateMessageReadState(int id, bool isRead, const std::string& messageName,
                                                         const Database::Models::Message* message) {
    // Taken before the entry changes. A missing entry counts as unread, so the first read of id 5
    // is logged and a second one in a row is not.
    auto it = MessageStates.find(id);
    bool wasRead = it != MessageStates.end() && it->second.IsRead;
    if (isRead && !wasRead) LogInboxEvent("message_read", messageName, message);
    if (it == MessageStates.end()) it = MessageStates.emplace(id, MessageState(id, isRead, false)).first;
    else it->second.IsRead = isRead;
    // A copy: a handler may change the map.
    MessageState stored = it->second;
    OnMessageStateChanged.Raise(stored);
}

void ApplicationFavoritesManager::UpdateMessageDeletedState(int id, bool isDeleted, const std::string& messageName,
                                                            const Database::Models::Message* message) {
    if (isDeleted) LogInboxEvent("message_deleted", messageName, message);
    auto it = MessageStates.find(id);
    if (it == MessageStates.end()) it = MessageStates.emplace(id, MessageState(id, false, isDeleted)).first;
    else it->second.IsDeleted = isDeleted;
    MessageState stored = it->second;
    OnMessageStateChanged.Raise(stored);
}

// On a miss the state argument is left untouched, so the caller must go by the result.
bool ApplicationFavoritesManager::TryGetMessageState(int id, MessageState& state) const {
    auto it = MessageStates.find(id);
    if (it == MessageStates.end()) return false;
    state = it->second;
    return true;
}

// Null pointers are dropped as well; a message without an entry stays.
std::vector<std::shared_ptr<Database::Models::Message>> ApplicationFavoritesManager::FilterOutDeletedMessages(
    const std::vector<std::shared_ptr<Database::Models::Message>>& messages) const {
    std::vector<std::shared_ptr<Database::Models::Message>> out;
    for (const auto& message : messages) {
        if (!message) continue;
        auto it = MessageStates.find(message->Id);
        if (it != MessageStates.end() && it->second.IsDeleted) continue;
        out.push_back(message);
    }
    return out;
}

}  // namespace Orvalis::User
