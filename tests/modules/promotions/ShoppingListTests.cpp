// Shopping lists on screen: the list tab's rows and what each change stores and reports, the
// share text, the lists window with its rules, the name window, and the promotions for a list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/device/ShareSheet.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/input/Clipboard.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/InputFieldControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/utilities/DateTimeUtility.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/lists/ListItem.hpp"
#include "modules/promotions/controls/ProductControl.hpp"
#include "modules/promotions/controls/RunningListControl.hpp"
#include "modules/promotions/controls/TagControl.hpp"
#include "modules/promotions/screens/PromotionsListsScreens.hpp"
#include "modules/promotions/tags/TagsManager.hpp"
#include "modules/promotions/views/PromoShoppingListView.hpp"
#include "modules/promotions/windows/ListPromotionsWindow.hpp"
#include "modules/promotions/windows/RunningListCreateOrEditWindow.hpp"
#include "modules/promotions/windows/RunningListsWindow.hpp"
#include "shell/app/IShoppingListTagsListener.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using Nimbrel::UI::Controls::TagControl;
using Orvalis::ApplicationManagement::Locale;
using Orvalis::ApplicationManagement::LocalizationController;
using Orvalis::UI::Views::Promotions::PromoShoppingListView;
using Orvalis::UI::Windows::ListPromotionsWindow;
using Orvalis::UI::Windows::MessageWindow;
using Orvalis::UI::Windows::RunningListCreateOrEditWindow;
using Orvalis::UI::Windows::RunningListsWindow;
using Orvalis::User::Tag;
using Orvalis::User::TagCollection;
using Orvalis::User::TagsManager;

constexpr const char* USER_TAGS = "/api/promotions/productsbyusertags";

// The user-data manager as far as the list reports to it.
class TagsListener : public Engine::Component, public Orvalis::ApplicationManagement::IShoppingListTagsListener {
public:
    // One entry per report, oldest first, so back() is the state last reported.
    std::vector<std::vector<std::string>> reports;
    void PromoShoppingListViewTagsChanged(const std::vector<std::string>& tagTexts, const std::string& separator) override {
        // Checked on each report, so a wrong separator fails whichever test is running.
        EXPECT_EQ(separator, ";");
        reports.push_back(tagTexts);
    }
    // Makes this component the provider of the listener service, which is how the tab's reports
    // reach it without a direct reference.
    void Awake() override { Engine::Service<IShoppingListTagsListener>::Provide(this); }
};

// The default date has a two-digit day and month; tests of zero padding pass their own.
TagCollection ListOf(std::vector<Tag> tags, int year = 2026, int month = 12, int day = 20) {
    TagCollection list("id", "Lista");
    // The result is dereferenced unchecked, so callers must pass a date that exists.
    list.dateTimeUTC = *Engine::DateTime::TryCreate(year, month, day, 12);
    list.tags = std::move(tags);
    return list;
}

TEST(ShoppingListText, ShareTextInBothLanguages) {
    TagCollection list = ListOf({Tag("Kruh", 1), Tag("Mlijeko", 2)});
    // A quantity of one gets no suffix, while Mlijeko with quantity 2 becomes "- Mlijeko x2". The
    // last item ends with a line break as well.
    EXPECT_EQ(PromoShoppingListView::ToText(list, true), "SHOPPING LIST FOR 20.12.2026.:\n- Kruh\n- Mlijeko x2\n");
    EXPECT_EQ(PromoShoppingListView::ToText(list, false), "KUPOVNA LISTA ZA 20.12.2026.:\n- Kruh\n- Mlijeko x2\n");
}

