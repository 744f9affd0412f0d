/*
 * Turns the saved entries of the favourites manager into a grid of tiles. Enabling subscribes to
 * the manager's events and calls Refresh, which collects the stubs and asks the controller for the
 * records of those with a provider id. OnAnswer joins the two lists and passes the result to
 * Build, which makes the tiles; a failed query takes the same path without records. Later changes
 * to saved entries or clicks start Refresh again, and disabling ends the subscriptions.
 */
#include "modules/loyalty/views/LoyaltyCardsGridView.hpp"

#include <string_view>
#include <unordered_map>

#include "data/models/LoyaltyProvider.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/loyalty/controls/LoyaltyCardControl.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "modules/loyalty/records/LoyaltyType.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::UI::Views::Loyalty {

using User::LoyaltyFavoritesManager;

namespace {

// The search also gives npos for an empty text, so an empty code and one of spaces or tabs are
// both blank, while " 7" is not.
bool IsBlank(const std::string& text) {
    return std::string_view(text).find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

}  // namespace

std::string LoadingErrorText() {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("LoyaltyModule", "LoadingError")
                        : LoyaltyController::LOADING_ERROR_TEXT;
}

// Besides hiding the no-results object, this first call stores the text set on the resource before
// an error text can replace it.
void LoyaltyCardsGridView::Awake() {
    View::Awake();
    ShowNoResults(false, false);
}

void LoyaltyCardsGridView::OnEnable() {
    View::OnEnable();
    Subscribe(true);
    Refresh();
    OnGridEnabled();
}

void LoyaltyCardsGridView::OnDisable() {
    Subscribe(false);
    View::OnDisable();
}

// Each event is unsubscribed first in both directions, so turning on twice still leaves one
// handler. Both app grids listen to the app events and both card grids to the saved-card ones;
// only the favourite cards also follow the card favourite mark.
void LoyaltyCardsGridView::Subscribe(bool on) {
    auto* favorites = LoyaltyFavoritesManager::Instance.Get();
    if (!favorites) return;
    using Self = LoyaltyCardsGridView;
    auto bindState = [this, on](Engine::Event<const std::string&, bool>& event) {
        event.Unsubscribe(this, &Self::OnSavedChanged);
        if (on) event.Subscribe(this, &Self::OnSavedChanged);
    };
    auto bindClicks = [this, on](Engine::Event<const std::string&, int>& event) {
        event.Unsubscribe(this, &Self::OnClicksChanged);
        if (on) event.Subscribe(this, &Self::OnClicksChanged);
    };
    if (kind_.apps) {
        bindState(favorites->OnAppFavoriteStateUpdated);
        bindClicks(favorites->OnAppClicksChanged);
    } else {
        bindState(favorites->OnSavedCardStateUpdated);
        bindClicks(favorites->OnCardClicksChanged);
        if (kind_.favorites) bindState(favorites->OnCardFavoriteStateUpdated);
    }
}

void LoyaltyCardsGridView::OnSavedChanged(const std::string&, bool) { Refresh(); }
void LoyaltyCardsGridView::OnClicksChanged(const std::string&, int) { Refresh(); }

void LoyaltyCardsGridView::DestroyTiles() {
    for (auto& tile : controls)
        if (LoyaltyCardControl* control = tile.Get()) Engine::Destroy(control->Object());
    controls.clear();
}

void LoyaltyCardsGridView::Refresh() {
    DestroyTiles();
    // An answer to an earlier refresh would add its tiles to this one's.
    const int asked = ++generation_;
    auto* favorites = LoyaltyFavoritesManager::Instance.Get();
    if (!favorites) {
        Build({});
        return;
    }
    // The apps flag is tested first, so both app grids get the same list; the favorites flag only
    // tells the two card grids apart.
    ProviderList stubs = kind_.apps ? favorites->GetAppsFromSavedList(true)
                                    : kind_.favorites ? favorites->GetCardsFromSavedList(false, false, true)
                                                      : favorites->GetCardsFromSavedList(true, true, false);
    std::vector<int> ids;
    for (const auto& stub : stubs)
        if (stub && !stub->IsUserDefined) ids.push_back(stub->Id);
    auto* controller = LoyaltyController::Instance.Get();
    // Cards the user made have no record to ask for. When no other entry is left, or there is no
    // controller, the grid is built from the stubs at once.
    if (ids.empty() || !controller) {
        OnAnswer(asked, stubs, {});
        return;
    }
    // The query may outlive the view, so the callbacks check the reference first. They carry their
    // own copy of the stubs, and the answer is joined to the entries it was asked for.
    Engine::Ref<LoyaltyCardsGridView> self(this);
    controller->GET(
        ids, static_cast<int>(kind_.apps ? LoyaltyType::App : LoyaltyType::Card), std::nullopt, {}, std::nullopt,
        std::nullopt,
        [self, asked, stubs](ProviderList records) {
            if (self) self->OnAnswer(asked, stubs, records);
        },
        [self, asked, stubs](const std::string&) {
            if (self) self->OnFailure(asked, stubs);
        });
}

void LoyaltyCardsGridView::OnAnswer(int asked, const ProviderList& stubs, const ProviderList& records) {
    // If refreshes 4 and 5 are both under way, the answer carrying 4 finds generation_ at 5 and is
    // dropped, whichever arrives first.
    if (asked != generation_) return;
    std::unordered_map<int, std::shared_ptr<LoyaltyProvider>> byId;
    for (const auto& record : records)
        if (record) byId.emplace(record->Id, record);
    ProviderList result;
    // The tiles follow the order of the stubs, not of the answer: stubs 7 and 3 with a record for
    // 3 only give stub 7, then record 3. A card the user made is never matched by id.
    for (const auto& stub : stubs) {
        if (!stub) continue;
        auto found = stub->IsUserDefined ? byId.end() : byId.find(stub->Id);
        if (found != byId.end()) {
            const std::shared_ptr<LoyaltyProvider>& record = found->second;
            // The record supplies the provider's details, but codes and clicks are the user's own
            // and come from the stub. They are written into the shared record itself.
            record->BarCode = stub->BarCode;
            record->QRCode = stub->QRCode;
            record->Clicks = stub->Clicks;
            result.push_back(record);
            continue;
        }
        // A saved card whose record did not come (offline, or no longer served) still shows
        // at the till: its kinds are the codes saved for it.
        if (!kind_.apps && !stub->IsUserDefined) {
            stub->HasLoyaltyCard = !IsBlank(stub->BarCode);
            stub->HasDigitalCard = !IsBlank(stub->QRCode);
        }
        result.push_back(stub);
    }
    Build(result);
}

// The generation is checked here too, because OnAnswer returns silently for an old refresh and the
// lines after it would then put an error text on the newer grid. The error shows only when the
// stubs gave no tile.
void LoyaltyCardsGridView::OnFailure(int asked, const ProviderList& stubs) {
    if (asked != generation_) return;
    OnAnswer(asked, stubs, {});
    if (controls.empty()) ShowNoResults(true, true);
}

// Tiles are destroyed here as well as in Refresh, since Build can be called on its own and an
// answer may come much later.
void LoyaltyCardsGridView::Build(const ProviderList& providers) {
    DestroyTiles();
    ProviderList entries;
    std::vector<LoyaltyGeneralType> kinds;
    if (kind_.apps) {
        for (const auto& provider : providers) {
            if (!provider) continue;
            entries.push_back(provider);
            kinds.push_back(LoyaltyGeneralType::App);
        }
    } else {
        // The two lists run in parallel: entries[i] is shown as kinds[i], so a provider with two
        // card kinds stands in two places.
        std::tie(entries, kinds) = LoyaltyController::SeparateCards(providers, !kind_.favorites);
    }
    Engine::RectTransform* content = scrollView ? scrollView->Content() : nullptr;
    std::vector<Engine::RectTransform*> rects;
    for (std::size_t i = 0; i < entries.size() && content; ++i) {
        Engine::SceneObject* object = Engine::Resources::Instantiate(controlTemplate, content->Object());
        LoyaltyCardControl* tile = object ? object->GetComponentInChildren<LoyaltyCardControl>(true) : nullptr;
        // An instance without a tile control is removed again, so it leaves no empty cell and does
        // not count for the fillers.
        if (!tile) {
            if (object) Engine::Destroy(object);
            continue;
        }
        if (Engine::RectTransform* rect = Engine::RectTransform::Of(tile->Object())) {
            rect->SetLocalScale({0, 0, 0});  // the grid animation grows it
            rects.push_back(rect);
        }
        controls.emplace_back(tile);
        tile->Initialize(entries[i], kinds[i], kind_.favorites, nullptr);
        tile->Object()->SetActive(true);
    }
    ShowNoResults(controls.empty(), false);
    if (gridAnimation && Object()->ActiveInHierarchy() && !rects.empty())
        gridAnimation->Animate(scrollView.Get(), rects, nullptr, false);
    const std::size_t count = controls.size();
    // With 5 apps both fillers show (5 % 2 is 1, 5 % 3 is 2), with 6 neither, and with 5 cards
    // just the first. An empty grid shows none. Moving them to the end puts them behind the tiles
    // just added.
    for (std::size_t i = 0; i < dummies.size(); ++i) {
        Engine::SceneObject* filler = dummies[i].Get();
        if (!filler) continue;
        bool shown = i == 0 ? count % 2 == 1 : (kind_.apps && count % 3 != 0);
        filler->SetActive(shown);
        filler->SetAsLastSibling();
    }
}

void LoyaltyCardsGridView::ShowNoResults(bool shown, bool failed) {
    if (Engine::Text* text = noResultsText.Get()) {
        // The default is read once, before the first SetText, so an error text is never taken for
        // it and a later successful refresh can restore it.
        if (!noResultsDefaultKnown_) {
            noResultsDefault_ = text->GetText();
            noResultsDefaultKnown_ = true;
        }
        text->SetText(failed ? LoadingErrorText() : noResultsDefault_);
    }
    if (Engine::SceneObject* object = noResultsGO.Get()) object->SetActive(shown);
}

}  // namespace Orvalis::UI::Views::Loyalty
