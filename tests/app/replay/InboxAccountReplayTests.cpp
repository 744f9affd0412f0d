// The inbox and the account replayed headless against the demo backend (with its real account
// routes) from resources/replays/inbox-account.txt: each screenshot judged by the state it
// shows: the badge and the rows, a message read and its row in the read colours, a swipe, two
// rows deleted in selection mode, then registering, signing in with the filled form, the
// profile's account settings and signing out.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "AppReplay.hpp"
#include "account/controls/AccountControl.hpp"
#include "account/manager/AccountManager.hpp"
#include "account/windows/AccountWindow.hpp"
#include "account/windows/AccountWindow_LogInForm.hpp"
#include "account/windows/AccountWindow_RegisterForm.hpp"
#include "data/models/Message.hpp"
#include "engine/core/Player.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/InputFieldControl.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/mainmenu/MainMenuCanvas.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"
#include "userdata/inbox/InboxMessageWindow.hpp"
#include "userdata/inbox/InboxWindow.hpp"
#include "userdata/inbox/MessageControl.hpp"
#include "userdata/inbox/UnreadMessagesIndicator.hpp"

namespace {

using Orvalis::ApplicationManagement::AccountManager;
using Orvalis::ApplicationManagement::ApplicationController;
using Orvalis::ApplicationManagement::WindowsController;
using Orvalis::UI::Controls::MessageControl;
using Orvalis::UI::Controls::MessageControlSwipeState;
using Orvalis::UI::Controls::UnreadMessagesIndicator;
using Orvalis::UI::Windows::AccountWindow;
using Orvalis::UI::Windows::AccountWindowForm;
using Orvalis::UI::Windows::DeleteButtonState;
using Orvalis::UI::Windows::InboxMessageWindow;
using Orvalis::UI::Windows::InboxWindow;
using Orvalis::User::ApplicationFavoritesManager;

// The form filled in by the log-in step, the signed-in user, the profile button and the account
// settings are all compared with this one address, so the replay script has to type exactly the
// same one.
constexpr const char* EMAIL = "ana@example.invalid";

// The accessors below ask the singletons afresh at each call instead of keeping pointers, so a
// check sees the windows and rows as they are at its own screenshot. Inbox() and Account() give
// null while there is no windows controller, which is why a step that opens a window first asserts
// the pointer together with IsOpen().
class InboxAccountReplayTests : public Testing::AppReplay {
protected:
    ApplicationController* App() const { return ApplicationController::Instance.Get(); }
    WindowsController* Windows() const { return WindowsController::Instance.Get(); }
    InboxWindow* Inbox() const { return Windows() ? Windows()->GetWindow<InboxWindow>() : nullptr; }
    AccountWindow* Account() const { return Windows() ? Windows()->GetWindow<AccountWindow>() : nullptr; }
    AccountManager* Manager() const { return AccountManager::Instance.Get(); }
    // True needs three things: the manager exists, it holds a record for this id, and that record
    // is marked read. A message without a record therefore counts as unread.
    bool IsRead(int id) const {
        Orvalis::User::MessageState state;
        auto* states = ApplicationFavoritesManager::Instance.Get();
        return states && states->TryGetMessageState(id, state) && state.IsRead;
    }
    // Deleting leaves the record in MessageStates with a flag, so deletions are counted by adding
    // the flags up as 0 or 1. Without a manager the count is 0.
    int Deleted() const {
        int n = 0;
        if (auto* states = ApplicationFavoritesManager::Instance.Get())
            for (const auto& entry : states->MessageStates) n += entry.second.IsDeleted;
        return n;
    }
    // Reads the counter on the menu canvas's inbox button. A missing canvas or indicator gives a
    // text that equals no number, so the comparison fails with a readable reason instead of a null
    // dereference. The checks compare with std::to_string, so the counter has to be a plain
    // decimal number.
    std::string MenuBadge() const {
        auto* canvas = player->FindObjectOfType<Orvalis::ApplicationManagement::MainMenu::MainMenuCanvas>(true);
        auto* badge = canvas ? canvas->inboxButton->Object()->GetComponentInChildren<UnreadMessagesIndicator>(true) : nullptr;
        return badge ? badge->counterText->GetText() : "(no badge)";
    }
    // Null when the inbox is missing or has no row i: Row(3) needs at least four rows. The index
    // is a position in the current list and not a message, so after a deletion the same index can
    // mean another message.
    MessageControl* Row(std::size_t i) const {
        InboxWindow* inbox = Inbox();
        return inbox && inbox->MessageControls().size() > i ? inbox->MessageControls()[i].Get() : nullptr;
    }