TEST(ShoppingListText, RowLabelsCountTheItems) {
    struct Case {
        int items;
        bool english;
        const char* middle;
    };
    // Zero, one and several items each have their own wording, in both languages. The date is
    // padded: 5 March 2026 gives "05.03.2026.".
    for (const Case& c : {Case{0, true, "- empty -"}, Case{0, false, "- prazno -"}, Case{1, true, "1 item"},
                          Case{1, false, "1 stavka"}, Case{3, true, "3 items"}, Case{3, false, "3 stavke"}}) {
        // The items are equal copies, so the label has to count duplicates: three times "x" is "3
        // items", not one.
        std::vector<Tag> tags(static_cast<std::size_t>(c.items), Tag("x", 1));
        TagCollection list = ListOf(tags, 2026, 3, 5);
        EXPECT_EQ(RunningListsWindow::RowText(list, c.english), std::string("<b>Lista</b>\n") + c.middle + "\n05.03.2026.");
    }
}

TEST(ShoppingListText, UserTagsArgumentsKeepTheSeparatorsAndEncodeTheItems) {
    // Each item is trimmed and followed by a semicolon, the last one included.
    EXPECT_EQ(ListPromotionsWindow::JoinTags({" Kruh ", "Mlijeko", "Ulje"}), "Kruh;Mlijeko;Ulje;");
    struct Case {
        std::vector<std::string> items;
        int page;
        const char* arguments;
    };
    // Only the semicolons between items stay literal. One inside an item becomes %3B, so "a;b" and
    // "c" travel as "a%3Bb;c;" and still read as two items; an ampersand becomes %26 and cannot
    // start a new query parameter.
    const Case cases[] = {
        {{"Kruh", "Mlijeko", "Ulje"}, 1, "&userTags=Kruh;Mlijeko;Ulje;&pageNumber=1"},
        {{"sir & vrhnje"}, 3, "&userTags=sir%20%26%20vrhnje;&pageNumber=3"},
        {{"a;b", "c"}, 2, "&userTags=a%3Bb;c;&pageNumber=2"},
    };
    for (const Case& c : cases) EXPECT_EQ(ListPromotionsWindow::PageArguments(c.items, c.page), c.arguments);
}

// A started app with the shopping list tab open on the built-in list. The constructor's order
// matters: screens are registered before StartApp, and the manager, its list and the listener
// exist before the view is built and opened.
class ShoppingListTest : public ShellTesting::ShellFixture {
protected:
    ShoppingListTest() {
        showPrivacyPolicy = false;
        Orvalis::Promotions::RegisterPromotionsListsScreens();
        Engine::Resources::RegisterScreen("Promotions/ProductRow", [](Engine::SceneObject* parent) {
            Engine::BuildScope scope;
            Engine::RectTransform* row = Engine::RectTransform::Create("ProductRow", parent);
            row->SetSizeDelta({1080, 380});
            auto* item = row->Object()->AddComponent<Nimbrel::UI::Lists::ListItem>();
            // The promotions window's rows need a product control; this row carries that and
            // nothing else.
            item->productControl = Engine::RectTransform::Create("Tile", row->Object())
                                       ->Object()
                                       ->AddComponent<Orvalis::UI::Controls::ProductControl>();
            return row->Object();
        });
        StartApp();
        driver->Step();
        tags = MakeObject("Tags")->AddComponent<TagsManager>();
        tags->Initialize();
        // Replaces whatever Initialize left under "default", so each test starts from the three
        // built-in items.
        tags->runningTagCollections.insert_or_assign("default", TagsManager::DefaultCollection());
        listener = MakeObject("UserData")->AddComponent<TagsListener>();
        {
            // The braces end the build scope before the view is opened below.
            Engine::BuildScope scope;
            Engine::SceneObject* views = Engine::RectTransform::Create("Views", scene)->Object();
            view = static_cast<PromoShoppingListView*>(Orvalis::Promotions::BuildShoppingListView(views));
        }
        view->Open(false);
        driver->Step();
        messages = windows->GetWindow<MessageWindow>();
    }

