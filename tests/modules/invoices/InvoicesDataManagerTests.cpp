// The invoice store: refusing records without an id, the kind rule and the search of the lists,
// every ordering (with missing keys, the guarantee's end, ties and the language's collation),
// the cost calculator's settings and date range, and the settings file: defaults, values out
// of range, and a record that does not read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings/SettingsStore.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "support/FixedLocale.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Orvalis::User::InvoicesDataManager;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::Invoice;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoiceContentType;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoiceOrderingFilterState;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoiceOrderingFilterType;
using Type = InvoiceOrderingFilterType;
using State = InvoiceOrderingFilterState;

// Sets only the id and title on top of what Create gives for the kind. The id is stored as it
// comes, even when blank, so a test can build the very records the store must refuse, and a title
// of std::nullopt makes an untitled record.
Invoice Make(std::string id, std::optional<std::string> title, InvoiceContentType kind = InvoiceContentType::Invoice) {
    Invoice invoice = Invoice::Create(kind);
    invoice.Id = std::move(id);
    invoice.Title = std::move(title);
    return invoice;
}

// Keeps the order of the list, so a test can compare both membership and ordering in one step. A
// record without an id shows as "?" in the failure message instead of throwing.
std::vector<std::string> Ids(const std::vector<Invoice>& invoices) {
    std::vector<std::string> ids;
    for (const Invoice& invoice : invoices) ids.push_back(invoice.Id.value_or("?"));
    return ids;
}

class InvoicesDataManagerTests : public Testing::PlayerFixture {
protected:
    InvoicesDataManagerTests() {
        // SettingsStore::Default is shared by the whole test process, so it is invalidated before
        // the manager is initialized and again in the destructor. Otherwise one test could start
        // from the settings another had left in it.
        Engine::SettingsStore::Default().Invalidate();
        auto* settings = MakeObject("Settings");
        locale = settings->AddComponent<Testing::FixedLocale>();
        manager = settings->AddComponent<InvoicesDataManager>();
        manager->Initialize();
        // Each subscription adds one line to the same vector, so a test can check which events
        // came, how often and in what order. The lambdas capture this and rely on the fixture
        // outliving the calls.
        manager->OnInvoiceAddedOrUpdated.Subscribe([this](Invoice i) { events.push_back("stored " + i.Id.value_or("")); });
        manager->OnInvoiceRemoved.Subscribe([this](Invoice i) { events.push_back("removed " + i.Id.value_or("")); });
        manager->OnSearchFiltersApplied.Subscribe([this] { events.push_back("filters"); });
        // std::to_string writes a float with six decimals, so a limit of 250.5 is logged as "limit
        // 250.500000".
        manager->OnCurrentMonthlyLimitChanged.Subscribe([this](float v) { events.push_back("limit " + std::to_string(v)); });
        manager->OnCurrentSpendingsTimelineValueChanged.Subscribe(
            [this](int v) { events.push_back("timeline " + std::to_string(v)); });
    }
    ~InvoicesDataManagerTests() override { Engine::SettingsStore::Default().Invalidate(); }

    // Asks for every kind with an empty search, so only the ordering decides the result. The
    // filter stays set on the manager afterwards, and the next call simply replaces it.
    std::vector<std::string> Ordered(Type type, State state) {
        manager->SetCurrentOrderFilter(type, state);
        return Ids(manager->GetInvoices(std::nullopt, ""));
    }
    // Takes the members without the outer braces and replaces the whole settings text. SaveRaw
    // reports a failure through the value it returns, so an empty result means success. The
    // assertion returns only from this helper, which is why it must be void, and the calling test
    // carries on after a failure.
    void WriteFile(const std::string& members) {
        ASSERT_FALSE(Engine::SettingsStore::Default().SaveRaw("{" + members + "}").has_value());
    }

    Testing::FixedLocale* locale = nullptr;
    InvoicesDataManager* manager = nullptr;
    std::vector<std::string> events;
};

TEST_F(InvoicesDataManagerTests, ARecordWithoutAnIdIsRefusedAndNeverListed) {
    for (const char* id : {"", "   ", "\t"}) {
        manager->AddOrUpdateInvoice(Make(id, "Perilica"));
    }
    manager->AddOrUpdateInvoice(Invoice::Create());
    // Three blank ids from the loop and one record that was never given an id make the four
    // errors: a tab or a run of spaces counts as no id, just like the empty string.
    EXPECT_EQ(log.Count("AddOrUpdateInvoice: Invoice not valid", Engine::LogLevel::Error), 4);
    EXPECT_TRUE(manager->Invoices.empty());
    EXPECT_TRUE(events.empty());

    // One that reached the map some other way (an old file) is still never listed.
    manager->Invoices.insert_or_assign(" ", Make(" ", "Perilica"));
    EXPECT_TRUE(manager->GetInvoices(std::nullopt, "").empty());
    EXPECT_TRUE(manager->GetInvoicesInDateTimeRange(Engine::DateTime::MinValue(), Engine::DateTime::MaxValue()).empty());
}