    // The baseline for the later counts, set by the inbox-badge check and 0 until then, so that
    // screenshot has to come before the other inbox ones. With 6 messages the badge reads 6 at
    // first, 5 after one is read, and 4 once that one is unread again and two others are deleted.
    int messages = 0;
};

TEST_F(InboxAccountReplayTests, InboxMessageSwipeSelectionThenRegisterSignInSettingsAndSignOut) {
    // Building the map runs nothing: a check runs when the script reaches the screenshot of its
    // name. The order of the steps is thus the script's, while the map itself is sorted by name.
    // The lambdas capture by reference and share the fixture's state.
    const std::map<std::string, std::function<void()>> checks = {
        {"inbox-badge",
         [&] {
             // The total comes from the running app, so the test doesn't depend on how many
             // messages the backend serves, beyond the four that rows 0 to 3 need in the later
             // checks.
             messages = static_cast<int>(App()->Messages().size());
             ASSERT_GE(messages, 4);
             EXPECT_EQ(MenuBadge(), std::to_string(messages));
         }},
        {"inbox",
         [&] {
             ASSERT_TRUE(Inbox() && Inbox()->IsOpen());
             EXPECT_EQ(static_cast<int>(Inbox()->MessageControls().size()), messages);
             // Starts at 1 to compare neighbouring rows. Equal dates pass, since two messages may
             // carry the same time.
             for (std::size_t i = 1; i < Inbox()->MessageControls().size(); ++i)
                 EXPECT_GE(Row(i - 1)->Message()->DateFromUtc, Row(i)->Message()->DateFromUtc) << "newest first";
         }},
        {"inbox-message",
         [&] {
             InboxMessageWindow* window = InboxMessageWindow::Find();
             ASSERT_TRUE(window && window->IsOpen());
             // Opening the message is what marks it read. The stored state and the menu's counter
             // are checked separately, as one could change without the other.
             EXPECT_TRUE(IsRead(window->Message()->Id));
             EXPECT_EQ(MenuBadge(), std::to_string(messages - 1));
         }},
        {"inbox-read",
         [&] {
             // Row 0 is expected to be the message just read, so reading it must not move it in
             // the list.
             MessageControl* read = Row(0);
             ASSERT_NE(read, nullptr);
             // Whatever its name suggests, this image is switched off on a read row.
             EXPECT_FALSE(read->isReadFlagImage->ActiveSelf());
             // Read rows take the read colours; the others keep the unread ones.
             EXPECT_EQ(read->subjectText->GetColor(), read->_titleReadColor);
             EXPECT_EQ(read->messageText->GetColor(), read->_messageReadColor);
             EXPECT_EQ(read->backgroundImage->GetColor(), read->_backgroundReadColor);
             // If both backgrounds had the same colour, the comparisons on either side of this
             // line would hold for read and unread rows alike and prove nothing.
             EXPECT_NE(read->_backgroundReadColor, read->_backgroundUnreadColor);
             EXPECT_EQ(Row(1)->backgroundImage->GetColor(), Row(1)->_backgroundUnreadColor);
         }},
        {"inbox-swipe",
         [&] {
             EXPECT_EQ(Row(0)->SwipeState(), MessageControlSwipeState::Left);
             EXPECT_TRUE(Row(0)->_unreadButton->Object()->ActiveSelf());
             // The neighbour stays centred: a swipe moves the touched row alone.
             EXPECT_EQ(Row(1)->SwipeState(), MessageControlSwipeState::Center);
         }},
        {"inbox-selection",
         [&] {
             EXPECT_EQ(Inbox()->CurrentDeleteButtonState(), DeleteButtonState::Selection);
             // Row 0 was read two checks earlier, so an unread state here shows that the button
             // uncovered by the swipe took effect.
             EXPECT_FALSE(IsRead(Row(0)->MessageId())) << "marked unread from its swipe";
             EXPECT_FALSE(Row(0)->IsSelected());
             EXPECT_TRUE(Row(2)->IsSelected());
             EXPECT_TRUE(Row(3)->IsSelected());
         }},
        {"inbox-deleted",
         [&] {
             EXPECT_EQ(Inbox()->CurrentDeleteButtonState(), DeleteButtonState::Idle);
             EXPECT_EQ(static_cast<int>(Inbox()->MessageControls().size()), messages - 2);
             EXPECT_EQ(Deleted(), 2);
             // Reading took one off the badge, marking unread put it back, and the two deleted
             // rows were unread: messages - 1 + 1 - 2.
             EXPECT_EQ(MenuBadge(), std::to_string(messages - 2));
         }},
        {"account-log-in",
         [&] {
             ASSERT_TRUE(Account() && Account()->IsOpen());
             EXPECT_EQ(Account()->CurrentFormKind(), AccountWindowForm::LogIn);
             // Set while the log-in is offered. The check after the sign-in expects the window
             // closed and this flag cleared again, so that the account settings opened later stay
             // open.
             EXPECT_TRUE(Account()->closeWindowOnLogin);
         }},
        {"account-register",
         [&] {
             EXPECT_EQ(Account()->CurrentFormKind(), AccountWindowForm::Register);
             auto* form = Account()->FindForm<Orvalis::UI::Windows::AccountWindow_RegisterForm>();
             EXPECT_TRUE(form->submitButton->Interactable());
             // Over the main menu the window's own colour, not the disabled tint it had while empty.
             EXPECT_EQ(form->submitButton->BackgroundColor(), AccountWindow::ROOT_COLOR);
         }},
        {"account-registered",
         [&] {
             // Registering doesn't sign the user in. It leads back to the log-in form with the
             // address carried over and the button ready, while the manager still has no user.
             EXPECT_EQ(Account()->CurrentFormKind(), AccountWindowForm::LogIn);
             auto* form = Account()->FindForm<Orvalis::UI::Windows::AccountWindow_LogInForm>();
             EXPECT_EQ(form->userNameInputField->InputField()->GetText(), EMAIL);
             EXPECT_TRUE(form->submitButton->Interactable());
             EXPECT_FALSE(Manager()->User());
         }},
        {"account-signed-in",
         [&] {
             ASSERT_TRUE(Manager()->User());
             // The address is optional. An absent one becomes an empty text and fails as a plain
             // mismatch.
             EXPECT_EQ(Manager()->User()->Email.value_or(""), EMAIL);
             EXPECT_FALSE(Account()->IsOpen()) << "offered, it closes after the sign-in";
             EXPECT_FALSE(Account()->closeWindowOnLogin);
         }},
        {"profile-signed-in",
         [&] {
             EXPECT_EQ(App()->CurrentModuleTag(), "promotions_module");
             auto* control = player->FindObjectOfType<Orvalis::ApplicationManagement::AccountControl>();
             ASSERT_NE(control, nullptr);
             // A search and not an equality, as the button's text may hold more than the address.
             EXPECT_NE(control->button->Text().find(EMAIL), std::string::npos);
         }},
        {"account-settings",
         [&] {
             ASSERT_TRUE(Account()->IsOpen());
             EXPECT_EQ(Account()->CurrentFormKind(), AccountWindowForm::Settings);
             EXPECT_TRUE(ShowsText(EMAIL));
         }},
        {"account-signed-out",
         [&] {
             EXPECT_FALSE(Manager()->User());
             EXPECT_EQ(Account()->CurrentFormKind(), AccountWindowForm::LogIn);
         }},
    };
    Launch();
    const std::string script = ReplayScript("inbox-account.txt");
    ASSERT_FALSE(script.empty());
    int shotsTaken = 0;
    // An ASSERT inside a check leaves just that lambda, so the wrapper is what ends the test after
    // a fatal failure. The counter is declared outside because the macro puts the statement in a
    // scope of its own.
    ASSERT_NO_FATAL_FAILURE(shotsTaken = ReplayShots(script, [&](const std::string& name, const Shot& shot) {
        auto it = checks.find(name);
        ASSERT_NE(it, checks.end()) << "unexpected screenshot " << name;
        // Adds the step's name and tree dump to any failure inside the check, which is why the
        // checks above don't print the tree themselves.
        SCOPED_TRACE(name + "\n" + shot.tree);
        it->second();
    }));
    // The lookup above catches unknown names, this count catches missing ones: a script that stops
    // after 13 of the 14 screenshots fails here.
    EXPECT_EQ(shotsTaken, static_cast<int>(checks.size()));

    // The server saw one registration, one sign-in and one sign-out, the password in none of
    // its log lines.
    ASSERT_TRUE(WaitFor([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 10));
    // Stopped after the transfers have drained, so the sign-out request isn't cut off, and before
    // the log is read, so no request adds a line while the loop counts.
    server.Stop();
    int registered = 0, signedIn = 0, signedOut = 0;
    for (const std::string& logged : server.LogLines()) {
        registered += logged.find("/api/auth/register") != std::string::npos;
        signedIn += logged.find("/api/auth/login") != std::string::npos;
        signedOut += logged.find("/api/auth/logout") != std::string::npos;
        // The literal has to be the password the script types, or this search proves nothing.
        EXPECT_EQ(logged.find("Tajna-lozinka-7"), std::string::npos) << logged;
    }
    // Exact counts, so a form submitted twice or a repeated request fails as well as a missing
    // one.
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(signedIn, 1);
    EXPECT_EQ(signedOut, 1);
}

}  // namespace
