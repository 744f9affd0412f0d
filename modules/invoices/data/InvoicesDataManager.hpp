#pragma once
// The user's invoices and guarantees, and the invoice screens' settings, in the settings file:
// the records by id, the cost calculator's monthly limit and time range, and the list
// ordering. It answers the lists' queries (kind, search text, ordering) and the cost
// calculator's query by purchase date, and raises an event for every change.
//
// A record of "Invoices" that cannot be read is left out of the store (and logged) but kept
// as it stands in the file, so that a later save writes it back instead of losing it; the other
// records load and save as usual. Settings outside their range load as their defaults.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/settings/OrderedDictionary.hpp"
#include "data/settings/UserSaveable.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/json/JsonCodec.hpp"
#include "modules/invoices/data/StoredInvoices.hpp"
#include "modules/invoices/records/Invoice.hpp"
#include "modules/invoices/records/InvoiceOrderingFilterState.hpp"
#include "modules/invoices/records/InvoiceOrderingFilterType.hpp"

namespace Orvalis::User {

class InvoicesDataManager : public UserSaveable<InvoicesDataManager> {
public:
    using Invoice = UI::Views::InvoicesAndGuaranteesModule::Invoice;
    using InvoiceContentType = UI::Views::InvoicesAndGuaranteesModule::InvoiceContentType;
    using InvoiceOrderingFilterType = UI::Views::InvoicesAndGuaranteesModule::InvoiceOrderingFilterType;
    using InvoiceOrderingFilterState = UI::Views::InvoicesAndGuaranteesModule::InvoiceOrderingFilterState;

    static inline Engine::Ref<InvoicesDataManager> Instance;

    static constexpr int DEFAULT_SPENDINGS_TIMELINE_VALUE = 1;  // month
    static constexpr int MAX_SPENDINGS_TIMELINE_VALUE = 2;      // 0 week, 1 month, 2 year

    // Keyed by invoice id.
    OrderedDictionary<std::string, Invoice> Invoices;
    Engine::Event<Invoice> OnInvoiceAddedOrUpdated;
    Engine::Event<Invoice> OnInvoiceRemoved;  // with the removed record
    Engine::Event<> OnSearchFiltersApplied;   // the lists must query again
    Engine::Event<float> OnCurrentMonthlyLimitChanged;
    Engine::Event<int> OnCurrentSpendingsTimelineValueChanged;

    float CurrentMonthlyLimit() const { return currentMonthlyLimit; }
    int CurrentSpendingsTimelineValue() const { return currentSpendingsTimelineValue; }
    int CurrentOrderingFilterType() const { return currentOrderingFilterType; }
    int CurrentOrderingFilterState() const { return currentOrderingFilterState; }

    // Stores a valid record under its Id (replacing one with that id) and raises
    // OnInvoiceAddedOrUpdated; an invalid one is refused with an error log. Nothing is saved
    // to the file here.
    void AddOrUpdateInvoice(const Invoice& invoice);
    // False when no record has the id; the record's photographs are the caller's to delete.
    bool RemoveInvoice(const std::string& id);
    // The valid records of the kind (InvoiceAndGuarantee counts as both; asking for it gives
    // only that kind; none gives every kind) whose title, store or brand contains the search
    // key, in the current ordering. Ties keep a fixed order: by Id.
    std::vector<Invoice> GetInvoices(std::optional<InvoiceContentType> typeToGet, const std::string& searchText) const;
    // The valid records bought from start to end, both included; in no particular order.
    std::vector<Invoice> GetInvoicesInDateTimeRange(Engine::DateTime start, Engine::DateTime end) const;

    // Both only tell the lists to query again.
    void ApplySearchFilters() { OnSearchFiltersApplied.Raise(); }
    void ClearAndApplySearchFilters() { OnSearchFiltersApplied.Raise(); }
    // Ignored when negative, not finite, or the current limit.
    void SetCurrentMonthlyLimit(float monthlyLimit);
    // Ignored when negative or the current value.
    void SetCurrentSpendingsTimelineValue(int value);
    // Stores both and raises OnSearchFiltersApplied, also when nothing changed.
    void SetCurrentOrderFilter(InvoiceOrderingFilterType type, InvoiceOrderingFilterState state);

    // IUserSaveable
    bool OnSaveUserSettings() override;

    static auto SavedKeys() {
        using M = InvoicesDataManager;
        return std::tuple{Saved("Invoices", &M::storedInvoices, {}, &M::ReadStoredInvoices),
                          Saved("ES3KEY_MONTHLY_LIMIT", &M::currentMonthlyLimit, 0.f, &M::CheckMonthlyLimit),
                          Saved("ES3KEY_SPENDING_TIMELINE_VALUE", &M::currentSpendingsTimelineValue,
                                DEFAULT_SPENDINGS_TIMELINE_VALUE, &M::CheckSpendingsTimelineValue),
                          Saved("ES3KEY_ORDER_FILTER_TYPE", &M::currentOrderingFilterType, 0, &M::CheckOrderingFilterType),
                          Saved("ES3KEY_ORDER_FILTER_STATE", &M::currentOrderingFilterState, 0, &M::CheckOrderingFilterState)};
    }

private:
    void ReadStoredInvoices();
    void CheckMonthlyLimit();
    void CheckSpendingsTimelineValue();
    void CheckOrderingFilterType();
    void CheckOrderingFilterState();
    // Whether `a` comes before `b` in the current ordering (Id breaks ties).
    bool Before(const Invoice& a, const Invoice& b) const;

    StoredInvoices storedInvoices;
    // Records of the file that did not read, by id, as they stand there.
    OrderedDictionary<std::string, Engine::JsonValue> unreadableInvoices;
    float currentMonthlyLimit = 0;  // euro; 0 until the user enters one
    int currentSpendingsTimelineValue = DEFAULT_SPENDINGS_TIMELINE_VALUE;
    int currentOrderingFilterType = 0;
    int currentOrderingFilterState = 0;
};

}  // namespace Orvalis::User
