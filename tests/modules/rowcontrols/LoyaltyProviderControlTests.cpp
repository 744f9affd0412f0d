/*
 * Checks the rows of the loyalty list: a provider shown as a card or as an app, the user's own
 * card, and the row for adding a card. The fixture wires a LoyaltyProviderControl from engine
 * objects, starts a favourites manager and records analytics events. Each test prepares a provider
 * and its favourite entry, calls Initialize with the form to show, and reads the row back. The
 * form decides which logo holder, action label, favourites collection and event name are used. The
 * ids already logged are kept by the class across rows, so they are cleared before each test.
 */
#include <gtest/gtest.h>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/LoyaltyProvider.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/text/RichTextParser.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/loyalty/controls/LoyaltyProviderAddCustomControl.hpp"
#include "modules/loyalty/controls/LoyaltyProviderControl.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "support/PlayerFixture.hpp"

using Orvalis::Database::Models::LoyaltyGeneralType;
using Orvalis::Database::Models::LoyaltyProvider;
using Orvalis::EventLogging::AnalyticsEvent;
using Orvalis::EventLogging::AnalyticsEventRecord;
using Orvalis::UI::Views::Loyalty::LoyaltyProviderAddCustomControl;
using Orvalis::UI::Views::Loyalty::LoyaltyProviderControl;

namespace {

// Every call returns a distinct sprite, which lets the pointer comparisons below tell logos and
// type marks apart.
std::shared_ptr<Engine::Sprite> MakeSprite() { return Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(4, 4)); }

class LoyaltyProviderControlTest : public Testing::PlayerFixture {
protected:
    LoyaltyProviderControlTest() {
        LoyaltyProviderControl::ClearShownIds();
        row = Engine::RectTransform::Create("Provider")->Object()->AddComponent<LoyaltyProviderControl>();
        auto* o = row->Object();
        auto* details = MakeObject("Details", o);
        details->AddComponent<Engine::RectTransform>();
        row->detailsButton = details->AddComponent<Engine::Button>();
        row->nameText = Engine::RectTransform::Create("Name", o)->Object()->AddComponent<Engine::Text>();
        auto* scan = MakeObject("Action", o)->AddComponent<Nimbrel::UI::Controls::ButtonControl>();
        scan->text = Engine::RectTransform::Create("Label", scan->Object())->Object()->AddComponent<Engine::Text>();
        row->scanButton = scan;
        // Each logo sits inside a holder. The tests look at the holder for visibility and size,
        // and at the inner image for the sprite.
        row->cardLogoImageHolder = Engine::RectTransform::Create("CardHolder", o);
        row->cardLogoImage = Engine::RectTransform::Create("CardLogo", row->cardLogoImageHolder->Object())
                                 ->Object()->AddComponent<Engine::Image>();
        row->cardLoadingIndicator = MakeObject("CardSpinner", o)->AddComponent<Orvalis::UI::Misc::LoadingIndicator>();
        row->appLogoImageHolder = Engine::RectTransform::Create("AppHolder", o);
        row->appLogoImage = Engine::RectTransform::Create("AppLogo", row->appLogoImageHolder->Object())
                                ->Object()->AddComponent<Engine::Image>();
        row->appLoadingIndicator = MakeObject("AppSpinner", o)->AddComponent<Orvalis::UI::Misc::LoadingIndicator>();
        row->favoritesButton = MakeObject("Favorite", o)->AddComponent<Nimbrel::UI::Controls::ButtonControl>();
        row->typeImage = Engine::RectTransform::Create("Type", o)->Object()->AddComponent<Engine::Image>();
        row->typeBarcodeSprite = MakeSprite();
        row->typeQRCodeSprite = MakeSprite();
        favorites = MakeObject("Favorites")->AddComponent<Orvalis::User::LoyaltyFavoritesManager>();
        favorites->Initialize();
        AnalyticsEvent::OnLogged().Subscribe([this](const AnalyticsEventRecord& r) { events.push_back(r); });
        driver->Step(1);
    }

    // The client id is 500 plus the provider id, so provider 1 logs 501 and the two ids cannot be
    // swapped unnoticed. Descriptions and logos stay unset until a test needs them.
    static std::shared_ptr<LoyaltyProvider> MakeProvider(int id, const std::string& name) {
        auto provider = std::make_shared<LoyaltyProvider>();
        provider->Id = id;
        provider->Name = name;
        provider->ClientId = 500 + id;
        return provider;
    }
    std::string NameShown() const { return Engine::RichTextParser::PlainText(row->nameText->GetText()); }

