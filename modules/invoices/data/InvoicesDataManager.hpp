#pragma once
// The user's invoices and the invoice screens' settings in the settings file.
#include <string>
#include <tuple>

#include "data/settings/OrderedDictionary.hpp"
#include "data/settings/UserSaveable.hpp"
#include "engine/core/Ref.hpp"
#include "modules/invoices/records/Invoice.hpp"

namespace Orvalis::User {

class InvoicesDataManager : public UserSaveable<InvoicesDataManager> {
public:
    static inline Engine::Ref<InvoicesDataManager> Instance;

    // Keyed by invoice id.
    OrderedDictionary<std::string, UI::Views::InvoicesAndGuaranteesModule::Invoice> Invoices;
    float currentMonthlyLimit = 0;          // euro; 0 until the user enters one
    int currentSpendingsTimelineValue = 1;  // 0 week, 1 month, 2 year
    int currentOrderingFilterType = 0;
    int currentOrderingFilterState = 0;

    static auto SavedKeys() {
        using M = InvoicesDataManager;
        return std::tuple{Saved("Invoices", &M::Invoices), Saved("ES3KEY_MONTHLY_LIMIT", &M::currentMonthlyLimit, 0.f),
                          Saved("ES3KEY_SPENDING_TIMELINE_VALUE", &M::currentSpendingsTimelineValue, 1),
                          Saved("ES3KEY_ORDER_FILTER_TYPE", &M::currentOrderingFilterType, 0),
                          Saved("ES3KEY_ORDER_FILTER_STATE", &M::currentOrderingFilterState, 0)};
    }
};

}  // namespace Orvalis::User
