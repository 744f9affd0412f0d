// The inbox rows, their swipe and selection, the message window and the unread badge, on the
// app's main scene with the inbox served by the loopback server.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "tests/shell/app/ShellFixture.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"
#include "userdata/inbox/InboxMessageWindow.hpp"
#include "userdata/inbox/InboxWindow.hpp"
#include "userdata/inbox/MessageControl.hpp"
#include "userdata/inbox/UnreadMessagesIndicator.hpp"
#include "userdata/screens/UserDataScreens.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::UI::Controls::MessageControl;
using Orvalis::UI::Controls::MessageControlSwipeState;
using Orvalis::UI::Controls::UnreadMessagesIndicator;
using Orvalis::UI::Windows::DeleteButtonState;
using Orvalis::UI::Windows::InboxMessageWindow;
using Orvalis::UI::Windows::InboxWindow;
using Orvalis::User::ApplicationFavoritesManager;
using Orvalis::User::MessageState;

// Runs the inbox against messages served by the loopback server. Start brings up the app and waits
// for the first download, then a test edits `states` to mark messages read or deleted, and
// OpenInbox shows the rows built from both. Tests act on the rows, the window or the message
// window and compare the row texts, the stored states, the badge and the logged events. Start has
// to come first, because it sets `states`.
class InboxRowsTest : public ShellFixture {
protected:
    void Start(const std::string& messages) {
        // The reply is in place before the app starts, so the download made at startup finds these
        // messages.
        server.SetJson("GET", MESSAGES_PATH, messages);
        StartApp();
        int refreshed = 0;
        app->OnMessagesRefreshed.Subscribe(app, [&] { ++refreshed; });
        // Waits for exactly one refresh, so the messages are there before a test changes their
        // states or opens a window.
        ASSERT_TRUE(driver->RunUntil([&] { return refreshed == 1; }, 600));
        states = ApplicationFavoritesManager::Instance.Get();
        ASSERT_NE(states, nullptr);
    }
    // Gives null when the window can't be fetched, so callers check it or rely on it being there.
    // The steps run after opening and before rows and their sizes are read.
    InboxWindow* OpenInbox() {
        InboxWindow* inbox = windows->GetWindow<InboxWindow>();
        if (inbox) inbox->Open(true);
        driver->Step(5);
        return inbox;
    }
    int Count(const std::string& eventName) const {
        int n = 0;
        for (const auto& r : loggedEvents) n += r.eventName == eventName;
        return n;
    }
    // True only when both swipe buttons are active; a single visible button counts as not shown.
    static bool Shown(const Orvalis::UI::Controls::MessageControl& row) {
        return row._deleteButton->Object()->ActiveSelf() && row._unreadButton->Object()->ActiveSelf();
    }

    ApplicationFavoritesManager* states = nullptr;
};

const char* THREE = R"([
    {"Id": 1, "Subject": "Stara", "Body": "prva", "DateFromUtc": "2026-01-05T10:00:00"},
    {"Id": 2, "Subject": "Obrisana", "Body": "druga", "DateFromUtc": "2026-03-01T10:00:00"},
    {"Id": 3, "Subject": "Nova", "Body": "<size=80>tre</size>\u0107a", "DateFromUtc": "2026-02-10T10:00:00"}
])";

