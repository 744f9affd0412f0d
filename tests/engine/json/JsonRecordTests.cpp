/*
 * Checks the conversion between JSON text and plain structs in both directions. The structs in
 * Shop list their members in a static JsonFields tuple pairing a JSON name with a member pointer,
 * and that tuple serves both the matching of names on reading and the order of members on writing.
 * Decode returns a result holding either the record or an error text, so the tests look at success
 * before they use the value. Reading starts from a record with its defaults in place, which is why
 * many cases give a single member of Store and leave the rest out.
 */
#include <gtest/gtest.h>

#include <list>
#include <map>

#include "engine/json/JsonRecord.hpp"

using namespace Engine;

namespace Shop {

// The numbers are spelled out because they are what gets written: a Chain store is encoded as
// "Kind":0, even though names are accepted on reading.
enum class StoreKind { Chain = 0, Mall = 1, Bakery = 2 };
// The unnamed parameter serves just to pick the overload for this enum. The function has to stay
// in the enum's namespace, since it is declared after the JSON header and a template there can
// find it only through argument-dependent lookup.
constexpr auto JsonEnumNames(StoreKind) {
    return std::array{EnumName{StoreKind::Chain, "Chain"}, EnumName{StoreKind::Mall, "Mall"},
                      EnumName{StoreKind::Bakery, "Bakery"}};
}
// An enum without names: numbers only.
enum class Size { Small, Medium, Large };

// Offers its own field list so that a derived record can join it to its own.
struct Base {
    int Id = 0;
    static constexpr auto JsonFields() { return std::tuple{Field("Id", &Base::Id)}; }
};

// Kept free of constructors so that the tests can write Tag{"old", 1} or {"Kruh", 1} as
// aggregates.
struct Tag {
    std::string Name;
    int Quantity = 1;  // a constructor default that absent members must keep
    static constexpr auto JsonFields() {
        return std::tuple{Field("Name", &Tag::Name), Field("Quantity", &Tag::Quantity)};
    }
};

// The defaults differ from zero and empty where it matters, so a test can tell a member that kept
// its default from one that was reset. The order of the field list is the order the encoding test
// expects.
struct Store : Base {
    std::string Name = "unnamed";
    int Count = 7;
    // Starts with a value, which separates an absent member (stays 9) from an explicit null
    // (becomes empty).
    std::optional<int> ClientId = 9;
    std::optional<std::string> LogoPath;
    StoreKind Kind = StoreKind::Chain;
    Size SizeClass = Size::Medium;
    Decimal Price;
    std::optional<DateTime> Opened;
    Guid Handle;
    // The 3 differs from Tag's own default of 1, which shows whether this object was filled in
    // place or built anew.
    Tag Main{"main", 3};
    std::vector<Tag> Tags;
    std::map<int, Tag> TagsById;
    std::map<std::string, std::list<int>> Groups;
    float Ratio = 0;
    bool Enabled = false;
    static constexpr auto JsonFields() {
        // The base's fields come first, so Id leads the encoded text.
        return std::tuple_cat(Base::JsonFields(),
                              std::tuple{Field("Name", &Store::Name), Field("Count", &Store::Count),
                                         Field("ClientId", &Store::ClientId), Field("LogoPath", &Store::LogoPath),
                                         Field("Kind", &Store::Kind), Field("SizeClass", &Store::SizeClass),
                                         Field("Price", &Store::Price), Field("Opened", &Store::Opened),
                                         Field("Handle", &Store::Handle), Field("Main", &Store::Main),
                                         Field("Tags", &Store::Tags), Field("TagsById", &Store::TagsById),
                                         Field("Groups", &Store::Groups), Field("Ratio", &Store::Ratio),
                                         Field("Enabled", &Store::Enabled)});
    }
};

// Two members whose names differ only in case.
struct CaseTwins {
    std::string name;
    std::string Name;
    static constexpr auto JsonFields() { return std::tuple{Field("name", &CaseTwins::name), Field("Name", &CaseTwins::Name)}; }
};

// Derived members first, then the base's, as the analytics records are written.
struct Info {
    std::optional<std::string> Value;
    std::optional<int> Count;
    static constexpr auto JsonFields() { return std::tuple{Field("Value", &Info::Value), Field("Count", &Info::Count)}; }
};
struct Event {
    std::string HardwId;
    // Null until a test assigns it; a null pointer is written as null or left out, just like an
    // empty optional.
    std::shared_ptr<Info> Detail;
    static constexpr auto JsonFields() {
        return std::tuple{Field("HardwId", &Event::HardwId), Field("Detail", &Event::Detail)};
    }
};
struct EventWithDevice : Event {
    std::optional<int> ScreenWidth;
    static constexpr auto JsonFields() {
        return std::tuple_cat(std::tuple{Field("ScreenWidth", &EventWithDevice::ScreenWidth)}, Event::JsonFields());
    }
};

}  // namespace Shop

