/*
 * Shows one store in full: logo, type, name, phone, a week of hours, a favorite toggle and a
 * button to its web page. Opening resets the controls, fills them from the store and logs the
 * view; the two handlers attached on waking act later on whichever store is held then. Day rows
 * come from StoreHoursText and are joined into one text with the address and the time of the last
 * data update. The web address test decides both whether the button shows and whether a click
 * opens anything.
 */
#include "modules/working_hours/windows/WorkingHoursRetailerStoreDetailsWindow.hpp"

#include <algorithm>
#include <cctype>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/Retailer.hpp"
#include "data/models/RetailerStore.hpp"
#include "data/models/RetailerStoreType.hpp"
#include "engine/device/ExternalOpener.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/utilities/DateTimeUtility.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "modules/working_hours/controls/AsyncImage.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/windows/ClickableLink.hpp"
#include "modules/working_hours/windows/StoreHoursText.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::UI::Windows {

namespace {

using ApplicationManagement::Locale;

// Without a localization controller the texts are Croatian.
Locale CurrentLocale() {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->CurrentLocale() : Locale::HR;
}

std::string Trim(const std::string& text) { return ExtensionMethods::TryTrim(text); }

// Continuing after the inserted text matters here: replacing "-" with " - " would otherwise find
// its own hyphen again and never end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Matches are found in a lower-case copy of equal length, so their positions can cut the original
// text.
std::string ReplaceClosedAnyCase(const std::string& text, const std::string& with) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = lower.find("closed"); at != std::string::npos; at = lower.find("closed", from)) {
        out += text.substr(from, at - from) + with;
        from = at + 6;
    }
    return out + text.substr(from);
}

}  // namespace

// Accepts http and https in any letter case and requires a host after the scheme. The text is
// judged trimmed, so callers must trim it too before opening it.
bool WorkingHoursRetailerStoreDetailsWindow::IsWebAddress(const std::string& url) {
    std::string text = Trim(url);
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A search from the end limited to position 0 is a test for a prefix. The result is the length
    // of the scheme, 8 or 7, and 0 means neither was found.
    std::size_t start = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (start == 0 || text.size() <= start) return false;
    // Blanks and control characters inside the address reject it; bytes of non-ASCII letters pass.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F) return false;
    // The host ends at the first slash, question mark or hash. From "user@host:8080/path" this
    // leaves "user@host:8080", the next steps cut it to "host:8080" and then "host"; an address
    // with only a user or a port ends up empty and fails.
    std::size_t end = text.find_first_of("/?#", start);
    std::string host = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    // A bracketed IPv6 host has colons of its own, so it is left whole.
    if (auto colon = host.rfind(':'); colon != std::string::npos && host.find(']') == std::string::npos) host = host.substr(0, colon);
    return !host.empty();
}

void WorkingHoursRetailerStoreDetailsWindow::OutDayData(const RetailerStore& retailerStore, Engine::DateTime currentDateTime,
                                                        int daysToAdd, bool addDayLabel, std::string& label,
                                                        bool& isSundayOrHoliday) {
    StoreHoursText::Row row = StoreHoursText::DayRow(retailerStore, currentDateTime, daysToAdd, addDayLabel, CurrentLocale());
    label = std::move(row.label);
    isSundayOrHoliday = row.isSundayOrHoliday;
}

std::string WorkingHoursRetailerStoreDetailsWindow::DetailsText(const RetailerStore& s, bool showSundayOnly,
                                                                Engine::DateTime now) {
    bool english = CurrentLocale() == Locale::EN;
    std::string rows;
    // The rows run from today through the next six days, so the list starts with today and not
    // with a fixed weekday.
    for (int d = 0; d < 7; ++d) {
        std::string label;
        bool sundayOrHoliday = false;
        OutDayData(s, now, d, true, label, sundayOrHoliday);
        if (showSundayOnly) {
            // Filtered rows each end with a line break, since the first one to pass is not known
            // beforehand; the full list puts breaks between rows.
            if (sundayOrHoliday) rows += label + "\n";
        } else {
            rows += (d > 0 ? "\n" : "") + label;
        }
    }
    // Spacing is added to the finished rows, after the ranges have been read: "08:00-20:00"
    // becomes "08:00 - 20:00". Hyphens in holiday names are spaced as well.
    ReplaceAll(rows, "-", " - ");
    // Hours written as "closed" in small letters pass the row formatter unchanged, because its
    // test is case-sensitive; this step colours and translates them.
    if (showSundayOnly)
        rows = ReplaceClosedAnyCase(rows, std::string("<color=red>") + (english ? "Closed" : "Zatvoreno") + "</color>");
    std::string updated;
    // Without a retailer the update label stays, followed by no time.
    if (Database::Models::Retailer* retailer = s.Retailer.Get())
        updated = Utility::DateTimeUtility::GetUserFriendlyFileNameWithTime(retailer->LastStoresDataParseDateTime);
    std::string header = english ? "<b>Address:</b>\n" : "<b>Adresa:</b>\n";
    std::string title = showSundayOnly ? (english ? "\n\n<b>This working Sunday/Holiday:</b>\n"
                                                  : "\n\n<b>Radno vrijeme nedjeljom i praznikom:</b>\n")
                                       : (english ? "\n\n<b>Working hours:</b>\n" : "\n\n<b>Radno vrijeme:</b>\n");
    std::string updatedLabel = english ? "\n\nUpdated: " : "\n\nOsvježeno: ";
    return header + s.Address + ", " + s.GetZipCodeAndCity() + title + rows + updatedLabel + updated;
}