    LoyaltyProviderControl* row = nullptr;
    Orvalis::User::LoyaltyFavoritesManager* favorites = nullptr;
    std::vector<AnalyticsEventRecord> events;
};

// Both passes make a new provider object with the same id 1. One event in total therefore shows
// that logging goes by id, not by object, and that changing the card form does not log again.
TEST_F(LoyaltyProviderControlTest, CardFormsShowTheCardLogoMarkAndScanAction) {
    struct Case {
        LoyaltyGeneralType type;
        bool barcodeMark;
    } cases[] = {{LoyaltyGeneralType::PhysicalCard, true}, {LoyaltyGeneralType::DigitalCard, false}};
    for (const Case& c : cases) {
        auto provider = MakeProvider(1, "Klub");
        // The description is what makes the details button usable; the app test leaves its own out
        // and expects the button to be disabled.
        provider->CardDescription = "Opis kartice";
        provider->CardLogoImage = MakeSprite();
        // Saved cards are keyed by the provider id as text, and indexing creates the entry. It is
        // set before Initialize so that the mark is right straight away.
        favorites->allSavedCards["1"].IsFavorite = true;
        row->Initialize(provider, c.type);

        EXPECT_TRUE(row->cardLogoImageHolder->Object()->ActiveSelf());
        EXPECT_EQ(row->cardLogoImageHolder->SizeDelta(), LoyaltyProviderControl::CARD_LOGO_SIZE);
        EXPECT_FALSE(row->appLogoImageHolder->Object()->ActiveSelf());
        EXPECT_EQ(row->cardLogoImage->GetSprite(), provider->CardLogoImage);
        EXPECT_FALSE(row->cardLoadingIndicator->Object()->ActiveSelf());
        EXPECT_EQ(row->typeImage->GetSprite(), c.barcodeMark ? row->typeBarcodeSprite : row->typeQRCodeSprite);
        EXPECT_TRUE(row->typeImage->Object()->ActiveSelf());
        EXPECT_TRUE(row->detailsButton->Interactable());
        EXPECT_EQ(row->scanButton->Text(), "Scan");
        EXPECT_EQ(NameShown(), "Klub");
        EXPECT_TRUE(row->favoritesButton->IsActive());
    }
    // Stops the test here if nothing was logged, because the checks below index the first event.
    ASSERT_EQ(events.size(), 1u) << "one provider, logged once";
    EXPECT_EQ(events[0].moduleName, "loyalty_module");
    EXPECT_EQ(events[0].eventName, "cards_scroll");
    EXPECT_EQ(events[0].value, "[Klub]");
    EXPECT_EQ(events[0].details.clientId, 501);
    EXPECT_EQ(events[0].details.loyaltyProviderId, 1);
}

TEST_F(LoyaltyProviderControlTest, AppFormShowsTheAppLogoAndDownloadAction) {
    auto provider = MakeProvider(2, "Aplikacija");
    // Apps keep their favourites in a different collection from cards. Only this one is filled, so
    // an active mark proves that the row looked in the right place.
    favorites->loyaltyAppDataCollection["2"].IsFavorite = true;
    row->Initialize(provider, LoyaltyGeneralType::App);
    EXPECT_TRUE(row->appLogoImageHolder->Object()->ActiveSelf());
    EXPECT_EQ(row->appLogoImageHolder->SizeDelta(), LoyaltyProviderControl::APP_LOGO_SIZE);
    EXPECT_FALSE(row->cardLogoImageHolder->Object()->ActiveSelf());
    EXPECT_FALSE(row->typeImage->Object()->ActiveSelf());
    EXPECT_FALSE(row->detailsButton->Interactable()) << "no app description";
    EXPECT_EQ(row->scanButton->Text(), "Download");
    EXPECT_TRUE(row->favoritesButton->IsActive());
    // No logo is set yet, so Initialize leaves the indicator running until the event below.
    EXPECT_TRUE(row->appLoadingIndicator->Object()->ActiveSelf()) << "the logo is still to come";
    // The sprite goes onto the provider first, since the event only says that it is ready and
    // passes nothing along.
    provider->AppLogoImage = MakeSprite();
    provider->OnAppLogoImageReady.Raise();
    EXPECT_EQ(row->appLogoImage->GetSprite(), provider->AppLogoImage);
    EXPECT_FALSE(row->appLoadingIndicator->Object()->ActiveSelf());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventName, "apps_scroll");
    // If cards had shown ids of their own, provider 2 would log a second event here and the count
    // would be 2.
    row->Initialize(provider, LoyaltyGeneralType::PhysicalCard);
    EXPECT_EQ(events.size(), 1u) << "cards and apps share the shown ids";
}