using Shop::Store;

// "id" and "NAME" reach Id and Name despite their case, and the unknown object is skipped together
// with its nested content. Count, ClientId and Main do not occur in the text, so they keep 7, 9
// and {"main", 3}.
TEST(JsonRecordDecode, MatchesNamesIgnoringCaseSkipsUnknownAndKeepsDefaults) {
    auto r = JsonRecord::Decode<Store>(R"({"id": 5, "NAME": "Konzum", "unknownMember": {"deep": [1, 2]}, "extra": null})");
    ASSERT_TRUE(r) << r.Error();
    EXPECT_EQ(r->Id, 5);
    EXPECT_EQ(r->Name, "Konzum");
    EXPECT_EQ(r->Count, 7);
    EXPECT_EQ(r->ClientId, 9);
    EXPECT_FALSE(r->LogoPath.has_value());
    EXPECT_EQ(r->Main.Name, "main");
    EXPECT_EQ(r->Main.Quantity, 3);
}

TEST(JsonRecordDecode, ExactNameWinsOverCaseInsensitiveMatch) {
    // Both orders are tried, so that neither "first wins" nor "last wins" could pass for the rule
    // that the exact name wins.
    for (const char* text : {R"({"NAME": "loose", "Name": "exact"})", R"({"Name": "exact", "NAME": "loose"})"}) {
        auto r = JsonRecord::Decode<Store>(text);
        ASSERT_TRUE(r) << r.Error();
        EXPECT_EQ(r->Name, "exact") << text;
    }
    auto twins = JsonRecord::Decode<Shop::CaseTwins>(R"({"name": "lower", "Name": "upper"})");
    ASSERT_TRUE(twins);
    EXPECT_EQ(twins->name, "lower");
    EXPECT_EQ(twins->Name, "upper");
    // No member is called "NAME" exactly, so the loose match applies to both twins and each
    // receives the value.
    auto one = JsonRecord::Decode<Shop::CaseTwins>(R"({"NAME": "both"})");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->name, "both");
    EXPECT_EQ(one->Name, "both");
}