void WorkingHoursRetailerStoreDetailsWindow::Awake() {
    Window::Awake();
    // Attached once on waking. The handlers read the held store when they run, so opening the
    // window for another store needs no new listeners.
    if (auto* button = gotoProductUrlButton.Get()) button->OnClick().AddListener([this] { OnGotoProductUrlButtonClickEventHandler(); });
    if (auto* toggle = favoritesToggle.Get())
        toggle->OnValueChanged().AddListener([this](bool value) { OnFavoritesToggleValueChangedEventHandler(value); });
}

void WorkingHoursRetailerStoreDetailsWindow::Open(std::shared_ptr<RetailerStore> retailerStore, bool showSundayOnly, bool fade) {
    Window::Open(fade);
    // The store is replaced and the controls are emptied before the null check, so a null store
    // leaves a blank window and not the previous store's data.
    store = std::move(retailerStore);
    if (auto* logo = logoAsyncImage.Get()) logo->Clear();
    for (auto* text : {typeText.Get(), nameText.Get(), phoneText.Get(), detailsText.Get()})
        if (text) text->SetText("");
    if (auto* button = gotoProductUrlButton.Get()) button->Object()->SetActive(false);
    // Must not notify: the new store is already held, so the handler would take this reset as the
    // user removing it from the favorites and log that.
    if (auto* toggle = favoritesToggle.Get()) toggle->SetIsOnWithoutNotify(false);
    if (!store) return;

    if (auto* logo = logoAsyncImage.Get()) logo->AssignRetailerLogo(store);
    if (auto* text = typeText.Get())
        text->SetText(store->RetailerStoreType ? store->RetailerStoreType->Name : std::string());
    // Name and phone take the button's background colour, or white when there is no button.
    Engine::Color linkColour = gotoProductUrlButton ? gotoProductUrlButton->BackgroundColor() : Engine::Color::White();
    if (auto* link = nameLink.Get())
        link->SetData(Trim(store->Name),
                      Trim(store->Address) + ", " + Trim(store->City) + " " + Trim(store->ZipCode) + ", " + Trim(store->CountryCode));
    if (auto* text = nameText.Get()) text->SetTextColor(linkColour);
    if (auto* link = phoneLink.Get()) link->SetData(Trim(store->Phone), Trim(store->Phone));
    if (auto* text = phoneText.Get()) text->SetTextColor(linkColour);
    auto* favorites = Orvalis::WorkingHours::WorkingHoursFavoritesManager::Instance.Get();
    if (auto* toggle = favoritesToggle.Get()) toggle->SetIsOnWithoutNotify(favorites && favorites->ContainsRetailerStore(store->Handle));
    // Logged under a fixed module name, whereas the click and toggle events use the tag of the
    // current module.
    LogStoreEvent("working_hours_module", showSundayOnly ? "store_window_sunday_or_holidays_only" : "store_window");
    if (auto* text = detailsText.Get()) text->SetText(DetailsText(*store, showSundayOnly, Engine::DateTime::Now()));
    // The same test guards the click handler, so a visible button has an address to open.
    if (auto* button = gotoProductUrlButton.Get()) button->Object()->SetActive(IsWebAddress(store->WebPageUrl));
}

// Does nothing without a store. A missing retailer leaves its client and name fields at their
// defaults, while the store's own fields are still filled.
void WorkingHoursRetailerStoreDetailsWindow::LogStoreEvent(const std::string& moduleName, const std::string& eventName) const {
    if (!store) return;
    EventLogging::AnalyticsEventDetails details;
    Database::Models::Retailer* retailer = store->Retailer.Get();
    if (retailer) {
        details.clientId = retailer->ClientId;
        details.retailerName = retailer->Name;
    }
    details.retailerId = store->RetailerId;
    details.retailerStoreId = store->Id;
    details.retailerStoreName = store->Name;
    // A store without a type logs empty brackets, so the label keeps its three parts.
    std::string type = store->RetailerStoreType ? store->RetailerStoreType->Name : std::string();
    EventLogging::AnalyticsEvent::Log(moduleName, eventName, "[" + type + "] [" + store->City + "] [" + store->Address + "]",
                                      details);
}

void WorkingHoursRetailerStoreDetailsWindow::OnGotoProductUrlButtonClickEventHandler() {
    if (!store || !IsWebAddress(store->WebPageUrl)) return;
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    LogStoreEvent(app ? app->CurrentModuleTag() : "root", "store_window_goto_url");
    Engine::ExternalOpener::Open(Trim(store->WebPageUrl));
}

// Runs when the toggle is switched, not when Open sets it silently. The event is logged even if
// there is no favorites manager to store the change.
void WorkingHoursRetailerStoreDetailsWindow::OnFavoritesToggleValueChangedEventHandler(bool value) {
    if (!store) return;
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    std::string module = app ? app->CurrentModuleTag() : "root";
    auto* favorites = Orvalis::WorkingHours::WorkingHoursFavoritesManager::Instance.Get();
    if (value) {
        LogStoreEvent(module, "store_favorited");
        if (favorites) favorites->AddRetailerStoreToFavorite(store->Handle);
    } else {
        LogStoreEvent(module, "store_unfavorited");
        if (favorites) favorites->RemoveRetailerStoreFromFavorite(store->Handle);
    }
}

}  // namespace Orvalis::UI::Windows