    // This is the manager's own list and not a copy, so tests can change stored items or the stamp
    // behind the view's back; the rows follow after a Refresh. There must be a list to return, as
    // the pointer is not checked.
    TagCollection& Active() { return *tags->GetActiveRunningTagCollection(); }
    // Reads the input fields, so it tells what is on screen, which can differ from the stored
    // items.
    std::vector<std::string> RowTexts() const {
        std::vector<std::string> texts;
        for (TagControl* row : view->Rows()) texts.push_back(row->inputField->InputField()->GetText());
        return texts;
    }
    int Logged(const std::string& eventName, const std::string& value) const {
        int count = 0;
        // Both the event name and its value must match; each match adds one.
        for (const auto& e : loggedEvents) count += e.eventName == eventName && e.value == value;
        return count;
    }
    // Stands in for a user finishing an edit: the text is set, then the end-edit event is raised
    // by hand with the text as the field holds it, surrounding spaces included.
    void Type(TagControl* row, const std::string& text) {
        Engine::InputField* field = row->inputField->InputField();
        field->SetText(text);
        field->onEndEdit.Invoke(field->GetText());
    }

    TagsManager* tags = nullptr;
    TagsListener* listener = nullptr;
    PromoShoppingListView* view = nullptr;
    MessageWindow* messages = nullptr;
};

TEST_F(ShoppingListTest, TheTabShowsTheActiveList) {
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Kruh", "Mlijeko", "Ulje"}));
    EXPECT_EQ(view->tagCollectionButton->Text(), "Kupovna lista");
    EXPECT_EQ(view->tagCollectionDateText->Text(),
              Orvalis::Utility::DateTimeUtility::GetUserFriendlyFileName(Active().DateTimeUTC().ToLocalTime()));
    // The add button stays after the rows.
    Engine::SceneObject* parent = view->tagsParent->Object();
    // The last child has index ChildCount() - 1.
    EXPECT_EQ(view->addTagButton->Object()->SiblingIndex(), parent->ChildCount() - 1);
}

TEST_F(ShoppingListTest, EveryEditIsStampedStoredAndReported) {
    // The stamp is moved far into the past so that the edit's new one can be told apart from it:
    // anything after the start of 2025 must have come from the edit.
    Active().dateTimeUTC = *Engine::DateTime::TryCreate(2020, 1, 1);
    TagControl* milk = view->Rows()[1];
    Type(milk, "  Mlijeko 2,8%  ");
    // The trimmed text is written back into the field, so screen and storage agree.
    EXPECT_EQ(milk->inputField->InputField()->GetText(), "Mlijeko 2,8%");
    EXPECT_GT(Active().DateTimeUTC(), *Engine::DateTime::TryCreate(2025, 1, 1));
    EXPECT_EQ(Active().GetTagTexts(), (std::vector<std::string>{"Kruh", "Mlijeko 2,8%", "Ulje"}));
    ASSERT_FALSE(listener->reports.empty());
    // A report carries the whole list's texts, not just the edited item.
    EXPECT_EQ(listener->reports.back(), Active().GetTagTexts());
    EXPECT_EQ(Logged("shopping_list_item_add", "Mlijeko 2,8%"), 1);

    // A cleared row leaves the stored items but stays on screen until the next refresh.
    Type(view->Rows()[0], "   ");
    EXPECT_EQ(Active().GetTagTexts(), (std::vector<std::string>{"Mlijeko 2,8%", "Ulje"}));
    EXPECT_EQ(view->Rows().size(), 3u);
    view->Refresh();
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Mlijeko 2,8%", "Ulje"}));
}

