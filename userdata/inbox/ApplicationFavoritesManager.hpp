#pragma once
// The inbox state kept on the device: read and deleted messages and the ids of messages
// already counted as received, saved in the settings file. Serves the shell's view of the
// inbox while it lives.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/settings/UserSaveable.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "shell/app/ShellServices.hpp"
#include "userdata/inbox/MessageState.hpp"

namespace Orvalis::Database::Models {
class Message;
}

namespace Orvalis::User {

class ApplicationFavoritesManager : public UserSaveable<ApplicationFavoritesManager>,
                                    public ApplicationManagement::IInbox {
public:
    static inline Engine::Ref<ApplicationFavoritesManager> Instance;

    // A message without an entry is unread and not deleted. Entries are kept for messages the
    // backend no longer sends: a message that comes back keeps its state.
    std::map<int, MessageState> MessageStates;
    // Raised after every read or deleted update, with the stored state.
    Engine::Event<MessageState> OnMessageStateChanged;

    // "message_read" is logged only on the change from unread to read.
    void UpdateMessageReadState(int id, bool isRead, const std::string& messageName,
                                const Database::Models::Message* message);
    // "message_deleted" is logged on every delete, also of a message already deleted.
    void UpdateMessageDeletedState(int id, bool isDeleted, const std::string& messageName,
                                   const Database::Models::Message* message);
    bool TryGetMessageState(int id, MessageState& state) const;
    // The messages in their order, without those the user has deleted.
    std::vector<std::shared_ptr<Database::Models::Message>> FilterOutDeletedMessages(
        const std::vector<std::shared_ptr<Database::Models::Message>>& messages) const;

    std::vector<int> ReceivedMessagesIDList() const override { return receivedMessagesIDList; }
    void SetReceivedMessagesIDList(std::vector<int> ids) override { receivedMessagesIDList = std::move(ids); }
    // The inbox window of the windows controller, not opened yet.
    Nimbrel::UI::Views::Window* InboxWindow() override;

    static auto SavedKeys() {
        using M = ApplicationFavoritesManager;
        return std::tuple{Saved("messageStates", &M::MessageStates),
                          Saved("receivedMessagesIDList", &M::receivedMessagesIDList)};
    }

    // Component
    void Awake() override;

private:
    std::vector<int> receivedMessagesIDList;
};

}  // namespace Orvalis::User
