/*
 * Checks how an invoice row turns a record into one rich text title and two icons. The fixture
 * builds an InvoiceControl with its text and icon objects, Make builds the records, and the tests
 * pass them to Initialize and read the title back as parsed runs. Title, store and brand are each
 * optional, and a blank one counts as missing. The icons depend on the content type, while a blank
 * id empties the whole row.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.hpp"
#include "engine/ui/text/RichTextParser.hpp"
#include "modules/invoices/controls/InvoiceControl.hpp"
#include "support/PlayerFixture.hpp"

using namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule;

namespace {

class InvoiceControlTest : public Testing::PlayerFixture {
protected:
    InvoiceControlTest() {
        row = MakeObject("Invoice")->AddComponent<InvoiceControl>();
        row->titleText = MakeObject("Title", row->Object())->AddComponent<Engine::Text>();
        row->invoiceIconGO = MakeObject("InvoiceIcon", row->Object());
        row->guaranteeIconGO = MakeObject("GuaranteeIcon", row->Object());
    }
    // Comparing parsed runs checks text and style as displayed, whatever way the control spells
    // its markup.
    std::vector<Engine::TextRun> Shown() const { return Engine::RichTextParser::Parse(row->titleText->GetText()); }

    InvoiceControl* row = nullptr;
};

// The default id is there because a row with a blank id shows nothing; only a test of that case
// needs to pass its own.
Invoice Make(std::optional<std::string> title, std::optional<std::string> store, std::optional<std::string> brand,
             InvoiceContentType type = InvoiceContentType::Invoice, std::string id = "6f9e2c3a") {
    Invoice invoice;
    invoice.Id = std::move(id);
    invoice.Title = std::move(title);
    invoice.Store = std::move(store);
    invoice.Brand = std::move(brand);
    invoice.ContentType = type;
    return invoice;
}

// Missing parts are given as nullopt, as an empty string and as spaces, and all must drop out with
// their separator. With the title "Perilica", a store of two spaces and the brand "Bosch", the
// grey line is "Bosch" with no comma before it.
TEST_F(InvoiceControlTest, TitleShowsTheParts_ThatAreSet) {
    struct Case {
        const char* what;
        Invoice invoice;
        std::string bold, grey;  // the bold line and the grey line as shown
    } cases[] = {
        {"all three", Make("Perilica", "Elektro d.o.o.", "Bosch"), "Perilica", "Elektro d.o.o., Bosch"},
        {"title and store", Make("Perilica", "Elektro", std::nullopt), "Perilica", "Elektro"},
        {"title and brand", Make("Perilica", "  ", "Bosch"), "Perilica", "Bosch"},
        {"title alone", Make("Perilica", std::nullopt, ""), "Perilica", ""},
        {"store and brand alone: the second line in bold", Make(" ", "Elektro", "Bosch"), "Elektro, Bosch", ""},
        {"typed markup shows as typed", Make("<size=90>Velik</size>", "<color=red>Crveno</color>", "<b>"),
         "<size=90>Velik</size>", "<color=red>Crveno</color>, <b>"},
    };
    for (const Case& c : cases) {
        row->Initialize(c.invoice);
        auto runs = Shown();
        ASSERT_FALSE(runs.empty()) << c.what;
        EXPECT_EQ(runs[0].text, c.bold) << c.what;
        EXPECT_TRUE(runs[0].bold) << c.what;
        // Guards the typed markup case: if the title's size tag were obeyed instead of shown, this
        // run would carry a size.
        EXPECT_FALSE(runs[0].size.has_value()) << c.what;
        if (c.grey.empty()) {
            // A single run means that no line break is left behind when there is no second line.
            EXPECT_EQ(runs.size(), 1u) << c.what;
        } else {
            // The runs are the bold line, the line break and the grey line, in that order.
            ASSERT_EQ(runs.size(), 3u) << c.what;
            EXPECT_EQ(runs[1].text, "\n");
            EXPECT_EQ(runs[2].text, c.grey) << c.what;
            EXPECT_EQ(runs[2].color, Engine::RichTextParser::ParseColor("grey")) << c.what;
            EXPECT_FALSE(runs[2].bold);
        }
    }
}

TEST_F(InvoiceControlTest, IconsFollowTheContentType) {
    struct Case {
        InvoiceContentType type;
        bool invoiceIcon, guaranteeIcon;
    } cases[] = {{InvoiceContentType::Invoice, true, false},
                 {InvoiceContentType::Guarantee, false, true},
                 {InvoiceContentType::InvoiceAndGuarantee, true, true}};
    // One row is reused for all three types, so the last case also has to turn the invoice icon
    // back on after the second turned it off.
    for (const Case& c : cases) {
        row->Initialize(Make("T", std::nullopt, std::nullopt, c.type));
        EXPECT_EQ(row->invoiceIconGO->ActiveSelf(), c.invoiceIcon);
        EXPECT_EQ(row->guaranteeIconGO->ActiveSelf(), c.guaranteeIcon);
    }
}

TEST_F(InvoiceControlTest, ABlankIdOrNoTextLeavesTheRowEmpty) {
    // Fills the row first, so that the blank id below has a title and two icons to remove.
    row->Initialize(Make("Perilica", "Elektro", "Bosch", InvoiceContentType::InvoiceAndGuarantee));
    row->Initialize(Make("Perilica", "Elektro", "Bosch", InvoiceContentType::InvoiceAndGuarantee, " \t"));
    EXPECT_EQ(row->titleText->GetText(), "");
    EXPECT_FALSE(row->invoiceIconGO->ActiveSelf());
    EXPECT_FALSE(row->guaranteeIconGO->ActiveSelf());
    EXPECT_EQ(row->Data().Title, "Perilica") << "the record is kept all the same";

    // With a usable id but no text, only the title is empty; the icon still follows the type.
    row->Initialize(Make(std::nullopt, "", std::nullopt, InvoiceContentType::Guarantee));
    EXPECT_EQ(row->titleText->GetText(), "");
    EXPECT_TRUE(row->guaranteeIconGO->ActiveSelf());
}

}  // namespace
