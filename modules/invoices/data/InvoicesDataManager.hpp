#pragma once
// The user's invoices and the invoice screens' settings in the settings file. So far it loads
// its keys and writes them back as they came; the invoice store's operations come with the
// invoices module's own work.
#include <string>

#include "data/settings/IUserSaveable.hpp"
#include "data/settings/OrderedDictionary.hpp"
#include "data/settings/SaveableKeys.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "modules/invoices/records/Invoice.hpp"

namespace Orvalis::User {

class InvoicesDataManager : public Engine::Component, public IUserSaveable {
public:
    static inline Engine::Ref<InvoicesDataManager> Instance;

    static constexpr const char* INVOICES_KEY = "Invoices";
    static constexpr const char* MONTHLY_LIMIT_KEY = "ES3KEY_MONTHLY_LIMIT";
    static constexpr const char* SPENDING_TIMELINE_VALUE_KEY = "ES3KEY_SPENDING_TIMELINE_VALUE";
    static constexpr const char* ORDER_FILTER_TYPE_KEY = "ES3KEY_ORDER_FILTER_TYPE";
    static constexpr const char* ORDER_FILTER_STATE_KEY = "ES3KEY_ORDER_FILTER_STATE";

    // Keyed by invoice id.
    OrderedDictionary<std::string, UI::Views::InvoicesAndGuaranteesModule::Invoice> Invoices;
    float MonthlyLimit = 0;
    int SpendingTimelineValue = 1;
    int OrderFilterType = 0;
    int OrderFilterState = 0;

    // IUserSaveable
    void Initialize() override { Instance = this; }
    bool OnSaveUserSettings() override;
    bool OnLoadUserSettings() override;

private:
    SaveableKeys keys_;
};

}  // namespace Orvalis::User
