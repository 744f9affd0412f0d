#pragma once
// The inbox state kept on the device: read and deleted messages and the ids of messages
// already counted as received, saved in the settings file.
#include <map>
#include <tuple>
#include <vector>

#include "data/settings/UserSaveable.hpp"
#include "engine/core/Ref.hpp"
#include "shell/app/ShellServices.hpp"
#include "userdata/inbox/MessageState.hpp"

namespace Orvalis::User {

class ApplicationFavoritesManager : public UserSaveable<ApplicationFavoritesManager>,
                                    public ApplicationManagement::IReceivedMessagesStore {
public:
    static inline Engine::Ref<ApplicationFavoritesManager> Instance;

    std::map<int, MessageState> MessageStates;

    std::vector<int> ReceivedMessagesIDList() const override { return receivedMessagesIDList; }
    void SetReceivedMessagesIDList(std::vector<int> ids) override { receivedMessagesIDList = std::move(ids); }

    static auto SavedKeys() {
        using M = ApplicationFavoritesManager;
        return std::tuple{Saved("messageStates", &M::MessageStates),
                          Saved("receivedMessagesIDList", &M::receivedMessagesIDList)};
    }

    // IUserSaveable
    void Initialize() override;

private:
    std::vector<int> receivedMessagesIDList;
};

}  // namespace Orvalis::User