TEST_F(ShoppingListTest, ANewRowStoresNothingUntilItHasAText) {
    view->AddTag();
    ASSERT_EQ(view->Rows().size(), 4u);
    TagControl* row = view->Rows()[3];
    EXPECT_TRUE(row->inputField->InputField()->IsFocused());
    // The add button holds the last place, ChildCount() - 1, so a new row belongs at the one
    // before it.
    EXPECT_EQ(row->Object()->SiblingIndex(), view->tagsParent->Object()->ChildCount() - 2);
    // The quantity starts at 1 and two increases make it 3. The row itself keeps that number while
    // the stored list still has its three items; the number is stored only along with the text.
    row->IncreaseQuantity();
    row->IncreaseQuantity();
    EXPECT_EQ(row->Quantity(), 3);
    EXPECT_EQ(Active().tags.size(), 3u);
    Type(row, "Jaja");
    EXPECT_EQ(Active().tags.back(), Tag("Jaja", 3));
    // From 3 the presses give 2, 1 and 1 again, because the quantity never falls below one. The
    // third press is logged all the same, hence three decrease events.
    row->DecreaseQuantity();
    row->DecreaseQuantity();
    row->DecreaseQuantity();
    EXPECT_EQ(Active().tags.back(), Tag("Jaja", 1));
    EXPECT_EQ(Logged("shopping_list_item_quantity", "Jaja decrease"), 3);
    // The two increases came before the row had a text, and such changes are not logged.
    EXPECT_EQ(Logged("shopping_list_item_quantity", "Jaja increase"), 0);
}

TEST_F(ShoppingListTest, ADeleteRemovesTheItemWithoutAQuestionOrANewStamp) {
    Engine::DateTime stamp = *Engine::DateTime::TryCreate(2021, 6, 1);
    // A known old stamp shows that a delete, unlike an edit, leaves the date alone.
    Active().dateTimeUTC = stamp;
    view->Rows()[0]->deleteButton->OnClick().Invoke();
    EXPECT_EQ(Active().GetTagTexts(), (std::vector<std::string>{"Mlijeko", "Ulje"}));
    EXPECT_EQ(Active().DateTimeUTC(), stamp);
    EXPECT_EQ(Logged("shopping_list_item_remove", "Kruh"), 1);
    EXPECT_FALSE(messages->IsOpen());
    // The stored items are checked right after the tap, the rows only after a step, which is when
    // the removed row has to be gone.
    driver->Step();
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Mlijeko", "Ulje"}));
}

TEST_F(ShoppingListTest, SharingPutsTheListOnTheClipboardOnce) {
    LocalizationController::Instance->SetLocale(Locale::EN);
    // Opened several times, it still shares once a tap.
    for (int i = 0; i < 3; ++i) {
        view->Close(false);
        view->Open(false);
    }
    view->shareButton->OnClick().Invoke();
    // With the fixture's own opening the tab has been opened four times, so a handler added anew
    // on each would give four shares here.
    ASSERT_EQ(Engine::ShareSheet::Shared().size(), 1u);
    const auto& shared = Engine::ShareSheet::Shared()[0];
    EXPECT_EQ(shared.subject, "Shopping List");
    // The built-in list was made in the fixture's constructor and not edited since, so its date is
    // today's.
    std::string today = Orvalis::Utility::DateTimeUtility::GetUserFriendlyFileName(Engine::DateTime::Now());
    EXPECT_EQ(shared.content, "SHOPPING LIST FOR " + today + ":\n- Kruh\n- Mlijeko\n- Ulje\n");
    EXPECT_EQ(Engine::Clipboard::GetText(), shared.content);
    EXPECT_EQ(messages->MessageText(), "The text was copied to the clipboard.");
    EXPECT_TRUE(log.Contains("SHOPPING LIST FOR"));
}

TEST_F(ShoppingListTest, AnEmptyListIsNeitherSharedNorLookedUp) {
    // The items are cleared directly in storage, so the view needs the Refresh to notice.
    Active().tags.clear();
    view->Refresh();
    for (auto* button : {view->shareButton.Get(), view->viewPromotions.Get()}) {
        messages->Close(false);
        button->OnClick().Invoke();
        EXPECT_EQ(messages->MessageText(), "Lista je prazna!");
    }
    EXPECT_TRUE(Engine::ShareSheet::Shared().empty());
    // Gives a request sent by mistake the time to reach the server before the check that there was
    // none.
    driver->RunFor(1);
    EXPECT_TRUE(server.RequestsTo("GET", USER_TAGS).empty());
}

