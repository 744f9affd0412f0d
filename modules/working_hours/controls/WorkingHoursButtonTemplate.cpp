/*
 * Drives a list row that shows either a store or a place, and that can be given another of either
 * kind later. Each Init drops the old subscriptions, replaces the store or place, fills the text
 * and images, then subscribes to the favorites events of its kind. The favorite button's state is
 * read from the favorites manager, both on refresh and when an event names this row's store or
 * place, so a change made elsewhere shows here too. A click asks the manager for the present state
 * and flips it.
 */
#include "modules/working_hours/controls/WorkingHoursButtonTemplate.hpp"

#include <utility>

#include "data/models/RetailerStore.hpp"
#include "data/models/RetailerStoreType.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "modules/working_hours/controls/AsyncImage.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/windows/WorkingHoursRetailerStoreDetailsWindow.hpp"

namespace Nimbrel::UI::Controls {

using Orvalis::Database::Models::RetailerStore;
using Orvalis::UI::Windows::WorkingHoursRetailerStoreDetailsWindow;
using Favorites = Orvalis::WorkingHours::WorkingHoursFavoritesManager;

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, because " - " itself holds the "-" being looked
    // for and would otherwise be found again without end. In "08:00-20:00" the hyphen is at 5 and
    // the search goes on from 8. An empty `from` must not be passed, as it matches everywhere.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

std::string WorkingHoursButtonTemplate::StoreText(const RetailerStore& store, bool showSundayOnly, Engine::DateTime now) {
    const auto* type = store.RetailerStoreType.Get();
    // A store without a type keeps the empty bold tags and the space before its name.
    std::string first = "<b>" + (type ? type->Name : std::string()) + "</b> " + store.Name;
    std::string hours;
    bool sundayOrHoliday = false;
    if (!showSundayOnly) {
        WorkingHoursRetailerStoreDetailsWindow::OutDayData(store, now, 0, false, hours, sundayOrHoliday);
    } else {
        // The Sunday row at the latest, a holiday of the week before it.
        for (int d = 0; d < 7; ++d) {
            // A fresh label for each day, moved to hours only when the day is a Sunday or holiday,
            // so an ordinary day's hours never reach the row. From a Wednesday with no holiday
            // ahead, the loop stops at d = 4.
            std::string label;
            WorkingHoursRetailerStoreDetailsWindow::OutDayData(store, now, d, false, label, sundayOrHoliday);
            if (sundayOrHoliday) {
                hours = std::move(label);
                break;
            }
        }
    }
    // Only the hours are spaced out; a hyphen in the store's or type's name stays as it is.
    return first + "\n" + Replaced(hours, "-", " - ");
}

void WorkingHoursButtonTemplate::Awake() {
    Control::Awake();
    // Added once for the life of the row: the handler reads the current store or place at each
    // click, so Init need not add it again.
    if (auto* favorite = favoritesButton.Get())
        favorite->OnClick().AddListener(this, [this] { OnFavoriteButtonClickedEventHandler(); });
}

void WorkingHoursButtonTemplate::Init(int /*index*/, bool showSundayOnly, std::shared_ptr<RetailerStore> store) {
    // Comes before the store is replaced, so a reused row does not keep the handlers of its former
    // content or add a second set.
    Unsubscribe();
    retailerStore_ = std::move(store);
    location_.reset();
    isStore = true;
    if (auto* favorite = favoritesButton.Get()) favorite->Object()->SetActive(true);
    if (auto* pin = pinImage.Get()) pin->SetEnabled(false);
    if (auto* logo = logoAsyncImage.Get()) {
        logo->Clear();
        logo->AssignRetailerLogo(retailerStore_);
    }
    // The text is worked out for the moment of this call and stays until the next Init.
    SetText(retailerStore_ ? StoreText(*retailerStore_, showSundayOnly, Engine::DateTime::Now()) : std::string());
    Subscribe(true);
    RefreshFavoriteButton();
}

void WorkingHoursButtonTemplate::Init(int /*index*/, const std::string& place) {
    Unsubscribe();
    // The store and the place exclude each other: each Init empties the other's field and sets
    // isStore to match, which the refresh and click handlers rely on.
    retailerStore_.reset();
    location_ = place;
    isStore = false;
    if (auto* favorite = favoritesButton.Get()) favorite->Object()->SetActive(false);
    if (auto* logo = logoAsyncImage.Get()) logo->Clear();
    if (auto* pin = pinImage.Get()) pin->SetEnabled(true);
    SetText(place);
    Subscribe(false);
    RefreshFavoriteButton();
}

void WorkingHoursButtonTemplate::OnEnable() {
    Control::OnEnable();
    RefreshFavoriteButton();
}

void WorkingHoursButtonTemplate::OnDestroy() {
    Unsubscribe();
    Control::OnDestroy();
}

void WorkingHoursButtonTemplate::RefreshFavoriteButton() {
    auto* favorite = favoritesButton.Get();
    if (!favorite) return;
    auto* favorites = Favorites::Instance.Get();
    // Stays false without a manager, or for a row that has been given neither store nor place yet.
    bool on = false;
    if (favorites && isStore && retailerStore_) on = favorites->ContainsRetailerStore(retailerStore_->Handle);
    if (favorites && !isStore && location_) on = favorites->ContainsLocation(*location_);
    favorite->SetActive(on);
}

void WorkingHoursButtonTemplate::Subscribe(bool store) {
    auto* favorites = Favorites::Instance.Get();
    if (!favorites) return;
    if (store) {
        favorites->OnRetailerStoreAddedToFavorites.Subscribe(this, &WorkingHoursButtonTemplate::OnStoreFavoritesChanged);
        favorites->OnRetailerStoreRemovedFromFavorites.Subscribe(this, &WorkingHoursButtonTemplate::OnStoreFavoritesChanged);
    } else {
        favorites->OnLocationAddedToFavorites.Subscribe(this, &WorkingHoursButtonTemplate::OnLocationFavoritesChanged);
        favorites->OnLocationRemovedFromFavorites.Subscribe(this, &WorkingHoursButtonTemplate::OnLocationFavoritesChanged);
    }
    // Set only after a real subscription. If the manager was missing, the row hears no changes
    // until an Init finds one.
    subscribed_ = true;
}

void WorkingHoursButtonTemplate::Unsubscribe() {
    if (!subscribed_) return;
    // Cleared before the manager is looked up, so a row that outlives the manager still counts as
    // unsubscribed.
    subscribed_ = false;
    auto* favorites = Favorites::Instance.Get();
    if (!favorites) return;
    // All four handlers are dropped whichever pair Subscribe added, so the kind of row need not be
    // known here.
    favorites->OnRetailerStoreAddedToFavorites.Unsubscribe(this, &WorkingHoursButtonTemplate::OnStoreFavoritesChanged);
    favorites->OnRetailerStoreRemovedFromFavorites.Unsubscribe(this, &WorkingHoursButtonTemplate::OnStoreFavoritesChanged);
    favorites->OnLocationAddedToFavorites.Unsubscribe(this, &WorkingHoursButtonTemplate::OnLocationFavoritesChanged);
    favorites->OnLocationRemovedFromFavorites.Unsubscribe(this, &WorkingHoursButtonTemplate::OnLocationFavoritesChanged);
}

void WorkingHoursButtonTemplate::OnStoreFavoritesChanged(std::string handle) {
    auto* favorites = Favorites::Instance.Get();
    // The event carries the handle of whichever store changed, so a row ignores those of other
    // stores.
    if (!retailerStore_ || !favorites || handle != retailerStore_->Handle) return;
    // Asks the manager instead of assuming a direction, which lets one handler serve both the
    // added and the removed event.
    if (auto* favorite = favoritesButton.Get()) favorite->SetActive(favorites->ContainsRetailerStore(handle));
}

void WorkingHoursButtonTemplate::OnLocationFavoritesChanged(std::string place) {
    auto* favorites = Favorites::Instance.Get();
    if (!location_ || !favorites || place != *location_) return;
    if (auto* favorite = favoritesButton.Get()) favorite->SetActive(favorites->ContainsLocation(place));
}

void WorkingHoursButtonTemplate::OnFavoriteButtonClickedEventHandler() {
    auto* favorites = Favorites::Instance.Get();
    auto* favorite = favoritesButton.Get();
    if (!favorites) return;
    if (isStore && retailerStore_) {
        // A copy, so the handle stays valid through the manager's call even if the row is given
        // another store meanwhile.
        const std::string handle = retailerStore_->Handle;
        if (favorites->ContainsRetailerStore(handle)) {
            favorites->RemoveRetailerStoreFromFavorite(handle);
            // Set here as well as by the event handler, so the button follows the click even when
            // the row is not subscribed.
            if (favorite) favorite->SetActive(false);
        } else {
            favorites->AddRetailerStoreToFavorite(handle);
            if (favorite) favorite->SetActive(true);
        }
    } else if (!isStore && location_) {
        const std::string place = *location_;
        if (favorites->ContainsLocation(place)) {
            favorites->RemoveLocationFromFavorite(place);
            if (favorite) favorite->SetActive(false);
        } else {
            favorites->AddLocationToFavorite(place);
            if (favorite) favorite->SetActive(true);
        }
    }
}

// A row without a button counts as not interactable.
bool WorkingHoursButtonTemplate::Interactable() const { return button && button->Interactable(); }

void WorkingHoursButtonTemplate::SetInteractable(bool value) {
    if (auto* b = button.Get()) b->SetInteractable(value);
}

std::string WorkingHoursButtonTemplate::Text() const { return text ? text->GetText() : std::string(); }

void WorkingHoursButtonTemplate::SetText(const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

// A reference has to lead somewhere, so a row without a button lends its own event and callers can
// add listeners without a check. Listeners added there do not move to a button set later.
Engine::UIEvent<>& WorkingHoursButtonTemplate::OnClick() { return button ? button->onClick : noButtonClick_; }

}  // namespace Nimbrel::UI::Controls
