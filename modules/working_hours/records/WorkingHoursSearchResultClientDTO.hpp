#pragma once
// The answer of a store search: flat lists of stores, places, store types and retailers. A
// store finds its retailer and type among the lists by id when it is bound.
#include <memory>
#include <tuple>
#include <vector>

#include "data/models/Retailer.hpp"
#include "data/models/RetailerStore.hpp"
#include "data/models/RetailerStoreType.hpp"
#include "engine/json/JsonRecord.hpp"
#include "modules/working_hours/records/PlaceClientDTO.hpp"

namespace Orvalis::UI::Views::WorkingHours {

class WorkingHoursSearchResultClientDTO {
public:
    std::vector<std::shared_ptr<Database::Models::RetailerStore>> Stores;
    std::vector<std::shared_ptr<PlaceClientDTO>> Places;
    std::vector<std::shared_ptr<Database::Models::RetailerStoreType>> RetailerStoreTypes;
    std::vector<std::shared_ptr<Database::Models::Retailer>> Retailers;

    static constexpr auto JsonFields() {
        using R = WorkingHoursSearchResultClientDTO;
        return std::tuple{Engine::Field("Stores", &R::Stores), Engine::Field("Places", &R::Places),
                          Engine::Field("RetailerStoreTypes", &R::RetailerStoreTypes),
                          Engine::Field("Retailers", &R::Retailers)};
    }

    // Each store bound to the first retailer and store type of the lists with its ids; none
    // where the answer lacks one.
    void Bind() {
        for (const auto& store : Stores) {
            if (!store) continue;
            Database::Models::Retailer* retailer = nullptr;
            for (const auto& candidate : Retailers)
                if (candidate && candidate->Id == store->RetailerId) {
                    retailer = candidate.get();
                    break;
                }
            Database::Models::RetailerStoreType* type = nullptr;
            for (const auto& candidate : RetailerStoreTypes)
                if (candidate && candidate->Id == store->RetailerStoreTypeId) {
                    type = candidate.get();
                    break;
                }
            store->Init_FromSearch(retailer, type);
        }
    }
};

}  // namespace Orvalis::UI::Views::WorkingHours
