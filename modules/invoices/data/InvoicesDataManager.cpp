/*
 * Holds the user's invoices in memory by Id, answers the lists' queries and moves the records to
 * and from the saved settings. Changes go into the Invoices map first and are then announced by an
 * event, so listeners find the store already up to date. Queries return copies; GetInvoices
 * filters them and sorts them with Before, which follows the ordering kept as two plain integers.
 * Records that cannot be read on loading are held apart in their raw form and written back on
 * saving. The Check methods bring stored settings that are out of range back to usable values.
 */
#include "modules/invoices/data/InvoicesDataManager.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "data/controller/ILocaleReader.hpp"
#include "engine/core/Log.hpp"
#include "engine/json/JsonRecord.hpp"
#include "framework/utilities/IDUtility.hpp"

namespace Orvalis::User {

namespace {

using Utility::Identifiers::IDUtility;
using Type = InvoicesDataManager::InvoiceOrderingFilterType;
using State = InvoicesDataManager::InvoiceOrderingFilterState;

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

// Titles compare as the app's language sorts them (Croatian: c, č, ć, d, dž, đ ...).
const icu::Collator* TitleCollator() {
    // One collator per language, created on first use and then kept, since a sort asks for it at
    // every comparison. The language is read on each call, so a switch takes effect at the next
    // comparison.
    static std::unique_ptr<icu::Collator> croatian, english;
    const bool inEnglish = Database::Controller::ILocaleReader::EnglishNow();
    std::unique_ptr<icu::Collator>& collator = inEnglish ? english : croatian;
    if (!collator) {
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale(inEnglish ? "en" : "hr"), status));
        // Left empty after a failure: the caller falls back to plain comparison, and the next call
        // tries again.
        if (U_FAILURE(status)) collator.reset();
    }
    return collator.get();
}

int CompareTitles(const std::string& a, const std::string& b) {
    if (const icu::Collator* collator = TitleCollator()) {
        UErrorCode status = U_ZERO_ERROR;
        UCollationResult result = collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                        icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
        if (U_SUCCESS(status)) return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
    }
    // Without a working collator the titles compare byte by byte, which still gives a consistent
    // order for the sort.
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

// A key that may be missing, and where missing keys go.
template <class K>
int CompareKeys(const std::optional<K>& a, const std::optional<K>& b, bool largestFirst) {
    // Decided before largestFirst is looked at, so turning the order round does not bring records
    // without a key to the top.
    if (!a || !b) return a ? -1 : b ? 1 : 0;  // a missing key comes last either way
    if (*a == *b) return 0;
    const bool less = *a < *b;
    // Negative puts a first. For a = 3 and b = 5, less is true: smallest first gives -1, largest
    // first gives 1.
    return (less != largestFirst) ? -1 : 1;
}

// When the guarantee runs out: the purchase date plus the guarantee's months.
std::optional<Engine::DateTime> GuaranteeExpiration(const InvoicesDataManager::Invoice& invoice) {
    auto bought = invoice.PurchaseDateAndTime();
    auto months = invoice.GuaranteeLength();
    // With either part missing there is no expiry date, and CompareKeys then places the record
    // last.
    if (!bought || !months) return std::nullopt;
    return bought->AddMonths(*months);
}

std::optional<std::string> TitleKey(const InvoicesDataManager::Invoice& invoice) {
    // A title of spaces alone counts as missing, so it sorts after the real titles and not before
    // them.
    if (!invoice.Title || IsBlank(*invoice.Title)) return std::nullopt;
    return invoice.Title;
}

}  // namespace

void InvoicesDataManager::AddOrUpdateInvoice(const Invoice& invoice) {
    // The Id is dereferenced below on the strength of this check. A refused record is logged, and
    // no event is raised.
    if (!invoice.IsValid()) {
        Engine::Log::Error("AddOrUpdateInvoice: Invoice not valid", Object());
        return;
    }
    Invoices.insert_or_assign(*invoice.Id, invoice);
    OnInvoiceAddedOrUpdated.Raise(invoice);
}

