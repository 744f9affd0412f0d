// The inbox window, fetched by type from "Windows/", shows the downloaded messages that the
// user has not deleted.
#include <gtest/gtest.h>

#include "tests/shell/app/ShellFixture.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"
#include "userdata/inbox/InboxWindow.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::UI::Windows::InboxWindow;
using Orvalis::User::ApplicationFavoritesManager;
using Orvalis::User::MessageState;

// Serves three messages, marks one as deleted before the window opens and expects rows for the
// other two; the fixture itself adds nothing to ShellFixture.
class InboxWindowTest : public ShellFixture {};

TEST_F(InboxWindowTest, OpeningShowsTheMessagesLeftAfterDeletions) {
    server.SetJson("GET", MESSAGES_PATH, R"([
        {"Id": 1, "Subject": "Akcija tjedna", "SubjectSmall": "Akcija"},
        {"Id": 2, "Subject": "Obrisana poruka"},
        {"Id": 3, "Subject": "Novi katalog"}
    ])");
    StartApp();
    int refreshed = 0;
    app->OnMessagesRefreshed.Subscribe(app, [&] { ++refreshed; });
    ASSERT_TRUE(driver->RunUntil([&] { return refreshed == 1; }, 600));
    // Set after the download and before opening, so the rows are built with message 2 already
    // deleted.
    ApplicationFavoritesManager::Instance->MessageStates[2] = MessageState(2, true, true);

    InboxWindow* inbox = windows->GetWindow<InboxWindow>();
    ASSERT_NE(inbox, nullptr);
    inbox->Open(true);
    EXPECT_EQ(windows->GetFocusedWindow(), inbox);
    // Message 1 shows its SubjectSmall; message 3 has none and falls back to its Subject.
    EXPECT_EQ(inbox->RowTexts(), (std::vector<std::string>{"Akcija", "Novi katalog"}));
}

}  // namespace