TEST_F(InvoicesDataManagerTests, StoringReplacingAndRemoving) {
    Invoice first = Make("a", "Perilica");
    first.ImageIds = {"p1"};
    manager->AddOrUpdateInvoice(first);
    // Changes only the local record after it was stored. The stored one must still have one image,
    // and the second one appears there only when the record is added again.
    first.ImageIds.push_back("p2");
    EXPECT_EQ(manager->Invoices.find("a")->second.ImageIds.size(), 1u) << "the store keeps its own copy";
    // Adding under an id already in the map replaces the record, so the size stays 1, but it still
    // raises the same event as a first add.
    manager->AddOrUpdateInvoice(first);
    EXPECT_EQ(manager->Invoices.size(), 1u);
    EXPECT_EQ(manager->Invoices.find("a")->second.ImageIds.size(), 2u);
    EXPECT_FALSE(manager->RemoveInvoice("b"));
    EXPECT_TRUE(manager->RemoveInvoice("a"));
    EXPECT_FALSE(manager->RemoveInvoice("a"));
    // Of the three removals only the one that found a record raises an event; the unknown id "b"
    // and the second try on "a" return false and leave no line here.
    EXPECT_EQ(events, (std::vector<std::string>{"stored a", "stored a", "removed a"}));
}

// A record of both kinds answers to either kind, so asking for Invoice gives "i" and "b". Asking
// for both kinds is narrower, not wider: it gives "b" alone, and leaving the kind out gives
// everything. The titles A, B and C fix the order of the results.
TEST_F(InvoicesDataManagerTests, TheKindRule) {
    manager->AddOrUpdateInvoice(Make("i", "A", InvoiceContentType::Invoice));
    manager->AddOrUpdateInvoice(Make("g", "B", InvoiceContentType::Guarantee));
    manager->AddOrUpdateInvoice(Make("b", "C", InvoiceContentType::InvoiceAndGuarantee));
    struct Case {
        std::optional<InvoiceContentType> asked;
        std::vector<std::string> ids;
    } cases[] = {{std::nullopt, {"i", "g", "b"}},
                 {InvoiceContentType::Invoice, {"i", "b"}},
                 {InvoiceContentType::Guarantee, {"g", "b"}},
                 {InvoiceContentType::InvoiceAndGuarantee, {"b"}}};
    for (const Case& c : cases)
        EXPECT_EQ(Ids(manager->GetInvoices(c.asked, "")), c.ids) << (c.asked ? static_cast<int>(*c.asked) : -1);
}

// Shows how loosely the text is matched: case and accents are ignored in both the search and the
// record, and a hyphen matches the space in "Elektro Centar". A search of nothing but spaces and
// punctuation counts as empty and lists every record.
TEST_F(InvoicesDataManagerTests, TheSearchLooksAtTitleStoreAndBrand) {
    Invoice cevapi = Make("1", "Cevapi");
    Invoice washer = Make("2", "Perilica");
    washer.Store = "Elektro Centar";
    washer.Brand = "Bošch";
    Invoice bare = Make("3", "Hladnjak");
    manager->AddOrUpdateInvoice(cevapi);
    manager->AddOrUpdateInvoice(washer);
    manager->AddOrUpdateInvoice(bare);
    struct Case {
        const char* search;
        // Where all three are listed the order is 1, 3, 2, because the default ordering is by
        // title: Cevapi, Hladnjak, Perilica.
        std::vector<std::string> ids;
    } cases[] = {{"", {"1", "3", "2"}},       {" .,!? ", {"1", "3", "2"}}, {"čevapi", {"1"}},
                 {"CEVA", {"1"}},             {"centar", {"2"}},           {"bosch", {"2"}},
                 {"elektro-centar", {"2"}},   {"frizider", {}}};
    for (const Case& c : cases) EXPECT_EQ(Ids(manager->GetInvoices(std::nullopt, c.search)), c.ids) << c.search;
}

