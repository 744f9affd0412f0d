// The inbox state on the device: read and deleted flags, their analytics and the change event.
#include <gtest/gtest.h>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/Message.hpp"
#include "support/PlayerFixture.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"
#include "userdata/notifications/NotificationsManager.hpp"

namespace {

using Orvalis::Database::Models::Message;
using Orvalis::EventLogging::AnalyticsEvent;
using Orvalis::EventLogging::AnalyticsEventRecord;
using Orvalis::User::ApplicationFavoritesManager;
using Orvalis::User::MessageState;

// Drives one ApplicationFavoritesManager through Read and Delete on message 7 and watches three
// results: the flags kept in MessageStates, the analytics records gathered in `logged` and the
// states gathered in `raised`. Both lists grow in call order, so a test reads them by index to
// tell which call produced which entry.
class ApplicationFavoritesManagerTest : public Testing::PlayerFixture {
protected:
    ApplicationFavoritesManagerTest() {
        manager = MakeObject("Settings")->AddComponent<ApplicationFavoritesManager>();
        manager->Initialize();
        // The analytics event is reached through the class and outlives the fixture, while this
        // lambda writes into a member. The destructor therefore has to unsubscribe with the stored
        // connection, or a later event would write into a destroyed fixture.
        connection = AnalyticsEvent::OnLogged().Subscribe([this](const AnalyticsEventRecord& r) { logged.push_back(r); });
        manager->OnMessageStateChanged.Subscribe([this](MessageState s) { raised.push_back(s); });
        message.Id = 7;
        message.ClientId = 3;
        message.Subject = "Akcija tjedna";
    }
    ~ApplicationFavoritesManagerTest() override { AnalyticsEvent::OnLogged().Unsubscribe(connection); }

    int Count(const std::string& eventName) const {
        int n = 0;
        // The comparison adds 1 for a matching name and 0 otherwise.
        for (const auto& r : logged) n += r.eventName == eventName;
        return n;
    }
    // The id and subject are passed on their own; the message pointer supplies the rest, such as
    // the client id 3 that the log record must carry.
    void Read(bool isRead) { manager->UpdateMessageReadState(message.Id, isRead, message.Subject, &message); }
    void Delete(bool isDeleted) { manager->UpdateMessageDeletedState(message.Id, isDeleted, message.Subject, &message); }