TEST_F(ShoppingListTest, ThePromotionsWindowQueriesAfreshForEachList) {
    // One product on the first page; a short list sits at its end, so the next page is asked
    // for at once, and it is empty.
    server.SetJson("GET", USER_TAGS, R"([{"Id": 1, "Name": "Kruh bijeli", "RetailerId": 1}])");
    view->viewPromotions->OnClick().Invoke();
    auto* window = windows->GetWindow<ListPromotionsWindow>();
    ASSERT_TRUE(window);
    ASSERT_TRUE(driver->RunUntil([&] { return window->Data().size() == 1; }));
    // Swapped only after the first product has arrived, so that page 1 keeps its product and later
    // pages are empty.
    server.SetJson("GET", USER_TAGS, "[]");
    auto sent = server.RequestsTo("GET", USER_TAGS);
    // Not an exact count: the request for the next page may or may not have been recorded by now.
    // The first entry is page 1 either way.
    ASSERT_GE(sent.size(), 1u);
    EXPECT_EQ(sent[0].query, "userTags=Kruh;Mlijeko;Ulje;&pageNumber=1");
    EXPECT_FALSE(window->noResultsText->Object()->ActiveSelf());
    window->Close(false);
    // Lets requests still under way finish, so that the count taken below does not grow through
    // the first list.
    driver->RunFor(1);

    // A second list, with an item that needs encoding: the window starts again from page 1.
    std::string id = tags->SaveRunningTagCollection("", "Roštilj");
    tags->runningTagCollections[id].tags = {Tag("sir & vrhnje", 1)};
    tags->SetActiveRunningTagCollection(id);
    // The number of requests so far is also the index of the next one, which is how the second
    // list's first request is picked out below.
    const std::size_t before = server.RequestsTo("GET", USER_TAGS).size();
    view->viewPromotions->OnClick().Invoke();
    // Both conditions are needed: HasLoadedAll might still hold from the first list, and a new
    // request alone does not mean that its answer has been handled.
    ASSERT_TRUE(driver->RunUntil([&] { return server.RequestsTo("GET", USER_TAGS).size() > before && window->HasLoadedAll(); }));
    const auto again = server.RequestsTo("GET", USER_TAGS)[before];
    // Param gives the decoded value. Had the ampersand been sent as it is, the value would have
    // ended after "sir ".
    EXPECT_EQ(again.Param("userTags"), "sir & vrhnje;");
    EXPECT_EQ(again.Param("pageNumber"), "1");
    EXPECT_TRUE(window->Data().empty());
    EXPECT_TRUE(window->noResultsText->Object()->ActiveSelf());
}

TEST_F(ShoppingListTest, AFailedPageIsToldAndAskedAgainAtTheEndOfTheList) {
    server.SetText("GET", USER_TAGS, "down", 500);
    auto* window = windows->GetWindow<ListPromotionsWindow>();
    window->Open(std::vector<std::string>{"Kruh"}, true);
    // Waiting for the message alone is not enough, since the scrolling below must find the window
    // no longer loading.
    ASSERT_TRUE(driver->RunUntil([&] { return messages->IsOpen() && !window->IsLoading(); }))
        << messages->MessageText() << " loading " << window->IsLoading();
    EXPECT_EQ(messages->MessageText(), "Učitavanje proizvoda nije uspjelo. Pomaknite popis do kraja za novi pokušaj.");
    // Still at the end: nothing is asked until the list leaves its end and comes back.
    window->OnScrollPositionChanged(0);
    driver->RunFor(1);
    EXPECT_FALSE(window->IsLoading());
    server.SetJson("GET", USER_TAGS, R"([{"Id": 5, "RetailerId": 1}])");
    // Position 0 is the end of the list. Going to 0.5 and back makes it a new arrival at the end,
    // which is what triggers another attempt.
    window->OnScrollPositionChanged(0.5);
    window->OnScrollPositionChanged(0);
    ASSERT_TRUE(driver->RunUntil([&] { return window->Data().size() == 1; }));
    auto sent = server.RequestsTo("GET", USER_TAGS);
    // The first entry is the failed request and the second the retry. More may follow, because a
    // page with a single product leaves the list at its end and asks for the next.
    ASSERT_GE(sent.size(), 2u);
    // A failed page does not advance the page number; otherwise its products would be skipped.
    EXPECT_EQ(sent[1].Param("pageNumber"), "1");
}