TEST_F(InvoicesDataManagerTests, EveryOrderingWithMissingKeysAndTies) {
    // A null argument stands for a missing key. The guarantee length is written in either case, so
    // a null clears whatever Create put there, while a null date or price leaves the field as
    // Create made it.
    auto add = [&](const char* id, const char* title, const char* bought, const char* months, const char* price) {
        Invoice invoice = Make(id, title);
        if (bought) invoice.PurchaseDateAndTimeFormat = bought;
        invoice.GuaranteeLengthFormat = months ? std::optional<std::string>(months) : std::nullopt;
        if (price) invoice.PriceFormat = price;
        manager->AddOrUpdateInvoice(invoice);
    };
    // Guarantee ends: a 2024-03 + 24 = 2026-03, b 2023-01 + 12 = 2024-01, c 2025-06 + 6 = 2025-12;
    // d has no date, e no guarantee length.
    add("e", "Ekran", "2022-05-01T10:00:00", nullptr, "5.00");
    // The records go in as e, c, a, d, b, which matches none of the expected lists, so no case can
    // pass merely by keeping the order of insertion.
    add("c", "Cvijeće", "2025-06-01T10:00:00", "6", "19.99");
    add("a", "Auto", "2024-03-01T10:00:00", "24", "199.5");
    add("d", "Daska", nullptr, "36", nullptr);
    add("b", "Bicikl", "2023-01-01T10:00:00", "12", "199.50");
    // Descending puts the smallest key first and Ascending the largest, so Name with Descending
    // reads A to Z. Records without a purchase date or a guarantee end stay last in both
    // directions, while a missing price takes part as 0 and so moves from first to last. A null
    // type, a null state or an unknown type such as 9 falls back to the titles from A to Z.
    struct Case {
        Type type;
        State state;
        std::vector<std::string> ids;
    } cases[] = {
        {Type::Null, State::Ascending, {"a", "b", "c", "d", "e"}},
        {Type::Cost, State::Null, {"a", "b", "c", "d", "e"}},
        {Type::Name, State::Descending, {"a", "b", "c", "d", "e"}},
        {Type::Name, State::Ascending, {"e", "d", "c", "b", "a"}},
        {Type::PurchaseDate, State::Descending, {"e", "b", "a", "c", "d"}},
        {Type::PurchaseDate, State::Ascending, {"c", "a", "b", "e", "d"}},
        {Type::GuaranteeExpirationDate, State::Descending, {"b", "c", "a", "d", "e"}},
        {Type::GuaranteeExpirationDate, State::Ascending, {"a", "c", "b", "d", "e"}},
        // No price counts as 0; 199.5 and 199.50 tie and keep the order of their ids.
        {Type::Cost, State::Descending, {"d", "e", "c", "a", "b"}},
        {Type::Cost, State::Ascending, {"a", "b", "c", "e", "d"}},
        {static_cast<Type>(9), State::Ascending, {"a", "b", "c", "d", "e"}},
    };
    // All cases run on the same manager and records, each setting its own ordering first. The
    // message gives type and state as numbers, since the value 9 has no name.
    for (const Case& c : cases)
        EXPECT_EQ(Ordered(c.type, c.state), c.ids) << static_cast<int>(c.type) << "/" << static_cast<int>(c.state);
}

TEST_F(InvoicesDataManagerTests, TitlesSortAsTheAppsLanguageDoes) {
    manager->AddOrUpdateInvoice(Make("1", "čokolada"));
    manager->AddOrUpdateInvoice(Make("2", "Cvijeće"));
    manager->AddOrUpdateInvoice(Make("3", "Dinja"));
    manager->AddOrUpdateInvoice(Make("4", "ćevap"));
    manager->AddOrUpdateInvoice(Make("5", std::nullopt));
    // The language is switched after the records were stored, and they are not stored again, so
    // the collation has to be chosen no earlier than when the list is ordered.
    locale->english = false;
    EXPECT_EQ(Ordered(Type::Null, State::Null), (std::vector<std::string>{"2", "1", "4", "3", "5"}))
        << "Croatian: c, č, ć, d; no title last";
    // Reversing the names turns round only the records that have one: Dinja, ćevap, čokolada,
    // Cvijeće. The untitled record 5 stays at the end instead of moving to the front.
    EXPECT_EQ(Ordered(Type::Name, State::Ascending), (std::vector<std::string>{"3", "4", "1", "2", "5"}));
    locale->english = true;
    // With c, č and ć alike, the second letter decides: ćevap, čokolada, Cvijeće by e, o, v, and
    // then Dinja.
    EXPECT_EQ(Ordered(Type::Null, State::Null), (std::vector<std::string>{"4", "1", "2", "3", "5"}))
        << "English: the accents only break ties";
}