TEST_F(InboxRowsTest, UndeletedMessagesNewestFirstWithUnreadMarksAndTheBadge) {
    Start(THREE);
    // Message 2 is deleted and 1 is read, which leaves only 3, without a state and so unread, for
    // the badge to count.
    states->MessageStates[2] = MessageState(2, false, true);
    states->MessageStates[1] = MessageState(1, true, false);
    Engine::SceneObject* button = MakeObject("InboxButton");
    UnreadMessagesIndicator* badge = Orvalis::UserData::AddUnreadMessagesIndicator(button);
    driver->Step();
    EXPECT_TRUE(badge->backgroundImage->ActiveSelf());
    EXPECT_EQ(badge->counterText->GetText(), "1");

    InboxWindow* inbox = OpenInbox();
    ASSERT_NE(inbox, nullptr);
    // Message 2 has the newest date and would come first, but it is deleted. Of the others, 10
    // February precedes 5 January.
    EXPECT_EQ(inbox->RowTexts(), (std::vector<std::string>{"Nova", "Stara"}));
    MessageControl* nova = inbox->MessageControls()[0].Get();
    MessageControl* stara = inbox->MessageControls()[1].Get();
    // The row's body text is filled in some time after the row exists, so the test waits until it
    // is no longer empty.
    ASSERT_TRUE(driver->RunUntil([&] { return !nova->messageText->GetText().empty(); }, 100));
    EXPECT_EQ(nova->messageText->GetText(), "tre\u0107a");
    EXPECT_EQ(nova->dateText->GetText(), "10.02.2026.");
    EXPECT_TRUE(nova->isReadFlagImage->ActiveSelf());
    EXPECT_FALSE(stara->isReadFlagImage->ActiveSelf());
    EXPECT_EQ(stara->subjectText->GetColor(), stara->_titleReadColor);

    // Marked unread by its swipe button: the mark and the badge come back; reading logs again.
    stara->UnreadButtonClicked();
    // Messages 1 and 3 are now unread. The badge follows at once, with no step in between.
    EXPECT_EQ(badge->counterText->GetText(), "2");
    ASSERT_EQ(inbox->RowTexts().size(), 2u);
    // The row is fetched again by index instead of through `stara`, so the check doesn't depend on
    // the old row object still being in use.
    EXPECT_TRUE(inbox->MessageControls()[1]->isReadFlagImage->ActiveSelf());
    InboxMessageWindow* window = InboxMessageWindow::Find();
    ASSERT_NE(window, nullptr);
    // Messages() keeps the served order, not the date order of the rows, so index 0 is message 1.
    // Opening it marks it read.
    window->Open(app->Messages()[0], true);
    // This is the first logged read: the earlier read flag of message 1 was written straight into
    // the map, which logs nothing.
    EXPECT_EQ(Count("message_read"), 1);
    EXPECT_EQ(badge->counterText->GetText(), "1");

    // Reading message 3 leaves nothing unread. The badge then hides its image and empties its text
    // instead of showing 0.
    states->UpdateMessageReadState(3, true, "Nova", app->Messages()[2].get());
    EXPECT_FALSE(badge->backgroundImage->ActiveSelf());
    EXPECT_EQ(badge->counterText->GetText(), "");
}

TEST_F(InboxRowsTest, ARowDeletingItselfFromItsOwnButtonIsGoneAtTheEndOfTheFrame) {
    Start(THREE);
    InboxWindow* inbox = OpenInbox();
    ASSERT_EQ(inbox->MessageControls().size(), 3u);
    // A Ref turns false once its object is destroyed, which lets the test tell a row that is still
    // alive from one already gone. Row 0 is message 2, the newest.
    Engine::Ref<MessageControl> first = inbox->MessageControls()[0];
    // Going through the button's event runs the row's own handler, as a tap would. The row leaves
    // the list and its message is marked deleted within this call, while the object itself
    // survives until the next step.
    first->_deleteButton->OnClick().Invoke();
    EXPECT_EQ(Count("message_deleted"), 1);
    EXPECT_EQ(inbox->RowTexts(), (std::vector<std::string>{"Nova", "Stara"}));
    EXPECT_TRUE(states->MessageStates.at(2).IsDeleted);
    EXPECT_TRUE(first);  // its handler is still on the stack
    driver->Step();
    EXPECT_FALSE(first);
}

