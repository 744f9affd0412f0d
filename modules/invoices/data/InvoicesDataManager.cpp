#include "modules/invoices/data/InvoicesDataManager.hpp"

#include <exception>

#include "engine/core/Log.hpp"

namespace Orvalis::User {

using UI::Views::InvoicesAndGuaranteesModule::Invoice;

bool InvoicesDataManager::OnSaveUserSettings() {
    try {
        keys_.Save(INVOICES_KEY, Invoices);
        keys_.Save(MONTHLY_LIMIT_KEY, MonthlyLimit);
        keys_.Save(SPENDING_TIMELINE_VALUE_KEY, SpendingTimelineValue);
        keys_.Save(ORDER_FILTER_TYPE_KEY, OrderFilterType);
        keys_.Save(ORDER_FILTER_STATE_KEY, OrderFilterState);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("InvoicesDataManager: ") + e.what(), Object());
        return false;
    }
}

bool InvoicesDataManager::OnLoadUserSettings() {
    try {
        keys_.BeginLoad();
        Invoices = keys_.Load(INVOICES_KEY, OrderedDictionary<std::string, Invoice>{});
        MonthlyLimit = keys_.Load(MONTHLY_LIMIT_KEY, 0.f);
        SpendingTimelineValue = keys_.Load(SPENDING_TIMELINE_VALUE_KEY, 1);
        OrderFilterType = keys_.Load(ORDER_FILTER_TYPE_KEY, 0);
        OrderFilterState = keys_.Load(ORDER_FILTER_STATE_KEY, 0);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("InvoicesDataManager: ") + e.what(), Object());
        return false;
    }
}

}  // namespace Orvalis::User