TEST_F(InvoicesDataManagerTests, CostCalculatorSettingsAndDateRange) {
    // A negative limit, NaN and infinity are refused without an event. Zero is a valid limit but
    // raises none either, because nothing changes.
    manager->SetCurrentMonthlyLimit(-1);
    manager->SetCurrentMonthlyLimit(std::nanf(""));
    manager->SetCurrentMonthlyLimit(std::numeric_limits<float>::infinity());
    manager->SetCurrentMonthlyLimit(0);
    EXPECT_TRUE(events.empty());
    manager->SetCurrentMonthlyLimit(250.5f);
    manager->SetCurrentMonthlyLimit(250.5f);
    // The timeline refuses -1, and 1 is the value it already has, so of these three calls only the
    // last one is heard.
    manager->SetCurrentSpendingsTimelineValue(-1);
    manager->SetCurrentSpendingsTimelineValue(1);
    manager->SetCurrentSpendingsTimelineValue(2);
    manager->SetCurrentOrderFilter(Type::Cost, State::Ascending);
    manager->SetCurrentOrderFilter(Type::Cost, State::Ascending);
    manager->ApplySearchFilters();
    manager->ClearAndApplySearchFilters();
    // Setting the same limit twice gives one event, but the ordering does not work that way: both
    // identical SetCurrentOrderFilter calls announce the filters. With ApplySearchFilters and
    // ClearAndApplySearchFilters that makes four.
    EXPECT_EQ(events, (std::vector<std::string>{"limit 250.500000", "timeline 2", "filters", "filters", "filters", "filters"}));
    // The ordering is exposed as plain numbers: 4 is Type::Cost and 2 is State::Ascending, as set
    // above.
    EXPECT_EQ(manager->CurrentOrderingFilterType(), 4) << "clearing the filters keeps the ordering";
    EXPECT_EQ(manager->CurrentOrderingFilterState(), 2);

    // Two records sit exactly on the ends of the range and the third one second past it, so an
    // exclusive comparison at either end would fail. The undated record must be left out as well.
    Invoice early = Make("early", "A");
    early.SetPurchaseDateAndTime(Engine::DateTime(2024, 3, 1));
    Invoice late = Make("late", "B");
    late.SetPurchaseDateAndTime(Engine::DateTime(2024, 3, 31, 23, 59, 59));
    Invoice outside = Make("outside", "C");
    outside.SetPurchaseDateAndTime(Engine::DateTime(2024, 4, 1));
    manager->AddOrUpdateInvoice(early);
    manager->AddOrUpdateInvoice(late);
    manager->AddOrUpdateInvoice(outside);
    manager->AddOrUpdateInvoice(Make("undated", "D"));
    auto inMarch = Ids(manager->GetInvoicesInDateTimeRange(Engine::DateTime(2024, 3, 1), Engine::DateTime(2024, 3, 31, 23, 59, 59)));
    // Sorted here because this test checks only which records fall in the range, not the order in
    // which they are returned.
    std::sort(inMarch.begin(), inMarch.end());
    EXPECT_EQ(inMarch, (std::vector<std::string>{"early", "late"})) << "both ends included";
}

TEST_F(InvoicesDataManagerTests, AFreshInstallAndSettingsOutOfRange) {
    // Nothing has been written yet, and loading still succeeds. The timeline then starts at 1,
    // while the limit and both parts of the ordering start at 0.
    ASSERT_TRUE(manager->OnLoadUserSettings());
    EXPECT_EQ(manager->CurrentSpendingsTimelineValue(), 1);
    EXPECT_EQ(manager->CurrentMonthlyLimit(), 0);
    EXPECT_EQ(manager->CurrentOrderingFilterType(), 0);
    EXPECT_EQ(manager->CurrentOrderingFilterState(), 0);
    EXPECT_TRUE(manager->Invoices.empty());

    // Builds one entry of the settings text, so key K with type int and value 2 becomes
    // "K":{"__type":"int","value":2}. The value goes in unquoted, and a caller that wants a JSON
    // string must bring its own quotes, as the "nan" case does.
    auto member = [](const char* key, const char* type, const std::string& value) {
        return std::string("\"") + key + "\":{\"__type\":\"" + type + "\",\"value\":" + value + "}";
    };
    // The first four fields are written to the file and the last four are what must be read back.
    // A value out of range falls back to its default by itself: timeline 3 or -1 becomes 1, type 5
    // or -1 becomes 0, state 3 or -1 becomes 0. In the last row only the infinite limit is
    // replaced, and 1, 2, 1 are kept.
    struct Case {
        const char* limit;
        int timeline, type, state;
        float limitRead;
        int timelineRead, typeRead, stateRead;
    } cases[] = {
        {"120.5", 0, 4, 2, 120.5f, 0, 4, 2},  {"120.5", 2, 1, 1, 120.5f, 2, 1, 1},
        {"-3", 3, 5, 3, 0, 1, 0, 0},          {"\"nan\"", -1, -1, -1, 0, 1, 0, 0},
        {"\"inf\"", 1, 2, 1, 0, 1, 2, 1},
    };
    // The manager is reused, so each load must also overwrite what the case before it left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        WriteFile(member("ES3KEY_MONTHLY_LIMIT", "float", c.limit) + "," +
                  member("ES3KEY_SPENDING_TIMELINE_VALUE", "int", std::to_string(c.timeline)) + "," +
                  member("ES3KEY_ORDER_FILTER_TYPE", "int", std::to_string(c.type)) + "," +
                  member("ES3KEY_ORDER_FILTER_STATE", "int", std::to_string(c.state)));
        ASSERT_TRUE(manager->OnLoadUserSettings());
        EXPECT_EQ(manager->CurrentMonthlyLimit(), c.limitRead);
        EXPECT_EQ(manager->CurrentSpendingsTimelineValue(), c.timelineRead);
        EXPECT_EQ(manager->CurrentOrderingFilterType(), c.typeRead);
        EXPECT_EQ(manager->CurrentOrderingFilterState(), c.stateRead);
    }
}

