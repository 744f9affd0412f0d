// The search bar: a submit trims the field, logs the bare text under the open module's name
// (with the bar's prefix) and hands it on, also when it is empty or no module is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "tests/framework/controls/ControlFixture.hpp"

namespace {

using namespace ControlTesting;
using Orvalis::EventLogging::AnalyticsEvent;
using Orvalis::EventLogging::AnalyticsEventRecord;
using Orvalis::UI::Controls::SearchBarControl;

// Submits text through a search bar and records what comes out: the text handed on by OnSubmit,
// the analytics records and the number of value changes in the field. The constructor starts the
// app, builds a bar with its field and button, and subscribes listeners that fill the members the
// tests compare. The app is needed because a record carries the name of the open module, which the
// tests choose through app.
class SearchBarTest : public ControlFixture {
protected:
    SearchBarTest() {
        StartApp();
        Engine::BuildScope scope;
        Engine::SceneObject* object = Engine::RectTransform::Create("SearchBar")->Object();
        input = Engine::RectTransform::Create("Input", object)->Object()->AddComponent<Engine::InputField>();
        input->SetTextComponent(input->Object()->AddComponent<Engine::Text>());
        button = MakeButton({}, object);
        bar = object->AddComponent<SearchBarControl>();
        bar->searchInputField = input;
        bar->searchButton = button;
        bar->OnSubmit.Subscribe([this](const std::string& text) { submitted.push_back(text); });
        input->onValueChanged.AddListener([this](const std::string&) { ++valueChanges; });
        logged = AnalyticsEvent::OnLogged().Subscribe([this](const AnalyticsEventRecord& r) { events.push_back(r); });
    }
    // The event is reached without an object and the handler captures this, so it must be
    // disconnected before the members it fills are gone.
    ~SearchBarTest() override { AnalyticsEvent::OnLogged().Unsubscribe(logged); }

    Engine::InputField* input = nullptr;
    ButtonControl* button = nullptr;
    SearchBarControl* bar = nullptr;
    std::vector<std::string> submitted;
    std::vector<AnalyticsEventRecord> events;
    int valueChanges = 0;
    Engine::Connection logged = 0;
};

TEST_F(SearchBarTest, SubmitTrimsLogsAndHandsOnTheBareText) {
    app->OpenModule("RedModule");
    // The prefix is joined with an underscore, so "offers" gives "offers_search_text_submit". A
    // prefix of three spaces counts as none, and trimming leaves inner spaces and non-ASCII
    // letters alone.
    struct Case {
        std::string prefix, typed, expectedText, expectedEvent;
    } cases[] = {
        {"", "  milk ", "milk", "search_text_submit"},
        {"offers", "\tkruh i mlijeko\n", "kruh i mlijeko", "offers_search_text_submit"},
        {"   ", "čaj", "čaj", "search_text_submit"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the single entries expected below belong to this submit.
        events.clear();
        submitted.clear();
        bar->parameterPrefix = c.prefix;
        input->SetText(c.typed);
        button->OnClick().Invoke();
        EXPECT_EQ(bar->Text(), c.expectedText);
        EXPECT_EQ(submitted, std::vector<std::string>{c.expectedText});
        // Stops the test here when nothing was logged, since the next lines read events[0].
        ASSERT_EQ(events.size(), 1u) << c.typed;
        EXPECT_EQ(events[0].moduleName, "RedModule");
        EXPECT_EQ(events[0].eventName, c.expectedEvent);
        EXPECT_EQ(events[0].value, c.expectedText);
    }
}

TEST_F(SearchBarTest, BlankSubmitsAndSubmitsOutsideAModuleLogNothing) {
    input->SetText("sok");
    // The event's argument is not what gets handed on: the bar reads the field, which holds "sok".
    input->onSubmit.Invoke("ignored: the field is read again");
    EXPECT_EQ(submitted, std::vector<std::string>{"sok"}) << "no module open: handed on";
    EXPECT_TRUE(events.empty());

    app->OpenModule("RedModule");
    // A module is open now, so the missing record can only come from the text being blank after
    // the trim.
    input->SetText("   ");
    button->OnClick().Invoke();
    EXPECT_EQ(bar->Text(), "");
    EXPECT_EQ(submitted.back(), "");
    EXPECT_TRUE(events.empty());
}

TEST_F(SearchBarTest, TextOperationsAndInteractable) {
    int before = valueChanges;
    bar->SetTextWithoutNotify("a");
    EXPECT_EQ(valueChanges, before);
    // The field holds "a", so this is a real change and the listener runs once, unlike for the
    // silent set above.
    bar->ClearText();
    EXPECT_EQ(bar->Text(), "");
    EXPECT_EQ(valueChanges, before + 1);

    app->OpenModule("RedModule");
    // Text passed in directly takes the same path as typed text: " jaja " is trimmed, handed on
    // and logged.
    bar->OverrideSearchInputFieldSubmit(" jaja ");
    EXPECT_EQ(submitted, std::vector<std::string>{"jaja"});
    EXPECT_EQ(events.size(), 1u);

    bar->SetInteractable(false);
    EXPECT_FALSE(bar->Interactable());
    EXPECT_FALSE(input->Interactable());
    EXPECT_FALSE(button->Interactable());
    bar->SetInteractable(true);
    EXPECT_TRUE(input->Interactable() && button->Interactable());
    // Compares addresses: the bar gives out the field's own event and not a copy.
    EXPECT_EQ(bar->OnSelect(), &input->onSelect);
}

}  // namespace
