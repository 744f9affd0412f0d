// The invoice record: its three typed properties as the invariant culture reads and writes
// them, a new record's defaults, and copies that do not share their photograph list.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "modules/invoices/records/Invoice.hpp"

namespace {

using Engine::DateTime;
using Engine::Decimal;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::Invoice;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoiceContentType;

// The comma is a group sign that may stand anywhere between digits before the point, so "12,50"
// reads as 1250 and not as twelve and a half. It needs a digit before it (",5" is absent) and may
// not follow the point. A minus may lead or trail, and a pair of brackets also means negative.
TEST(InvoiceRecordTests, PriceReadsAsACurrencyTextOfTheInvariantCulture) {
    // The currency sign accepted is the general one, U+00A4, before or after the number; the euro
    // sign makes the text unreadable. Its literals are split before the 5 because a hex escape
    // would otherwise take that digit in as well.
    struct Case {
        const char* text;
        const char* value;  // nullptr: absent
    } cases[] = {
        {"12.5", "12.5"},          {"12.50", "12.50"},     {"1,234.50", "1234.50"}, {"12,50", "1250"},
        {"  7.10 ", "7.10"},       {"-3", "-3"},           {"3-", "-3"},            {"(4.25)", "-4.25"},
        {"\xC2\xA4" "5", "5"},     {"5 \xC2\xA4", "5"},    {".5", "0.5"},           {"12.", "12"},
        {"+1", "1"},               {"", nullptr},          {"abc", nullptr},        {",5", nullptr},
        {"1.2.3", nullptr},        {"(4", nullptr},        {"4)", nullptr},         {"--4", nullptr},
        {"1e3", nullptr},          {"- 4", nullptr},       {"1,234.5,0", nullptr},  {"\xE2\x82\xAC" "5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Invoice invoice;
        invoice.PriceFormat = c.text;
        auto price = invoice.Price();
        // An absent price ends the case here, because the checks below read through the optional.
        if (!c.value) {
            EXPECT_FALSE(price.has_value());
            continue;
        }
        ASSERT_TRUE(price.has_value());
        // Text is compared and not the number, since 12.5 and 12.50 are equal as values and a lost
        // zero would go unnoticed.
        EXPECT_EQ(price->ToString(), c.value) << "the places are kept as written";
    }
    Invoice invoice;
    EXPECT_FALSE(invoice.Price().has_value()) << "null text";
    invoice.SetPrice(Decimal::Parse("12.50"));
    EXPECT_EQ(invoice.PriceFormat, "12.50");
    invoice.SetPrice(Decimal::Parse("1234.5"));
    EXPECT_EQ(invoice.PriceFormat, "1234.5") << "the record writes only the point form";
    // Setting no price removes the text altogether and does not leave an empty string or a zero.
    invoice.SetPrice(std::nullopt);
    EXPECT_FALSE(invoice.PriceFormat.has_value());
}

// Signs, blanks and separators make the length absent, while leading zeros are allowed, so "007"
// is 7. The largest int, 2147483647, still reads; one more is absent and does not wrap round to a
// negative number.
TEST(InvoiceRecordTests, GuaranteeLengthTakesDigitsOnly) {
    struct Case {
        const char* text;
        // An optional keeps a length of 0 apart from no length at all.
        std::optional<int> months;
    } cases[] = {{"12", 12},           {"0", 0},           {"007", 7},         {" 12", std::nullopt},
                 {"+12", std::nullopt}, {"12 ", std::nullopt}, {"1,2", std::nullopt}, {"-1", std::nullopt},
                 {"", std::nullopt},    {"2147483647", 2147483647}, {"2147483648", std::nullopt}};
    for (const Case& c : cases) {
        Invoice invoice;
        invoice.GuaranteeLengthFormat = c.text;
        // The quotes make leading and trailing blanks visible when a case fails.
        EXPECT_EQ(invoice.GuaranteeLength(), c.months) << '"' << c.text << '"';
    }
    Invoice invoice;
    invoice.SetGuaranteeLength(24);
    EXPECT_EQ(invoice.GuaranteeLengthFormat, "24");
    invoice.SetGuaranteeLength(std::nullopt);
    EXPECT_FALSE(invoice.GuaranteeLengthFormat.has_value());
}

// A date without a time, a blank in place of the T, a zone letter, a fraction of a second and
// single-digit parts are all refused. So are texts of the right shape that name no real moment,
// such as 30 February or the hour 24.
TEST(InvoiceRecordTests, PurchaseDateIsReadExactlyInItsPattern) {
    struct Case {
        const char* text;
        bool read;
    } cases[] = {{"2024-03-05T09:07:00", true},  {"2024-03-05", false},           {"2024-03-05 09:07:00", false},
                 {" 2024-03-05T09:07:00", false}, {"2024-03-05T09:07:00Z", false}, {"2024-02-30T09:07:00", false},
                 {"2024-03-05T24:00:00", false},  {"2024-3-5T09:07:00", false},    {"2024-03-05T09:07:00.5", false}};
    for (const Case& c : cases) {
        Invoice invoice;
        invoice.PurchaseDateAndTimeFormat = c.text;
        EXPECT_EQ(invoice.PurchaseDateAndTime().has_value(), c.read) << c.text;
    }
    Invoice invoice;
    invoice.PurchaseDateAndTimeFormat = "2024-03-05T09:07:00";
    EXPECT_EQ(*invoice.PurchaseDateAndTime(), DateTime(2024, 3, 5, 9, 7, 0));
    // The pattern has no place for milliseconds, so the 900 are cut off and not rounded: 58.9
    // seconds is written as 58.
    invoice.SetPurchaseDateAndTime(DateTime(1999, 12, 31, 23, 59, 58, 900));
    EXPECT_EQ(invoice.PurchaseDateAndTimeFormat, "1999-12-31T23:59:58");
    invoice.SetPurchaseDateAndTime(std::nullopt);
    EXPECT_FALSE(invoice.PurchaseDateAndTimeFormat.has_value());
}

TEST(InvoiceRecordTests, ANewRecordAndItsCopies) {
    Invoice invoice = Invoice::Create(InvoiceContentType::Guarantee);
    EXPECT_FALSE(invoice.Id.has_value());
    EXPECT_FALSE(invoice.IsValid());
    EXPECT_TRUE(invoice.ImageIds.empty());
    // A new record differs between its two number fields: the guarantee length starts as the text
    // "0", while the price starts with no text.
    EXPECT_EQ(invoice.GuaranteeLengthFormat, "0");
    EXPECT_EQ(invoice.GuaranteeLength(), 0) << "a guarantee of 0 months is present";
    EXPECT_FALSE(invoice.PriceFormat.has_value());
    EXPECT_EQ(invoice.ContentType, InvoiceContentType::Guarantee);
    EXPECT_EQ(Invoice::Create().ContentType, InvoiceContentType::Invoice);

    // An id of blanks counts as no id, so the record stays invalid.
    invoice.Id = "  ";
    EXPECT_FALSE(invoice.IsValid());
    invoice.Id = "0b8e4d1c-2f3a-4b5c-8d9e-0a1b2c3d4e5f";
    invoice.ImageIds = {"a"};
    Invoice copy = invoice;
    copy.ImageIds.push_back("b");
    EXPECT_EQ(invoice.ImageIds.size(), 1u) << "a copy's photograph list is its own";
    // By now the copy lists "a" and "b" and the original only "a", yet the two still compare as
    // equal, so a differing photograph list does not make records differ.
    EXPECT_TRUE(copy.Compare(invoice));
    // This is the same GUID in capitals; a caller that changes the case of an id will no longer
    // match the record.
    copy.Id = "0B8E4D1C-2F3A-4B5C-8D9E-0A1B2C3D4E5F";
    EXPECT_FALSE(copy.Compare(invoice)) << "ids compare ordinally";
}

}  // namespace
