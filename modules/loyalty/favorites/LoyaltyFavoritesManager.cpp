/*
 * Keeps saved loyalty cards, favourite and clicked apps, and the chosen categories, and tells
 * listeners when they change. A card change runs in a fixed order: reload the dictionary from
 * settings, find or create the entry by key, change it, write the dictionary back, then log or
 * raise the event. Because each reload replaces the whole dictionary, references and iterators
 * into it last only until the next card call. App changes touch memory alone and raise their
 * events from there. The list getters turn entries back into lightweight provider objects, with
 * the key supplying the identity.
 */
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"

#include <charconv>
#include <exception>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/settings/UserSettingsController.hpp"
#include "engine/core/Log.hpp"
#include "framework/utilities/ExtensionMethods.hpp"

namespace Orvalis::User {

using Database::Models::LoyaltyGeneralType;
using Database::Models::LoyaltyProvider;
using Database::Models::LoyaltyProviderCategory;

namespace {

bool IsBlank(const std::string& text) { return ExtensionMethods::TryTrim(text).empty(); }

bool IsCardKind(LoyaltyGeneralType type) {
    return type == LoyaltyGeneralType::PhysicalCard || type == LoyaltyGeneralType::DigitalCard;
}

// Accepts a key only when the whole text is one decimal int. For "12abc" the parse stops at "a",
// so the end check rejects it; an empty key or a number too large for int fails through the error
// code.
std::optional<int> ParseId(const std::string& key) {
    int id = 0;
    const char* end = key.data() + key.size();
    auto [at, error] = std::from_chars(key.data(), end, id);
    if (error != std::errc() || at != end) return std::nullopt;
    return id;
}

}  // namespace

bool LoyaltyFavoritesManager::LoyaltyCardData::HasCode() const { return !IsBlank(Code); }
bool LoyaltyFavoritesManager::LoyaltyCardData::HasQRCode() const { return !IsBlank(QRCode); }

// Built from the enum's table of JSON names, so a category absent from that table is absent here
// and from the selection that replaces an empty one.
std::vector<LoyaltyProviderCategory> LoyaltyFavoritesManager::AllCategories() {
    std::vector<LoyaltyProviderCategory> all;
    for (const auto& name : JsonEnumNames(LoyaltyProviderCategory{})) all.push_back(name.value);
    return all;
}

void LoyaltyFavoritesManager::SelectAllWhenNone() {
    if (SelectedLoyaltyProviderCategories.empty()) SelectedLoyaltyProviderCategories = AllCategories();
}

// The prefix keeps the two kinds of card apart in one dictionary: a user's card named "42" is
// stored under "USER_42", while provider 42 is stored under "42". A user's card is identified by
// its name, so another name means another entry.
std::string LoyaltyFavoritesManager::CardKey(const LoyaltyProvider& provider) {
    return provider.IsUserDefined ? USER_KEY_PREFIX + provider.Name : std::to_string(provider.Id);
}

std::string LoyaltyFavoritesManager::AppKey(const LoyaltyProvider& provider) { return std::to_string(provider.Id); }

// Categories

void LoyaltyFavoritesManager::AddToSelected(const std::vector<int>& values) {
    std::vector<LoyaltyProviderCategory> selected;
    selected.reserve(values.size());
    // The numbers are cast without a range check, so callers must pass values of real categories.
    for (int value : values) selected.push_back(static_cast<LoyaltyProviderCategory>(value));
    SelectedLoyaltyProviderCategories = std::move(selected);
}

std::vector<int> LoyaltyFavoritesManager::GetSelected() const {
    // An empty selection is reported as the single value -1, so the result always has at least one
    // element.
    if (SelectedLoyaltyProviderCategories.empty()) return {-1};
    std::vector<int> values;
    values.reserve(SelectedLoyaltyProviderCategories.size());
    for (LoyaltyProviderCategory category : SelectedLoyaltyProviderCategories) values.push_back(static_cast<int>(category));
    return values;
}

// Cards

void LoyaltyFavoritesManager::ReloadCards() {
    try {
        // When loading throws, the assignment never happens, so the cards already in memory
        // survive. The flag is cleared only after a successful load, which lets saving resume once
        // the stored value is readable again.
        allSavedCards = UserSettingsController::Load<CardDictionary>(SAVED_CARDS_KEY, {});
        cardsUnreadable_ = false;
    } catch (const std::exception& e) {
        cardsUnreadable_ = true;
        Engine::Log::Error(std::string("LoyaltyFavoritesManager: ") + e.what(), Object());
    }
}

void LoyaltyFavoritesManager::SaveCards() {
    // Writing now would overwrite stored cards that could not be read with whatever happens to be
    // in memory. Callers are not told of this or of a failed write; they go on to log and raise
    // their events.
    if (cardsUnreadable_) {
        Engine::Log::Error("LoyaltyFavoritesManager: the saved cards in the settings file cannot be read; not replacing them",
                           Object());
        return;
    }
    try {
        UserSettingsController::Save(SAVED_CARDS_KEY, allSavedCards);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("LoyaltyFavoritesManager: ") + e.what(), Object());
    }
}