bool InvoicesDataManager::RemoveInvoice(const std::string& id) {
    auto it = Invoices.find(id);
    if (it == Invoices.end()) return false;
    // Moved out before the entry is erased, so that listeners still get the whole record when it
    // is no longer in the store.
    Invoice removed = std::move(it->second);
    Invoices.erase(id);
    // A record of that id kept unread from the file goes too: the user removed the invoice.
    unreadableInvoices.erase(id);
    OnInvoiceRemoved.Raise(removed);
    return true;
}

// Tells whether a comes before b. The chosen key decides first, and equal keys fall back to the
// Id, so records with different Ids have a fixed order whatever order the map gives them in.
bool InvoicesDataManager::Before(const Invoice& a, const Invoice& b) const {
    int order = 0;
    const auto type = static_cast<Type>(currentOrderingFilterType);
    const auto state = static_cast<State>(currentOrderingFilterState);
    // Zero in either setting means no ordering was chosen; the list then runs by title, with
    // untitled records last.
    if (currentOrderingFilterType == 0 || currentOrderingFilterState == 0) {
        auto ta = TitleKey(a), tb = TitleKey(b);
        order = (!ta || !tb) ? (ta ? -1 : tb ? 1 : 0) : CompareTitles(*ta, *tb);
    } else if (state == State::Descending || state == State::Ascending) {
        const bool largestFirst = state == State::Ascending;
        switch (type) {
            case Type::Name: {
                auto ta = TitleKey(a), tb = TitleKey(b);
                // Missing titles are settled apart from the comparison, so that negating it for
                // the other direction leaves them at the end.
                if (!ta || !tb) order = ta ? -1 : tb ? 1 : 0;
                else order = largestFirst ? -CompareTitles(*ta, *tb) : CompareTitles(*ta, *tb);
                break;
            }
            case Type::PurchaseDate:
                order = CompareKeys(a.PurchaseDateAndTime(), b.PurchaseDateAndTime(), largestFirst);
                break;
            case Type::GuaranteeExpirationDate:
                order = CompareKeys(GuaranteeExpiration(a), GuaranteeExpiration(b), largestFirst);
                break;
            case Type::Cost:
                // A record without a price counts as 0 and is sorted among the others, unlike a
                // missing date, which goes last.
                order = CompareKeys(std::optional(a.Price().value_or(Engine::Decimal(0))),
                                    std::optional(b.Price().value_or(Engine::Decimal(0))), largestFirst);
                break;
            default:
                break;  // no ordering of its own: by Id only
        }
    }
    if (order != 0) return order < 0;
    return a.Id < b.Id;
}

std::vector<InvoicesDataManager::Invoice> InvoicesDataManager::GetInvoices(std::optional<InvoiceContentType> typeToGet,
                                                                           const std::string& searchText) const {
    // The search text and the fields go through the same conversion, so they are compared in the
    // same form. The key may stand anywhere within the title, store or brand.
    const std::string key = IDUtility::ToSearchable(searchText);
    const bool everyText = IsBlank(key);
    auto matches = [&key](const std::optional<std::string>& field) {
        return field && IDUtility::ToSearchable(*field).find(key) != std::string::npos;
    };
    std::vector<Invoice> found;
    for (const auto& [id, invoice] : Invoices) {
        if (!invoice.IsValid()) continue;
        // A record that is both invoice and guarantee passes for either requested type; without a
        // requested type every valid record passes.
        if (typeToGet && invoice.ContentType != *typeToGet && invoice.ContentType != InvoiceContentType::InvoiceAndGuarantee)
            continue;
        if (!everyText && !matches(invoice.Title) && !matches(invoice.Store) && !matches(invoice.Brand)) continue;
        found.push_back(invoice);
    }
    std::stable_sort(found.begin(), found.end(), [this](const Invoice& a, const Invoice& b) { return Before(a, b); });
    return found;
}

std::vector<InvoicesDataManager::Invoice> InvoicesDataManager::GetInvoicesInDateTimeRange(Engine::DateTime start,
                                                                                          Engine::DateTime end) const {
    std::vector<Invoice> found;
    for (const auto& [id, invoice] : Invoices) {
        if (!invoice.IsValid()) continue;
        auto bought = invoice.PurchaseDateAndTime();
        // Both ends are included, and a record without a purchase date is left out. If start lies
        // after end, nothing is found.
        if (bought && bought->Ticks() >= start.Ticks() && bought->Ticks() <= end.Ticks()) found.push_back(invoice);
    }
    return found;
}

