// Shopping lists: items and lists as stored, the built-in list, the active list and the rules
// that keep the list in use from being deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/settings/SettingsFixture.hpp"
#include "modules/promotions/tags/Tag.hpp"
#include "modules/promotions/tags/TagCollection.hpp"
#include "modules/promotions/tags/TagsManager.hpp"

namespace {

using Orvalis::User::Tag;
using Orvalis::User::TagCollection;
using Orvalis::User::TagsManager;

TEST(ShoppingListItems, TextIsTrimmedAndQuantityAtLeastOne) {
    struct Case {
        const char* text;
        int quantity;
        const char* storedText;
        int storedQuantity;
        bool valid;
    };
    // Quantities of 0 and -5 are raised to 1. Validity depends on the text alone: three spaces are
    // trimmed to nothing, which makes the item invalid although its quantity of 3 is kept.
    const Case cases[] = {
        {"  Kruh ", 1, "Kruh", 1, true}, {"Mlijeko", 2, "Mlijeko", 2, true}, {"Ulje", 0, "Ulje", 1, true},
        {"Jaja", -5, "Jaja", 1, true},   {"   ", 3, "", 3, false},            {"", 1, "", 1, false},
    };
    for (const Case& c : cases) {
        Tag tag(c.text, c.quantity);
        EXPECT_EQ(tag.Text(), c.storedText) << c.text;
        EXPECT_EQ(tag.Quantity(), c.storedQuantity) << c.text;
        EXPECT_EQ(tag.IsValid(), c.valid) << c.text;
    }
    // An item made without arguments has no text and so is not valid either.
    EXPECT_FALSE(Tag().IsValid());
    Tag tag("Sir", 4);
    tag.SetQuantity(1);
    EXPECT_EQ(tag.Quantity(), 1);
    // Setting a text trims as the constructor does, tabs included.
    tag.SetText("\tSir i vrhnje  ");
    EXPECT_EQ(tag.Text(), "Sir i vrhnje");
}

TEST(ShoppingLists, NameAndStampSettersAnnounceTheChange) {
    int changes = 0;
    // The event is static and shared by all lists, so the handler hears changes to whichever list
    // makes them.
    auto connection = TagCollection::OnChanged.Subscribe([&] { ++changes; });
    TagCollection list(" id-1 ", "  Vikend  ");
    EXPECT_EQ(list.Id(), " id-1 ");  // the constructor keeps the id as given
    EXPECT_EQ(list.Name(), "Vikend");
    // Constructing a list announces nothing, even though its name is trimmed on the way in.
    EXPECT_EQ(changes, 0);
    list.SetName(" Roštilj ");
    list.SetDateTimeUTC(Engine::DateTime::UtcNow());
    EXPECT_EQ(list.Name(), "Roštilj");
    EXPECT_EQ(changes, 2);
    // Unlike the constructor, the setter trims the id.
    list.SetId(" id-1 ");
    EXPECT_EQ(list.Id(), "id-1");
    list.tags = {Tag("Kruh", 1), Tag("Mlijeko", 2)};
    EXPECT_EQ(list.GetTagTexts(), (std::vector<std::string>{"Kruh", "Mlijeko"}));
    // The handler refers to a local counter and must not outlive this test.
    TagCollection::OnChanged.Unsubscribe(connection);
}

// Tests of the manager as loaded from a settings file. A test that needs stored lists writes the
// file before Build, since that is when it is read; Manager() dereferences the instance and is
// used only after Build.
class TagsManagerTests : public SettingsTesting::SettingsFixture {
protected:
    TagsManager& Manager() { return *TagsManager::Instance; }
    // The arguments are pasted in unescaped: several lists must already be joined with commas, and
    // ids must not hold quotes.
    static std::string File(const std::string& lists, const std::string& active) {
        return "{\n\t\"runningTagCollections\" : {\"__type\" : \"x\", \"value\" : {" + lists +
               "}},\n\t\"activeRunningTagCollectionId\" : {\"__type\" : \"string\", \"value\" : \"" + active + "\"}\n}";
    }
    // The key and the inner id are the same, the name is "L " plus the id, and the list is empty.
    static std::string List(const std::string& id, const std::string& stamp) {
        return "\"" + id + "\" : {\"id\" : \"" + id + "\", \"name\" : \"L " + id + "\", \"dateTimeUTC\" : \"" + stamp +
               "\", \"tags\" : []}";
    }
};

TEST_F(TagsManagerTests, AFreshInstallHasTheBuiltInListActive) {
    Build();
    TagsManager& manager = Manager();
    ASSERT_EQ(manager.runningTagCollections.size(), 1u);
    TagCollection* active = manager.GetActiveRunningTagCollection();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->Id(), "default");
    EXPECT_EQ(active->Name(), "Kupovna lista");
    EXPECT_EQ(active->tags, (std::vector<Tag>{Tag("Kruh", 1), Tag("Mlijeko", 1), Tag("Ulje", 1)}));
    // The only list cannot go.
    EXPECT_FALSE(manager.DeleteRunningTagCollection("default"));
    EXPECT_EQ(manager.runningTagCollections.size(), 1u);
}