// Main already exists, so the text overwrites its Name and leaves Quantity at 3. List elements are
// created fresh, so the first tag gets Tag's default of 1.
TEST(JsonRecordDecode, NestedRecordIsFilledInPlaceAndListsReplaced) {
    auto r = JsonRecord::Decode<Store>(
        R"({"Main": {"Name": "x"}, "Tags": [{"Name": "Kruh"}, {"Name": "Mlijeko", "Quantity": 2}],
            "TagsById": {"4": {"Name": "Ulje"}}, "Groups": {"a": [1, 2], "b": []}})");
    ASSERT_TRUE(r) << r.Error();
    EXPECT_EQ(r->Main.Name, "x");
    EXPECT_EQ(r->Main.Quantity, 3);
    ASSERT_EQ(r->Tags.size(), 2u);
    EXPECT_EQ(r->Tags[0].Quantity, 1);
    EXPECT_EQ(r->Tags[1].Quantity, 2);
    // Checked before indexing, because operator[] would insert a missing key and hide the failure.
    // The JSON key "4" has been turned into the integer 4.
    ASSERT_EQ(r->TagsById.count(4), 1u);
    EXPECT_EQ(r->TagsById[4].Name, "Ulje");
    EXPECT_EQ(r->Groups["a"], (std::list<int>{1, 2}));
    EXPECT_TRUE(r->Groups["b"].empty());

    // DecodeInto works on a record that already holds data: the old tag must be gone, not joined
    // by the new one.
    Store target;
    target.Tags = {Shop::Tag{"old", 1}};
    ASSERT_TRUE(JsonRecord::DecodeInto(R"({"Tags": [{"Name": "new"}]})", target));
    ASSERT_EQ(target.Tags.size(), 1u);
    EXPECT_EQ(target.Tags[0].Name, "new");
}

// A number is taken as it is, even 42, which has no enumerator. Text may be a name in any case or
// a number in quotes, while an unknown name, a fraction and null are refused.
TEST(JsonRecordDecode, EnumsByNumberOrName) {
    struct Case {
        const char* json;
        bool ok;
        Shop::StoreKind kind;
    } cases[] = {
        {R"({"Kind": 1})", true, Shop::StoreKind::Mall},
        {R"({"Kind": "Bakery"})", true, Shop::StoreKind::Bakery},
        {R"({"Kind": "mall"})", true, Shop::StoreKind::Mall},
        {R"({"Kind": "2"})", true, Shop::StoreKind::Bakery},
        {R"({"Kind": 42})", true, static_cast<Shop::StoreKind>(42)},
        {R"({"Kind": "Pharmacy"})", false, {}},
        {R"({"Kind": 1.5})", false, {}},
        {R"({"Kind": null})", false, {}},
    };
    for (const auto& c : cases) {
        auto r = JsonRecord::Decode<Store>(c.json);
        EXPECT_EQ(r.HasValue(), c.ok) << c.json << " " << r.Error();
        if (r && c.ok) {
            EXPECT_EQ(r->Kind, c.kind) << c.json;
        }
        if (!c.ok) {
            // The error has to name the member, not just say that something failed.
            EXPECT_NE(r.Error().find("Kind"), std::string::npos) << r.Error();
        }
    }
    // Size has no JsonEnumNames overload, so there is nothing to look "Large" up in.
    auto unnamed = JsonRecord::Decode<Store>(R"({"SizeClass": "Large"})");
    EXPECT_FALSE(unnamed) << "an enum without names reads numbers only";
    auto numbered = JsonRecord::Decode<Store>(R"({"SizeClass": 2})");
    ASSERT_TRUE(numbered);
    EXPECT_EQ(numbered->SizeClass, Shop::Size::Large);
}

TEST(JsonRecordDecode, DatesAreIso8601) {
    auto plain = JsonRecord::Decode<Store>(R"({"Opened": "2024-03-01T08:30:15"})");
    ASSERT_TRUE(plain) << plain.Error();
    ASSERT_TRUE(plain->Opened);
    EXPECT_EQ(*plain->Opened, DateTime(2024, 3, 1, 8, 30, 15));
    EXPECT_EQ(plain->Opened->Kind(), DateTimeKind::Unspecified);

    auto utc = JsonRecord::Decode<Store>(R"({"Opened": "2024-03-01T08:30:15.1234567Z"})");
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->Opened->Kind(), DateTimeKind::Utc);
    // A tick is 100 nanoseconds, so the seven fraction digits .1234567 are exactly 1234567 ticks.
    EXPECT_EQ(utc->Opened->Ticks() - DateTime(2024, 3, 1, 8, 30, 15).Ticks(), 1234567);

    auto offset = JsonRecord::Decode<Store>(R"({"Opened": "2024-03-01T08:30:00+02:00"})");
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->Opened->Kind(), DateTimeKind::Local);
    // 08:30 at two hours ahead of UTC is 06:30 UTC. Comparing in UTC keeps the test independent of
    // the time zone of the machine it runs on.
    EXPECT_EQ(offset->Opened->ToUniversalTime(), DateTime(2024, 3, 1, 6, 30, 0));

    auto none = JsonRecord::Decode<Store>(R"({"Opened": null})");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->Opened);

    // February 30 does not exist, the second is no date, and the third is a number where text is
    // required.
    for (const char* bad : {R"({"Opened": "2024-02-30T00:00:00"})", R"({"Opened": "yesterday"})", R"({"Opened": 20240301})"})
        EXPECT_FALSE(JsonRecord::Decode<Store>(bad)) << bad;
}