void InvoicesDataManager::SetCurrentMonthlyLimit(float monthlyLimit) {
    // The finite test is needed by itself: NaN compares false with everything, so it would pass
    // the other two tests and be stored.
    if (!std::isfinite(monthlyLimit) || monthlyLimit < 0 || monthlyLimit == currentMonthlyLimit) return;
    currentMonthlyLimit = monthlyLimit;
    OnCurrentMonthlyLimitChanged.Raise(monthlyLimit);
}

void InvoicesDataManager::SetCurrentSpendingsTimelineValue(int value) {
    if (value < 0 || value == currentSpendingsTimelineValue) return;
    currentSpendingsTimelineValue = value;
    OnCurrentSpendingsTimelineValueChanged.Raise(value);
}

void InvoicesDataManager::SetCurrentOrderFilter(InvoiceOrderingFilterType type, InvoiceOrderingFilterState state) {
    currentOrderingFilterType = static_cast<int>(type);
    currentOrderingFilterState = static_cast<int>(state);
    // Raised even when the ordering is unchanged, so each call makes the listeners refresh.
    OnSearchFiltersApplied.Raise();
}

bool InvoicesDataManager::OnSaveUserSettings() {
    // Rebuilt from scratch at each save, so removed invoices do not linger in what is written.
    storedInvoices.records.clear();
    for (const auto& [id, invoice] : Invoices)
        storedInvoices.records.insert_or_assign(id, Engine::JsonRecord::Encode(invoice, Engine::JsonEncodeOptions{.writeNulls = true}));
    // The unread records go back as they were loaded, but where a readable invoice now has the
    // same id, that one wins.
    for (const auto& [id, raw] : unreadableInvoices)
        if (!storedInvoices.records.contains(id)) storedInvoices.records.insert_or_assign(id, raw);
    return UserSaveable::OnSaveUserSettings();
}

void InvoicesDataManager::ReadStoredInvoices() {
    Invoices.clear();
    unreadableInvoices.clear();
    for (const auto& [id, raw] : storedInvoices.records) {
        auto invoice = Engine::JsonRecord::FromJson<Invoice>(raw);
        // One bad record does not stop the load: it is logged and set aside, and the rest are
        // still read.
        if (invoice) {
            Invoices.insert_or_assign(id, std::move(invoice).Value());
        } else {
            Engine::Log::Error("InvoicesDataManager: the invoice \"" + id + "\" cannot be read (" + invoice.Error() +
                                   "); it is left out and stays in the settings file as it is",
                               Object());
            unreadableInvoices.insert_or_assign(id, raw);
        }
    }
    // From here on the two maps hold the data; the encoded copy is filled again by
    // OnSaveUserSettings.
    storedInvoices.records.clear();
}

void InvoicesDataManager::CheckMonthlyLimit() {
    // No event is raised here, unlike in SetCurrentMonthlyLimit; a negative or non-finite limit
    // simply becomes 0.
    if (!std::isfinite(currentMonthlyLimit) || currentMonthlyLimit < 0) currentMonthlyLimit = 0;
}

void InvoicesDataManager::CheckSpendingsTimelineValue() {
    if (currentSpendingsTimelineValue < 0 || currentSpendingsTimelineValue > MAX_SPENDINGS_TIMELINE_VALUE)
        currentSpendingsTimelineValue = DEFAULT_SPENDINGS_TIMELINE_VALUE;
}

void InvoicesDataManager::CheckOrderingFilterType() {
    // Before casts this number to the enum, so a value outside its range goes back to 0, the
    // ordering by title.
    if (currentOrderingFilterType < 0 || currentOrderingFilterType > static_cast<int>(Type::Cost))
        currentOrderingFilterType = 0;
}

void InvoicesDataManager::CheckOrderingFilterState() {
    if (currentOrderingFilterState < 0 || currentOrderingFilterState > static_cast<int>(State::Ascending))
        currentOrderingFilterState = 0;
}

}  // namespace Orvalis::User