TEST_F(ShoppingListTest, AnAnswerFromBeforeAnotherOpeningIsDropped) {
    Testing::ServerReply slow;
    slow.body = R"([{"Id": 7, "RetailerId": 1}])";
    slow.contentType = "application/json";
    // Long enough for the second opening to happen while the first answer is still on its way.
    slow.delaySeconds = 0.3;
    server.Set("GET", USER_TAGS, slow);
    auto* window = windows->GetWindow<ListPromotionsWindow>();
    window->Open(std::vector<std::string>{"Kruh"}, true);
    // The slow reply must already be serving the first request before it is replaced; otherwise
    // that request would get the empty answer and there would be no late product to drop.
    ASSERT_TRUE(driver->RunUntil([&] { return server.RequestsTo("GET", USER_TAGS).size() == 1; }));
    server.SetJson("GET", USER_TAGS, "[]");
    window->Open(std::vector<std::string>{"Ulje"}, true);
    // Waits until both requests are recorded and no work is left, so the late answer has had its
    // chance to arrive.
    driver->RunUntil([&] { return player->WorkInFlight() == 0 && server.RequestsTo("GET", USER_TAGS).size() == 2; });
    driver->RunFor(1);
    // Product 7 from the first opening would show up here if its answer were still accepted.
    EXPECT_TRUE(window->Data().empty());
    EXPECT_EQ(window->Tags(), "Ulje;");
}

// Adds two lists to the built-in one and opens the lists window through the tab's button. By date
// the order is b (2023), default (2024), c (2025), while by id it would be b, c, default, so the
// two orders cannot be confused.
class RunningListsTest : public ShoppingListTest {
protected:
    RunningListsTest() {
        auto add = [&](const std::string& id, const std::string& name, int year) {
            TagCollection list(id, name);
            list.dateTimeUTC = *Engine::DateTime::TryCreate(year, 1, 1);
            tags->runningTagCollections.insert_or_assign(id, list);
        };
        // The stamps are set before the window is opened, as its rows are ordered by them.
        tags->runningTagCollections["default"].dateTimeUTC = *Engine::DateTime::TryCreate(2024, 1, 1);
        add("b", "Vikend", 2023);
        add("c", "Roštilj", 2025);
        view->tagCollectionButton->OnClick().Invoke();
        window = windows->GetWindow<RunningListsWindow>();
        driver->Step();
    }
    std::vector<std::string> RowIds() const {
        std::vector<std::string> ids;
        // A row's string value is its list's id.
        for (auto* row : window->Rows()) ids.push_back(row->StringValue());
        return ids;
    }
    // In the same order as RowIds, so equal positions speak of the same list.
    std::vector<bool> Marks() const {
        std::vector<bool> marks;
        for (auto* row : window->Rows()) marks.push_back(row->IsOn());
        return marks;
    }
    RunningListsWindow* window = nullptr;
};