// The point at which a row opens lies between 0.2 and 0.3 of its width, measured to the left.
// Swiping right never opens it, however far it goes.
TEST_F(InboxRowsTest, SwipesOpenTheRowOnlyPastTheDeleteZoneToTheLeft) {
    Start(THREE);
    InboxWindow* inbox = OpenInbox();
    MessageControl* row = inbox->MessageControls()[0].Get();
    const float width = row->Rect()->GetRect().width;
    ASSERT_GT(width, 0);
    const float rest = row->Rect()->AnchoredPosition().x;

    struct Case {
        const char* name;
        float share;
        MessageControlSwipeState state;
    };
    // Shares are fractions of the row width, negative to the left: -0.2 springs back, 0.5 is the
    // wrong direction and -0.3 opens the row.
    for (const Case& c : {Case{"short", -0.2f, MessageControlSwipeState::Center},
                          Case{"right", 0.5f, MessageControlSwipeState::Center},
                          Case{"past the zone", -0.3f, MessageControlSwipeState::Left}}) {
        SCOPED_TRACE(c.name);
        row->StartSwipe();
        float maxX = rest;
        for (int i = 0; i < 30; ++i) {
            // Each call passes the whole distance since the start of the swipe, not the change
            // since the last call. For -0.3, the fifteenth of the 30 calls passes -0.15 of the
            // width.
            row->SwipeDeltaChanged(c.share * width * (i + 1) / 30.f);
            driver->Step();
            maxX = std::max(maxX, row->Rect()->AnchoredPosition().x);
        }
        EXPECT_LE(maxX, rest);  // never follows the finger to the right
        row->EndSwipe(c.share * width);
        EXPECT_EQ(row->SwipeState(), c.state);
        const bool open = c.state == MessageControlSwipeState::Left;
        EXPECT_EQ(Shown(*row), open);
        // An open row rests two delete button widths to the left of its start, a closed one
        // exactly at its start. The position is checked without a step, so EndSwipe has to place
        // the row at once.
        EXPECT_FLOAT_EQ(row->Rect()->AnchoredPosition().x,
                        open ? rest - 2 * Engine::RectTransform::Of(row->_deleteButton->Object())->GetRect().width : rest);
        // Closes the row so that the next case starts from the same position.
        row->OverrideSetSwipeState(MessageControlSwipeState::Center);
    }
    // Starting a swipe on another row closes the open one.
    row->OverrideSetSwipeState(MessageControlSwipeState::Left);
    inbox->MessageControls()[1]->StartSwipe();
    EXPECT_EQ(row->SwipeState(), MessageControlSwipeState::Center);
    EXPECT_FALSE(Shown(*row));
}

// One button serves two purposes: in Idle it turns selection on, and in Selection it deletes the
// checked rows and returns to Idle. With nothing checked, the second press only ends the
// selection.
TEST_F(InboxRowsTest, TheHeaderButtonFlipsSelectionAndDeletesTheCheckedRows) {
    Start(THREE);
    InboxWindow* inbox = OpenInbox();
    inbox->OnDeleteSelectedButtonClick();
    EXPECT_EQ(inbox->CurrentDeleteButtonState(), DeleteButtonState::Selection);
    EXPECT_TRUE(inbox->selectAllToggle->Object()->ActiveSelf());
    EXPECT_TRUE(inbox->MessageControls()[0]->selectToggleArea->ActiveSelf());
    inbox->OnDeleteSelectedButtonClick();  // nothing checked
    EXPECT_EQ(inbox->CurrentDeleteButtonState(), DeleteButtonState::Idle);
    EXPECT_EQ(Count("message_deleted"), 0);
    EXPECT_EQ(inbox->MessageControls().size(), 3u);

    inbox->OnDeleteSelectedButtonClick();
    // Turning this on checks all the rows.
    inbox->selectAllToggle->SetIsOn(true);
    EXPECT_TRUE(inbox->MessageControls()[2]->IsSelected());
    // Unchecking one row must turn the select-all toggle off without clearing the other rows,
    // although turning it on had checked them.
    inbox->MessageControls()[1]->selectToggle->SetIsOn(false);
    EXPECT_FALSE(inbox->selectAllToggle->IsOn());
    EXPECT_TRUE(inbox->MessageControls()[0]->IsSelected());
    inbox->OnDeleteSelectedButtonClick();
    EXPECT_EQ(inbox->CurrentDeleteButtonState(), DeleteButtonState::Idle);
    // Rows 0 and 2, messages 2 and 1, were still checked. Row 1 was unchecked and remains.
    EXPECT_EQ(Count("message_deleted"), 2);
    EXPECT_EQ(inbox->RowTexts(), (std::vector<std::string>{"Nova"}));
}