    ApplicationFavoritesManager* manager = nullptr;
    Message message;
    std::vector<AnalyticsEventRecord> logged;
    std::vector<MessageState> raised;
    Engine::Connection connection = 0;
};

// Calls true, true, false, true give two log records: the first call and the last one each turn
// unread into read, while the repeat and the return to unread log nothing.
TEST_F(ApplicationFavoritesManagerTest, ReadIsLoggedOnlyOnTheChangeFromUnreadToRead) {
    EXPECT_EQ(ApplicationFavoritesManager::Instance.Get(), manager);
    Read(true);
    Read(true);
    EXPECT_EQ(Count("message_read"), 1);
    Read(false);
    EXPECT_EQ(Count("message_read"), 1);
    Read(true);
    EXPECT_EQ(Count("message_read"), 2);
    // Four calls raised four events, so the change event also fires for the repeated Read(true)
    // that altered nothing. The fatal check protects the indexing below.
    ASSERT_EQ(raised.size(), 4u);
    EXPECT_EQ(raised[2], MessageState(7, false, false));
    EXPECT_EQ(raised[3], MessageState(7, true, false));

    const AnalyticsEventRecord& r = logged.front();
    EXPECT_EQ(r.moduleName, "message_inbox");
    EXPECT_EQ(r.value, "Akcija tjedna");
    EXPECT_EQ(r.details.clientId, 3);
    EXPECT_EQ(r.details.messageId, 7);
    EXPECT_EQ(r.details.messageSubject, "Akcija tjedna");
    EXPECT_FALSE(r.details.retailerId.has_value());
}

// Marking a message that has no state yet still creates an entry with both flags false. Message 8
// was never touched, so its lookup reports false.
TEST_F(ApplicationFavoritesManagerTest, MarkingUnreadFirstStoresAStateWithoutLogging) {
    Read(false);
    EXPECT_TRUE(logged.empty());
    MessageState state;
    ASSERT_TRUE(manager->TryGetMessageState(7, state));
    EXPECT_EQ(state, MessageState(7, false, false));
    EXPECT_FALSE(manager->TryGetMessageState(8, state));
}

// Unlike reading, deleting is logged for each Delete(true), even a repeated one. Delete(false)
// logs nothing but still raises the event, and the read flag set at the start stays true
// throughout.
TEST_F(ApplicationFavoritesManagerTest, EveryDeleteIsLoggedAndRaisedAndKeepsTheReadFlag) {
    Read(true);
    Delete(true);
    Delete(true);
    EXPECT_EQ(Count("message_deleted"), 2);
    ASSERT_EQ(raised.size(), 3u);
    EXPECT_EQ(raised[2], MessageState(7, true, true));
    Delete(false);
    EXPECT_EQ(Count("message_deleted"), 2);
    EXPECT_EQ(raised.back(), MessageState(7, true, false));
}

TEST_F(ApplicationFavoritesManagerTest, FilterKeepsOrderAndDropsOnlyDeleted) {
    EXPECT_TRUE(manager->FilterOutDeletedMessages({}).empty());
    std::vector<std::shared_ptr<Message>> messages;
    for (int id : {5, 6, 7, 8}) {
        messages.push_back(std::make_shared<Message>());
        messages.back()->Id = id;
    }
    // Messages 5 and 8 have no state and are kept, 6 is read but not deleted and is kept, 7 is
    // deleted and dropped. The result is 5, 6, 8 in the order given.
    manager->MessageStates[6] = MessageState(6, true, false);
    manager->MessageStates[7] = MessageState(7, false, true);
    manager->MessageStates[9] = MessageState(9, false, true);  // no longer sent: kept
    auto kept = manager->FilterOutDeletedMessages(messages);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0]->Id, 5);
    EXPECT_EQ(kept[1]->Id, 6);
    EXPECT_EQ(kept[2]->Id, 8);
    // The filter only reads the states: 6, 7 and 9 are still there, although no message with id 9
    // was passed in.
    EXPECT_EQ(manager->MessageStates.size(), 3u);
}

TEST_F(ApplicationFavoritesManagerTest, StatesAndReceivedIdsSurviveASaveAndLoad) {
    // Loading before anything was saved counts as success and leaves the map empty.
    ASSERT_TRUE(manager->OnLoadUserSettings());
    EXPECT_TRUE(manager->MessageStates.empty());
    Read(true);
    Delete(true);
    manager->MessageStates[2] = MessageState(2, false, false);
    // The ids are deliberately unsorted, so the comparison after loading also proves that their
    // order is kept.
    manager->SetReceivedMessagesIDList({7, 2, 11});
    ASSERT_TRUE(manager->OnSaveUserSettings());

    // A second component with no states of its own does the loading, so what it holds afterwards
    // can only have come from the saved data.
    auto* other = MakeObject("Other")->AddComponent<ApplicationFavoritesManager>();
    ASSERT_TRUE(other->OnLoadUserSettings());
    EXPECT_EQ(other->MessageStates, manager->MessageStates);
    EXPECT_EQ(other->ReceivedMessagesIDList(), (std::vector<int>{7, 2, 11}));
}

// Both calls report false even after Initialize, and the reminder time stays at -1.
TEST_F(ApplicationFavoritesManagerTest, NotificationsManagerStoresNothing) {
    auto* notifications =
        MakeObject("Notifications")->AddComponent<Orvalis::User::Management::Notifications::NotificationsManager>();
    notifications->Initialize();
    EXPECT_FALSE(notifications->OnSaveUserSettings());
    EXPECT_FALSE(notifications->OnLoadUserSettings());
    EXPECT_EQ(notifications->ReminderTimeInHours, -1);
}

}  // namespace