TEST_F(TagsManagerTests, ActivatingGoesOnlyToAnExistingOtherList) {
    WriteFile(File(List("a1", "2024-03-01T08:30:00Z") + ", " + List("B2", "2024-01-01T08:30:00Z"), "a1"));
    Build();
    TagsManager& manager = Manager();
    int changed = 0;
    manager.OnActiveRunningTagCollectionChanged.Subscribe([&] { ++changed; });
    EXPECT_EQ(manager.ActiveRunningTagCollectionId(), "a1");
    struct Case {
        const char* id;
        const char* active;
        int changes;
    };
    // The cases run in order on one manager, each starting from the state the one before left.
    // Lookup respects letter case: "b2" does not find "B2". The event is raised only for a real
    // switch, so it counts 1 at "B2", stays at 1 for "b2" and reaches 2 on the return to "a1".
    for (const Case& c : {Case{"A1", "a1", 0}, Case{"nope", "a1", 0}, Case{"b2", "a1", 0}, Case{"B2", "B2", 1},
                          Case{"b2", "B2", 1}, Case{"a1", "a1", 2}}) {
        manager.SetActiveRunningTagCollection(c.id);
        EXPECT_EQ(manager.ActiveRunningTagCollectionId(), c.active) << c.id;
        EXPECT_EQ(changed, c.changes) << c.id;
    }
}

TEST_F(TagsManagerTests, AStaleActiveIdFallsBackToTheFirstListWhichCannotBeDeleted) {
    // The stored id names no list: the earlier id stays, and readers get the first list.
    WriteFile(File(List("x1", "2024-03-01T08:30:00Z") + ", " + List("y2", "2024-01-01T08:30:00Z"), "gone"));
    Build();
    TagsManager& manager = Manager();
    EXPECT_EQ(manager.ActiveRunningTagCollectionId(), "default");
    ASSERT_TRUE(manager.GetActiveRunningTagCollection());
    // First does not mean oldest: y2 has the earlier stamp, yet x1 is returned.
    EXPECT_EQ(manager.GetActiveRunningTagCollection()->Id(), "x1");

    // The protection covers the list that readers actually get, not only the one whose id is
    // stored as active; here that id, "default", names no list at all.
    EXPECT_FALSE(manager.DeleteRunningTagCollection("x1"));
    EXPECT_TRUE(manager.runningTagCollections.contains("x1"));
    EXPECT_TRUE(manager.DeleteRunningTagCollection("y2"));
    EXPECT_FALSE(manager.DeleteRunningTagCollection("x1"));  // now the last one as well
    EXPECT_EQ(manager.runningTagCollections.size(), 1u);
}

TEST_F(TagsManagerTests, TheActiveListIsProtectedInAnyLetterCase) {
    WriteFile(File(List("abc", "2024-03-01T08:30:00Z") + ", " + List("def", "2024-01-01T08:30:00Z"), "abc"));
    Build();
    TagsManager& manager = Manager();
    // Deleting compares with the active id regardless of case, although activating needs the exact
    // id.
    for (const char* id : {"abc", "ABC", "Abc"}) EXPECT_FALSE(manager.DeleteRunningTagCollection(id)) << id;
    // An id without a list reports false and removes nothing.
    EXPECT_FALSE(manager.DeleteRunningTagCollection("unknown"));
    EXPECT_EQ(manager.runningTagCollections.size(), 2u);
    // This one may go: it is not active, and another list remains.
    EXPECT_TRUE(manager.DeleteRunningTagCollection("def"));
}

TEST_F(TagsManagerTests, SavingANameRenamesOrAddsWithoutActivating) {
    Build();
    TagsManager& manager = Manager();
    int changes = 0;
    auto connection = TagCollection::OnChanged.Subscribe([&] { ++changes; });
    // An empty id asks for a new list; the manager makes up the id and returns it, so callers need
    // the result to find the list.
    std::string id = manager.SaveRunningTagCollection("", "  Vikend ");
    EXPECT_NE(id, "");
    EXPECT_NE(id, "default");
    ASSERT_TRUE(manager.runningTagCollections.contains(id));
    EXPECT_EQ(manager.runningTagCollections[id].Name(), "Vikend");
    EXPECT_TRUE(manager.runningTagCollections[id].tags.empty());
    EXPECT_EQ(manager.ActiveRunningTagCollectionId(), "default");

    // With an existing id the same list is renamed and its id returned, so no second entry
    // appears.
    EXPECT_EQ(manager.SaveRunningTagCollection(id, "Roštilj"), id);
    EXPECT_EQ(manager.runningTagCollections[id].Name(), "Roštilj");
    // The count spans both saves: adding the list raised no change, renaming it raised one.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(manager.runningTagCollections.size(), 2u);
    TagCollection::OnChanged.Unsubscribe(connection);
}

TEST_F(TagsManagerTests, ListsSurviveASaveAndLoad) {
    Build();
    TagsManager& manager = Manager();
    std::string id = manager.SaveRunningTagCollection("", "Vikend");
    manager.runningTagCollections[id].tags = {Tag("Jaja", 2)};
    manager.SetActiveRunningTagCollection(id);
    controller->SaveSettings();
    // Memory is emptied and the active id reset, so what the checks below find can only have come
    // from the saved file.
    manager.runningTagCollections.clear();
    manager.activeRunningTagCollectionId = "default";
    controller->LoadSettings();
    EXPECT_EQ(manager.ActiveRunningTagCollectionId(), id);
    ASSERT_TRUE(manager.runningTagCollections.contains(id));
    EXPECT_EQ(manager.runningTagCollections[id].tags, std::vector<Tag>{Tag("Jaja", 2)});
    // The built-in list is saved beside the new one and comes back with it.
    EXPECT_TRUE(manager.runningTagCollections.contains("default"));
}

}  // namespace