TEST_F(RunningListsTest, RowsAreOldestFirstWithTheActiveOneMarked) {
    ASSERT_TRUE(window->IsOpen());
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"b", "default", "c"}));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(window->Rows()[1]->Text(), RunningListsWindow::RowText(tags->runningTagCollections["default"], false));
    // The open window has to rewrite its rows in the new language without being opened again.
    LocalizationController::Instance->SetLocale(Locale::EN);
    EXPECT_EQ(window->Rows()[1]->Text(), RunningListsWindow::RowText(tags->runningTagCollections["default"], true));
}

TEST_F(RunningListsTest, PickingAListActivatesItAndCloses) {
    // Switching a row on is what a tap on it does. Row 2 is list c, which has no items, so the tab
    // ends up without rows.
    window->Rows()[2]->SetIsOn(true);
    EXPECT_EQ(tags->ActiveRunningTagCollectionId(), "c");
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(view->tagCollectionButton->Text(), "Roštilj");
    EXPECT_TRUE(view->Rows().empty());
}

TEST_F(RunningListsTest, TheListInUseIsNeverDeleted) {
    // Row 1 is the active default list, so the delete is refused with a message. Row 0 is b, which
    // goes without a question.
    window->Rows()[1]->deleteButton->OnClick().Invoke();
    EXPECT_TRUE(tags->runningTagCollections.contains("default"));
    EXPECT_TRUE(messages->IsOpen());
    EXPECT_EQ(messages->MessageText(), "Nije moguće obrisati trenutno odabranu kupovnu listu.");
    messages->Close(false);
    window->Rows()[0]->deleteButton->OnClick().Invoke();
    EXPECT_FALSE(tags->runningTagCollections.contains("b"));
    EXPECT_FALSE(messages->IsOpen());
    driver->Step();
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"default", "c"}));
}

TEST_F(RunningListsTest, NewAndRenamedListsThroughTheNameWindow) {
    window->newButton->OnClick().Invoke();
    auto* edit = windows->GetWindow<RunningListCreateOrEditWindow>();
    ASSERT_TRUE(edit->IsOpen());
    EXPECT_EQ(edit->Header()->TitleText(), "Nova lista");
    // A name of spaces is empty once trimmed: the window stays open with a message, and there are
    // still three lists.
    edit->nameInputField->SetText("   ");
    edit->ApplyAndClose(true);
    EXPECT_TRUE(edit->IsOpen());
    EXPECT_EQ(messages->MessageText(), "Ime nije valjano.");
    EXPECT_EQ(tags->runningTagCollections.size(), 3u);
    messages->Close(false);

    edit->nameInputField->SetText("  Tjedna  ");
    edit->ApplyAndClose(true);
    EXPECT_FALSE(edit->IsOpen());
    ASSERT_EQ(tags->runningTagCollections.size(), 4u);
    driver->Step();
    ASSERT_EQ(window->Rows().size(), 4u);
    // The new list has the newest stamp and therefore sorts last, behind c from 2025.
    std::string newId = window->Rows()[3]->StringValue();
    EXPECT_EQ(tags->runningTagCollections[newId].Name(), "Tjedna");
    // Creating a list does not switch to it.
    EXPECT_EQ(tags->ActiveRunningTagCollectionId(), "default");

    window->Rows()[0]->editButton->OnClick().Invoke();
    EXPECT_EQ(edit->Header()->TitleText(), "Uredi listu");
    EXPECT_EQ(edit->nameInputField->GetText(), "Vikend");
    // An open name window changes its title with the language too.
    LocalizationController::Instance->SetLocale(Locale::EN);
    EXPECT_EQ(edit->Header()->TitleText(), "Edit list");
    edit->nameInputField->SetText("Vikend na moru");
    edit->ApplyAndClose(true);
    driver->Step();
    EXPECT_EQ(tags->runningTagCollections["b"].Name(), "Vikend na moru");
    // The renamed list is still in row 0, so a rename does not renew the stamp; a new one would
    // have moved it to the end.
    EXPECT_EQ(window->Rows()[0]->Text(), RunningListsWindow::RowText(tags->runningTagCollections["b"], true));
}

}  // namespace