std::pair<bool, bool> LoyaltyFavoritesManager::ContainsCardInMyList(const LoyaltyProvider& provider,
                                                                    LoyaltyGeneralType type) {
    ReloadCards();
    auto it = allSavedCards.find(CardKey(provider));
    // A type that is no card kind gives the same answer as a missing entry, so the line below has
    // only the two card kinds to tell apart.
    if (it == allSavedCards.end() || !IsCardKind(type)) return {false, false};
    return {true, type == LoyaltyGeneralType::PhysicalCard ? it->second.HasCode() : it->second.HasQRCode()};
}

std::pair<bool, bool> LoyaltyFavoritesManager::ContainsCardInFavoritesList(const LoyaltyProvider& provider) {
    ReloadCards();
    auto it = allSavedCards.find(CardKey(provider));
    if (it == allSavedCards.end()) return {false, false};
    return {true, it->second.IsFavorite};
}

std::optional<std::string> LoyaltyFavoritesManager::GetCode(const LoyaltyProvider& provider, LoyaltyGeneralType type) {
    ReloadCards();
    auto it = allSavedCards.find(CardKey(provider));
    if (it == allSavedCards.end()) return std::nullopt;
    if (type == LoyaltyGeneralType::PhysicalCard) return it->second.Code;
    if (type == LoyaltyGeneralType::DigitalCard) return it->second.QRCode;
    return std::nullopt;
}

// Shared first step of the card setters. It reloads, fills the caller's key and returns a
// reference into the dictionary, which stays valid only until the next reload; callers must finish
// with it before raising events, since a handler may query the cards.
LoyaltyFavoritesManager::LoyaltyCardData& LoyaltyFavoritesManager::EntryFor(const LoyaltyProvider& provider,
                                                                           std::string& key) {
    ReloadCards();
    key = CardKey(provider);
    auto it = allSavedCards.find(key);
    if (it != allSavedCards.end()) return it->second;
    // The values follow the field order of the struct: a new entry starts with the provider's own
    // barcode and QR code, not a favourite and with no clicks.
    LoyaltyCardData made{provider.IsUserDefined, provider.Name, provider.BarCode, provider.QRCode, false, 0};
    // Copied rather than moved, because the same entry may have to be inserted again after the
    // event.
    allSavedCards.insert_or_assign(key, made);
    OnSavedCardStateUpdated.Raise(key, true);
    // A handler that looked the cards up again took the file's copy, which lacks the new
    // entry until the caller saves.
    if (!allSavedCards.contains(key)) allSavedCards.insert_or_assign(key, std::move(made));
    // Looked up afresh, since a reload inside a handler may have replaced the dictionary's
    // contents.
    return allSavedCards[key];
}

