#pragma once
// The inbox state kept on the device: read and deleted messages and the ids of messages
// already counted as received, saved in the settings file. Serves the shell's view of the
// inbox while it lives.
#include <map>
#include <tuple>
#include <vector>

#include "data/settings/UserSaveable.hpp"
#include "engine/core/Ref.hpp"
#include "shell/app/ShellServices.hpp"
#include "userdata/inbox/MessageState.hpp"

namespace Orvalis::User {

class ApplicationFavoritesManager : public UserSaveable<ApplicationFavoritesManager>,
                                    public ApplicationManagement::IInbox {
public:
    static inline Engine::Ref<ApplicationFavoritesManager> Instance;

    std::map<int, MessageState> MessageStates;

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
