#pragma once
// The inbox state kept on the device: read and deleted messages and the ids of messages
// already counted as received, saved in the settings file. The read and delete operations
// come with the inbox's own work.
#include <map>
#include <vector>

#include "data/settings/IUserSaveable.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "shell/app/ShellServices.hpp"
#include "userdata/inbox/MessageState.hpp"

namespace Orvalis::User {

class ApplicationFavoritesManager : public Engine::Component,
                                    public IUserSaveable,
                                    public ApplicationManagement::IReceivedMessagesStore {
public:
    static inline Engine::Ref<ApplicationFavoritesManager> Instance;

    static constexpr const char* MESSAGE_STATES_KEY = "messageStates";
    static constexpr const char* RECEIVED_MESSAGES_KEY = "receivedMessagesIDList";

    std::map<int, MessageState> MessageStates;

    std::vector<int> ReceivedMessagesIDList() const override { return receivedMessagesIDList_; }
    void SetReceivedMessagesIDList(std::vector<int> ids) override { receivedMessagesIDList_ = std::move(ids); }

    // IUserSaveable
    void Initialize() override;
    bool OnSaveUserSettings() override;
    bool OnLoadUserSettings() override;

private:
    std::vector<int> receivedMessagesIDList_;
    // Keys whose stored value could not be read: left in the file as they are.
    bool statesUnreadable_ = false;
    bool receivedUnreadable_ = false;
};

}  // namespace Orvalis::User