TEST_F(LoyaltyProviderControlTest, TheUsersOwnCardShowsItsTypedNameAndNoLogo) {
    // The name contains size and colour tags as a user might type them; they must come out as
    // plain characters and not change the style of the row.
    auto provider = MakeProvider(0, "<size=120>Moja</size> <color=red>kartica</color>");
    provider->IsUserDefined = true;
    // A user's own card is looked up by its custom id. The numeric id is 0 here, so a lookup by
    // that number would miss the favourite entry stored below.
    provider->CustomId = "USER_Moja";
    // A logo is set on purpose: the null sprite expected later then shows that the row ignores it,
    // not that there was none.
    provider->CardLogoImage = MakeSprite();
    favorites->allSavedCards["USER_Moja"].IsFavorite = true;
    row->Initialize(provider, LoyaltyGeneralType::PhysicalCard);
    auto runs = Engine::RichTextParser::Parse(row->nameText->GetText());
    // One run with no size and no colour means that the tags were kept as text; had they been
    // obeyed, the name would split into differently styled runs.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, provider->Name) << "shown as typed";
    EXPECT_FALSE(runs[0].size.has_value());
    EXPECT_FALSE(runs[0].color.has_value());
    EXPECT_FALSE(row->cardLoadingIndicator->Object()->ActiveSelf());
    EXPECT_EQ(row->cardLogoImage->GetSprite(), nullptr) << "own cards have no logo";
    EXPECT_TRUE(row->favoritesButton->IsActive());
}

// The row is filled by provider 3 first, so the second call has something to empty. Provider 4
// comes with an undefined form and logs nothing, which leaves the count at the one event of
// provider 3.
TEST_F(LoyaltyProviderControlTest, OtherFormsOnlyEmptyTheRow) {
    row->Initialize(MakeProvider(3, "Treci"), LoyaltyGeneralType::PhysicalCard);
    row->Initialize(MakeProvider(4, "Cetvrti"), LoyaltyGeneralType::Undefined);
    EXPECT_EQ(row->nameText->GetText(), "");
    EXPECT_FALSE(row->cardLogoImageHolder->Object()->ActiveSelf());
    EXPECT_FALSE(row->appLogoImageHolder->Object()->ActiveSelf());
    EXPECT_FALSE(row->favoritesButton->IsActive());
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(LoyaltyProviderControlTest, AddCardRowShowsTheBarcodeMarkOnlyForPhysicalCards) {
    // This control is separate from the fixture's row and needs only its type image and the two
    // sprites.
    auto* add = MakeObject("Add")->AddComponent<LoyaltyProviderAddCustomControl>();
    add->typeImage = Engine::RectTransform::Create("Type", add->Object())->Object()->AddComponent<Engine::Image>();
    add->typeBarcodeSprite = MakeSprite();
    add->typeQRCodeSprite = MakeSprite();
    // Every form other than the physical card gets the QR code mark, the undefined one included.
    struct Case {
        LoyaltyGeneralType type;
        bool barcode;
    } cases[] = {{LoyaltyGeneralType::PhysicalCard, true},
                 {LoyaltyGeneralType::DigitalCard, false},
                 {LoyaltyGeneralType::App, false},
                 {LoyaltyGeneralType::Undefined, false}};
    for (const Case& c : cases) {
        // Turned off before each pass, so that the last check proves Initialize turns the image on
        // and does not just find it on from the pass before.
        add->typeImage->Object()->SetActive(false);
        add->Initialize(c.type);
        EXPECT_EQ(add->Type(), c.type);
        EXPECT_EQ(add->typeImage->GetSprite(), c.barcode ? add->typeBarcodeSprite : add->typeQRCodeSprite);
        EXPECT_TRUE(add->typeImage->Object()->ActiveSelf());
    }
}

}  // namespace