// Going through a double would lose the trailing zero of 7.53450 and the later digits of the
// 29-digit value, so the number has to be read from its characters. A price in quotes is accepted
// as well.
TEST(JsonRecordDecode, DecimalsKeepTheDigitsSent) {
    struct Case {
        const char* json;
        const char* text;
    } cases[] = {
        {R"({"Price": 0.1})", "0.1"},
        {R"({"Price": 7.53450})", "7.53450"},
        {R"({"Price": 12345678901234567890.123456789})", "12345678901234567890.123456789"},
        {R"({"Price": -0.30})", "-0.30"},
        {R"({"Price": 1e-3})", "0.001"},
        {R"({"Price": 25})", "25"},
        {R"({"Price": "19.99"})", "19.99"},
    };
    for (const auto& c : cases) {
        auto r = JsonRecord::Decode<Store>(c.json);
        ASSERT_TRUE(r) << c.json << " " << r.Error();
        EXPECT_EQ(r->Price.ToString(), c.text) << c.json;
    }
    auto tenth = JsonRecord::Decode<Store>(R"({"Price": 0.1})");
    // The same sum in doubles would not compare equal to 0.3.
    EXPECT_EQ(tenth->Price + *Decimal::Parse("0.2"), *Decimal::Parse("0.3"));
}

// Null empties an optional, so the default 9 is gone, and turns a plain string into empty text
// instead of leaving "unnamed". A plain int refuses null, as the scalar table shows.
TEST(JsonRecordDecode, NullableNumbersAndNullTexts) {
    auto nulls = JsonRecord::Decode<Store>(R"({"ClientId": null, "LogoPath": null, "Name": null})");
    ASSERT_TRUE(nulls) << nulls.Error();
    EXPECT_FALSE(nulls->ClientId);
    EXPECT_FALSE(nulls->LogoPath);
    EXPECT_EQ(nulls->Name, "");
    auto values = JsonRecord::Decode<Store>(R"({"ClientId": 3, "LogoPath": "/a.png"})");
    ASSERT_TRUE(values);
    EXPECT_EQ(values->ClientId, 3);
    EXPECT_EQ(values->LogoPath, "/a.png");
}