TEST_F(InboxRowsTest, WithNoRowsTheHeaderButtonDoesNothing) {
    Start("[]");
    InboxWindow* inbox = OpenInbox();
    ASSERT_NE(inbox, nullptr);
    // Both handlers are called with an empty list. The header button must stay in Idle instead of
    // entering Selection.
    inbox->OnSelectAllToggleValueChanged(true);
    inbox->OnDeleteSelectedButtonClick();
    EXPECT_EQ(inbox->CurrentDeleteButtonState(), DeleteButtonState::Idle);
    EXPECT_EQ(UnreadMessagesIndicator::UnreadCount(), 0);
}

TEST_F(InboxRowsTest, MessageWindowTextAndLinkButtons) {
    Start(R"([
        {"Id": 4, "ClientId": 9, "Subject": "Web", "Title": "Naslov", "Body": "Tekst", "ShowDate": true,
         "DateFromUtc": "2026-04-03T08:00:00", "WebPageUrl": "https://example.org/a", "DisplayWebPageUrl": true,
         "BuyPageUrl": "mailto:prodaja@example.org", "DisplayBuyPageUrl": true},
        {"Id": 5, "Subject": "Bez", "Body": "Samo tekst", "ShowDate": false,
         "WebPageUrl": "https://example.org/b", "DisplayWebPageUrl": false,
         "BuyPageUrl": "http://example.org/kupi", "DisplayBuyPageUrl": true}
    ])");
    InboxMessageWindow* window = InboxMessageWindow::Find();
    ASSERT_NE(window, nullptr);
    window->Open(app->Messages()[0], true);
    // The title is centred and enlarged, and blank lines separate it from the body and the date.
    // The date has no final dot here, unlike in a row.
    EXPECT_EQ(InboxMessageWindow::MessageText(*app->Messages()[0]),
              "<align=\"center\"><size=125%>Naslov</size></align>\n\nTekst\n\n03.04.2026");
    // Both display flags are set, but the buy address is a mailto link and not a web address, so
    // only the first button appears.
    EXPECT_TRUE(window->_gotoUrlButtonRoot->ActiveSelf());
    EXPECT_FALSE(window->_gotoBuyUrlButtonRoot->ActiveSelf());
    EXPECT_TRUE(states->MessageStates.at(4).IsRead);
    window->_gotoUrlButton->OnClick().Invoke();
    ASSERT_EQ(Count("message_window_goto_url"), 1);
    // The logged value is the message subject in square brackets.
    EXPECT_EQ(loggedEvents.back().value, "[Web]");
    EXPECT_EQ(loggedEvents.back().details.clientId, 9);

    window->Open(app->Messages()[1], true);
    // With no title and ShowDate off, only the body is left, without any markup or blank lines.
    EXPECT_EQ(InboxMessageWindow::MessageText(*app->Messages()[1]), "Samo tekst");
    // The address is valid but its display flag is off, so the button is hidden. A button needs
    // both the flag and a web address.
    EXPECT_FALSE(window->_gotoUrlButtonRoot->ActiveSelf());
    EXPECT_TRUE(window->_gotoBuyUrlButtonRoot->ActiveSelf());
    window->_gotoUrlButton->OnClick().Invoke();  // its handler was dropped with the last message
    EXPECT_EQ(Count("message_window_goto_url"), 1);

    const std::pair<const char*, bool> addresses[] = {{"https://x.hr", true},      {"HTTP://x.hr/p", true},
                                                      {"mailto:a@b.hr", false},    {"https://", false},
                                                      {"https:///x", false},       {"ftp://x.hr", false},
                                                      {"x.hr", false}};
    for (const auto& address : addresses) EXPECT_EQ(InboxMessageWindow::IsWebAddress(address.first), address.second) << address.first;

    // Deletes the message shown last, number 5, and closes the window.
    window->OnDeleteButtonClickedEventHandler();
    EXPECT_TRUE(states->MessageStates.at(5).IsDeleted);
    EXPECT_FALSE(window->IsOpen());
}

}  // namespace