std::pair<std::string, LoyaltyFavoritesManager::LoyaltyCardData> LoyaltyFavoritesManager::AddCardToSavedList(
    const LoyaltyProvider& provider) {
    std::string key;
    // Taken as a copy, so changes to the returned entry do not reach the dictionary. A newly made
    // entry is in memory only, and the next successful reload drops it unless the cards are saved
    // first.
    LoyaltyCardData entry = EntryFor(provider, key);
    return {key, entry};
}

void LoyaltyFavoritesManager::SetCardBarcode(const LoyaltyProvider& provider, LoyaltyGeneralType type,
                                             const std::string& code) {
    std::string key;
    LoyaltyCardData& entry = EntryFor(provider, key);
    if (type == LoyaltyGeneralType::PhysicalCard)
        entry.Code = code;
    else if (type == LoyaltyGeneralType::DigitalCard)
        entry.QRCode = code;
    // Read while the reference is still good; the logging and event below need only this copy.
    bool userDefined = entry.IsUserDefined;
    SaveCards();
    bool removed = IsBlank(code);
    LogCardEvent(removed ? "card_removed" : "card_added", provider, userDefined);
    // Raised after saving, so a handler that reloads sees the blank code. Blanking a card that had
    // no entry raises true from the entry's creation and then false here.
    if (removed) OnSavedCardStateUpdated.Raise(key, false);
}

void LoyaltyFavoritesManager::SetCardFavoriteState(const LoyaltyProvider& provider, LoyaltyGeneralType /*type*/,
                                                   bool state) {
    std::string key;
    LoyaltyCardData& entry = EntryFor(provider, key);
    entry.IsFavorite = state;
    bool userDefined = entry.IsUserDefined;
    // Saving comes before the event because handlers that query the favourite state reload from
    // settings and would otherwise read the old flag.
    SaveCards();
    LogCardEvent(state ? "card_favorited" : "card_unfavorited", provider, userDefined);
    OnCardFavoriteStateUpdated.Raise(key, state);
}

LoyaltyFavoritesManager::ProviderList LoyaltyFavoritesManager::GetCardsFromSavedList(bool mustHavePhysicalCode,
                                                                                    bool mustHaveDigitalCode,
                                                                                    bool mustBeFavorited) {
    ReloadCards();
    ProviderList stubs;
    for (const auto& [key, entry] : allSavedCards) {
        if (mustHavePhysicalCode && mustHaveDigitalCode && !entry.HasCode() && !entry.HasQRCode()) continue;
        if (mustBeFavorited && !entry.IsFavorite) continue;
        auto stub = std::make_shared<LoyaltyProvider>();
        stub->IsUserDefined = entry.IsUserDefined;
        if (entry.IsUserDefined) {
            // A user's card has no numeric id, so the full key, such as "USER_Gym", becomes its
            // custom id, and its card flags follow from which codes are filled. A provider's entry
            // gets its id from the key instead.
            stub->CustomId = key;
            stub->HasLoyaltyCard = entry.HasCode();
            stub->HasDigitalCard = entry.HasQRCode();
        } else {
            std::optional<int> id = ParseId(key);
            // A provider entry under a key that is no id (an edited file) matches no provider.
            if (!id) continue;
            stub->Id = *id;
        }
        stub->Name = entry.UserDefinedName;
        stub->BarCode = entry.Code;
        stub->QRCode = entry.QRCode;
        stub->Clicks = entry.Clicks;
        stubs.push_back(std::move(stub));
    }
    return stubs;
}

void LoyaltyFavoritesManager::AddCardClick(const std::string& key) {
    ReloadCards();
    auto it = allSavedCards.find(key);
    if (it == allSavedCards.end()) return;
    // The count is copied out before the event, as a handler that reloads would invalidate the
    // iterator. A key without an entry returned earlier, so clicks never create cards.
    int clicks = ++it->second.Clicks;
    SaveCards();
    OnCardClicksChanged.Raise(key, clicks);
}

// The id text serves as the key unchanged, because provider cards are stored under their plain
// decimal id.
void LoyaltyFavoritesManager::AddClick(const std::string& providerId) { AddCardClick(providerId); }