// Uppercase digits are read, but the text is written back in lowercase. A shortened text and a
// bare number are refused.
TEST(JsonRecordDecode, GuidsAreTheir36CharacterText) {
    auto r = JsonRecord::Decode<Store>(R"({"Handle": "3F2504E0-4F89-11D3-9A0C-0305E82C3301"})");
    ASSERT_TRUE(r) << r.Error();
    EXPECT_EQ(r->Handle.ToString(), "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    EXPECT_FALSE(JsonRecord::Decode<Store>(R"({"Handle": "3f2504e0-4f89-11d3-9a0c"})"));
    EXPECT_FALSE(JsonRecord::Decode<Store>(R"({"Handle": 12})"));
}

// A conversion passes when nothing is lost: 12.0 is a whole number and fits an int, 12.5 does not,
// and 3000000000 exceeds the int limit of 2147483647. A list accepts null but not an object, and
// the key "x" cannot become the int key of TagsById.
TEST(JsonRecordDecode, ScalarConversions) {
    struct Case {
        const char* json;
        bool ok;
    } cases[] = {
        {R"({"Count": "12"})", true},         {R"({"Count": 12.0})", true},       {R"({"Count": 12.5})", false},
        {R"({"Count": 3000000000})", false},  {R"({"Count": true})", false},      {R"({"Count": null})", false},
        {R"({"Enabled": "True"})", true},     {R"({"Enabled": 1})", true},        {R"({"Enabled": "yes"})", false},
        {R"({"Ratio": 0.25})", true},         {R"({"Ratio": "0.25"})", true},     {R"({"Ratio": [1]})", false},
        {R"({"Name": 12.50})", true},         {R"({"Name": {}})", false},         {R"({"Tags": null})", true},
        {R"({"Tags": {}})", false},           {R"({"TagsById": {"x": {}}})", false},
    };
    for (const auto& c : cases) {
        auto r = JsonRecord::Decode<Store>(c.json);
        EXPECT_EQ(r.HasValue(), c.ok) << c.json << " -> " << r.Error();
    }
    auto text = JsonRecord::Decode<Store>(R"({"Name": 12.50, "Count": "12", "Ratio": 0.1})");
    // The number arrives in a text member with the digits as sent, so the trailing zero stays.
    EXPECT_EQ(text->Name, "12.50");
    EXPECT_EQ(text->Count, 12);
    EXPECT_EQ(text->Ratio, 0.1f);
}

// Broken syntax is reported with one common phrase, which sets it apart from well-formed JSON of
// the wrong type. Text after a complete value and a comma before the closing brace count as broken
// too.
TEST(JsonRecordDecode, MalformedInputIsAnErrorNotACrash) {
    for (const char* bad : {"", "   ", "{", "[1, 2", R"({"Id": })", "nul", R"({"Id": 1} trailing)", "{'Id': 1}",
                            R"({"Id": 1,})", "\xff\xfe", R"({"Name": "unterminated)"}) {
        auto r = JsonRecord::Decode<Store>(bad);
        EXPECT_FALSE(r) << bad;
        EXPECT_NE(r.Error().find("malformed JSON"), std::string::npos) << r.Error();
    }
    // Ten thousand open brackets must end in an ordinary error and not exhaust the stack.
    std::string deep(10000, '[');
    EXPECT_FALSE(JsonRecord::Decode<std::vector<int>>(deep));
}

TEST(JsonRecordDecode, ErrorNamesWhereTheBadValueIs) {
    // The outer list's second store is [1], its second tag is Tags[1], and "many" is no number for
    // Quantity, which gives the path [1].Tags[1].Quantity.
    auto r = JsonRecord::Decode<std::vector<Store>>(R"([{"Id": 1}, {"Tags": [{"Name": "a"}, {"Quantity": "many"}]}])");
    ASSERT_FALSE(r);
    EXPECT_NE(r.Error().find("[1].Tags[1].Quantity"), std::string::npos) << r.Error();
    // This is valid JSON but an array, so the complaint concerns the type of the whole value.
    auto top = JsonRecord::Decode<Store>("[1]");
    ASSERT_FALSE(top);
    EXPECT_NE(top.Error().find("expected an object"), std::string::npos) << top.Error();
}

TEST(JsonRecordDecode, TopLevelListsAndDictionaries) {
    auto list = JsonRecord::Decode<std::list<Store>>(R"([{"Id": 1}, {"id": 2}])");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->back().Id, 2);
    auto map = JsonRecord::Decode<std::map<std::string, int>>(R"({"a": 1, "b": 2})");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->at("b"), 2);
}