TEST_F(InvoicesDataManagerTests, ARecordThatDoesNotReadIsLeftOutButKeptInTheFile) {
    const std::string type = "System.Collections.Generic.Dictionary`2[[System.String, mscorlib],"
                             "[_Orvalis.UI.Views.InvoicesAndGuaranteesModule.Invoice, Orvalis]],mscorlib";
    // The record "bad" has a number where its list of image ids belongs, and it stands between two
    // good ones with another key after the dictionary. That shows that reading resumes both inside
    // the dictionary and behind it.
    WriteFile("\"Invoices\":{\"__type\":\"" + type +
              "\",\"value\":{"
              "\"good1\":{\"Id\":\"good1\",\"ImageIds\":[\"p\"],\"Title\":\"Perilica\",\"PriceFormat\":\"10.50\",\"ContentType\":1},"
              "\"bad\":{\"Id\":\"bad\",\"ImageIds\":7,\"Title\":\"Broken\"},"
              "\"good2\":{\"Id\":\"good2\",\"Title\":\"Hladnjak\"}}},"
              "\"ES3KEY_MONTHLY_LIMIT\":{\"__type\":\"float\",\"value\":300}");
    ASSERT_TRUE(manager->OnLoadUserSettings());
    // Ordered by title, Hladnjak before Perilica, not by their place in the file.
    EXPECT_EQ(Ids(manager->GetInvoices(std::nullopt, "")), (std::vector<std::string>{"good2", "good1"}));
    // The price keeps its trailing zero, so the text "10.50" does not come back as 10.5.
    EXPECT_EQ(manager->Invoices.find("good1")->second.Price()->ToString(), "10.50");
    EXPECT_EQ(manager->CurrentMonthlyLimit(), 300) << "the keys after it load";
    EXPECT_EQ(log.Count("\"bad\" cannot be read", Engine::LogLevel::Error), 1);

    // An add, a changed limit and a removal before saving make sure the unread record survives a
    // real rewrite of the dictionary, not just an untouched copy of the old text.
    Invoice added = Make("new", "Novi");
    manager->AddOrUpdateInvoice(added);
    manager->SetCurrentMonthlyLimit(400);
    manager->RemoveInvoice("good2");
    ASSERT_TRUE(manager->OnSaveUserSettings());

    // Makes the store read the text again, so the checks below look at what was saved and not at
    // what it still held from before.
    Engine::SettingsStore::Default().Invalidate();
    auto text = Engine::SettingsStore::Default().LoadRawString();
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("\"Broken\""), std::string::npos) << "the unread record is written back";
    EXPECT_NE(text->find(type), std::string::npos) << "named as the invoice dictionary";
    ASSERT_TRUE(manager->OnLoadUserSettings());
    EXPECT_EQ(Ids(manager->GetInvoices(std::nullopt, "")), (std::vector<std::string>{"new", "good1"}));
    EXPECT_EQ(manager->CurrentMonthlyLimit(), 400) << "the keys after it are saved";
    // The log is not cleared between the two loads, so the count is one error from each.
    EXPECT_EQ(log.Count("\"bad\" cannot be read", Engine::LogLevel::Error), 2) << "and it is still left out";
}

}  // namespace