void LoyaltyFavoritesManager::AddCustomClick(const std::string& providerName) {
    AddCardClick(USER_KEY_PREFIX + providerName);
}

// Apps

bool LoyaltyFavoritesManager::ContainsAppInFavoritesList(const LoyaltyProvider& provider) const {
    auto it = loyaltyAppDataCollection.find(AppKey(provider));
    return it != loyaltyAppDataCollection.end() && it->second.IsFavorite;
}

std::pair<std::string, LoyaltyFavoritesManager::LoyaltyAppData> LoyaltyFavoritesManager::AddAppToSavedList(
    const LoyaltyProvider& provider) {
    std::string key = AppKey(provider);
    // Indexing creates a default entry when the app has none, without raising an event; the caller
    // receives a copy.
    LoyaltyAppData& entry = loyaltyAppDataCollection[key];
    return {key, entry};
}

// Both public app setters end here and write the same flag; only the analytics names differ.
// Switching it off keeps the entry, so its click count survives.
void LoyaltyFavoritesManager::SetAppFavorite(const LoyaltyProvider& provider, bool state, const char* onEvent,
                                             const char* offEvent) {
    std::string key = AppKey(provider);
    loyaltyAppDataCollection[key].IsFavorite = state;
    LogAppEvent(state ? onEvent : offEvent, provider);
    OnAppFavoriteStateUpdated.Raise(key, state);
}

void LoyaltyFavoritesManager::SetAppToFavoriteList(const LoyaltyProvider& provider, bool state) {
    SetAppFavorite(provider, state, "app_favorited", "app_unfavorited");
}

void LoyaltyFavoritesManager::SetAppToMyList(const LoyaltyProvider& provider, bool state) {
    SetAppFavorite(provider, state, "app_added", "app_removed");
}

LoyaltyFavoritesManager::ProviderList LoyaltyFavoritesManager::GetAppsFromSavedList(bool mustBeFavorited) const {
    ProviderList stubs;
    for (const auto& [key, entry] : loyaltyAppDataCollection) {
        if (mustBeFavorited && !entry.IsFavorite) continue;
        std::optional<int> id = ParseId(key);
        if (!id) continue;
        auto stub = std::make_shared<LoyaltyProvider>();
        stub->IsUserDefined = false;
        stub->Id = *id;
        // App entries store no name, so these objects carry only the id and clicks, and a caller
        // needing more must match them to full providers by id.
        stub->Clicks = entry.Clicks;
        stubs.push_back(std::move(stub));
    }
    return stubs;
}

void LoyaltyFavoritesManager::AddAppClick(const std::string& providerId) {
    auto it = loyaltyAppDataCollection.find(providerId);
    if (it == loyaltyAppDataCollection.end()) return;
    int clicks = ++it->second.Clicks;
    OnAppClicksChanged.Raise(providerId, clicks);
}

// Analytics

void LoyaltyFavoritesManager::LogCardEvent(const char* eventName, const LoyaltyProvider& provider, bool userDefined) {
    // The flag comes from the saved entry, not from the provider passed in. For the name "Gym" the
    // value is "[USER_Gym]" for a user's card and "[Gym]" otherwise.
    std::string value = "[" + (userDefined ? USER_KEY_PREFIX + provider.Name : provider.Name) + "]";
    EventLogging::AnalyticsEvent::Log(MODULE_NAME, eventName, value,
                                      {.clientId = provider.ClientId,
                                       .loyaltyProviderId = provider.Id,
                                       .loyaltyProviderName = provider.Name});
}

void LoyaltyFavoritesManager::LogAppEvent(const char* eventName, const LoyaltyProvider& provider) {
    EventLogging::AnalyticsEvent::Log(MODULE_NAME, eventName, "[" + provider.Name + "]",
                                      {.clientId = provider.ClientId,
                                       .loyaltyProviderId = provider.Id,
                                       .loyaltyProviderName = provider.Name});
}

}  // namespace Orvalis::User