TEST(JsonRecordEncode, DeclaredNamesInDeclarationOrderWithNulls) {
    Store s;
    s.Id = 3;
    s.Name = "A\"B";
    s.ClientId.reset();
    s.Price = *Decimal::Parse("45.815");
    s.Ratio = 0.1f;
    s.Handle = *Guid::Parse("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    s.Opened = DateTime(2024, 3, 1, 8, 30, 0, 0, DateTimeKind::Utc);
    s.TagsById[2] = {"Kruh", 1};
    // The float 0.1f is written as 0.1, not with the extra digits it would show when widened to a
    // double. Decimals are written as bare numbers, enums as their numbers even where names exist,
    // and the integer map key 2 as the text "2".
    EXPECT_EQ(JsonRecord::ToText(s),
              R"({"Id":3,"Name":"A\"B","Count":7,"ClientId":null,"LogoPath":null,"Kind":0,"SizeClass":1,)"
              R"("Price":45.815,"Opened":"2024-03-01T08:30:00Z","Handle":"3f2504e0-4f89-11d3-9a0c-0305e82c3301",)"
              R"("Main":{"Name":"main","Quantity":3},"Tags":[],"TagsById":{"2":{"Name":"Kruh","Quantity":1}},)"
              R"("Groups":{},"Ratio":0.1,"Enabled":false})");
}

// Leaving nulls out also applies inside nested records: Detail is written without its empty Value.
// ScreenWidth precedes HardwId because the derived fields are joined in front of the base's.
TEST(JsonRecordEncode, NullsLeftOutOnRequest) {
    Shop::EventWithDevice e;
    e.HardwId = "dev";
    JsonEncodeOptions noNulls;
    noNulls.writeNulls = false;
    EXPECT_EQ(JsonRecord::ToText(e, noNulls), R"({"HardwId":"dev"})");
    EXPECT_EQ(JsonRecord::ToText(e), R"({"ScreenWidth":null,"HardwId":"dev","Detail":null})");
    e.ScreenWidth = 1080;
    e.Detail = std::make_shared<Shop::Info>();
    e.Detail->Count = 2;
    EXPECT_EQ(JsonRecord::ToText(e, noNulls), R"({"ScreenWidth":1080,"HardwId":"dev","Detail":{"Count":2}})");
}

// The values sit near edges: a negative number, letters outside ASCII, a time with 999
// milliseconds and a float close to the largest one. The identifier is random, so it differs from
// run to run.
TEST(JsonRecordEncode, RoundTripKeepsEveryValue) {
    Store s;
    s.Id = -4;
    s.Name = "Šećer ž";
    s.Kind = Shop::StoreKind::Bakery;
    s.Price = *Decimal::Parse("7.5345");
    s.Opened = DateTime(2023, 12, 31, 23, 59, 59, 999);
    s.Handle = Guid::NewGuid();
    s.Tags = {{"a", 2}, {"b", 5}};
    s.Groups["g"] = {3, 4};
    s.Ratio = 3.4e38f;
    s.Enabled = true;
    auto back = JsonRecord::Decode<Store>(JsonRecord::ToText(s));
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back->Id, s.Id);
    EXPECT_EQ(back->Name, s.Name);
    EXPECT_EQ(back->Kind, s.Kind);
    EXPECT_EQ(back->Price, s.Price);
    EXPECT_EQ(back->Opened, s.Opened);
    EXPECT_EQ(back->Handle, s.Handle);
    ASSERT_EQ(back->Tags.size(), 2u);
    EXPECT_EQ(back->Tags[1].Quantity, 5);
    EXPECT_EQ(back->Groups["g"], (std::list<int>{3, 4}));
    EXPECT_EQ(back->Ratio, s.Ratio);
    EXPECT_TRUE(back->Enabled);
}

// The byte 0xff cannot occur in valid UTF-8. What stands in its place is left open; the test asks
// that the text before it survives and that the result can be decoded again.
TEST(JsonRecordEncode, InvalidUtf8InTextsDoesNotThrow) {
    Store s;
    s.Name = "bad \xff byte";
    std::string text = JsonRecord::ToText(s);
    EXPECT_NE(text.find("\"Name\":\"bad "), std::string::npos);
    EXPECT_TRUE(JsonRecord::Decode<Store>(text));
}
