#pragma once
// A working-hours reply: one block per retailer with its store types and stores, and the places
// a search text matched.
#include <memory>
#include <tuple>
#include <vector>

#include "data/models/Retailer.hpp"
#include "data/models/RetailerStore.hpp"
#include "data/models/RetailerStoreType.hpp"
#include "engine/json/JsonRecord.hpp"
#include "modules/working_hours/records/PlaceClientDTO.hpp"

namespace Orvalis::UI::Views::WorkingHours {

class WorkingHoursData_ClientDTO {
public:
    // One retailer's block; owned by the reply. Binding it binds the store types first, since
    // the stores look their type up among them.
    struct Group {
        std::shared_ptr<Database::Models::Retailer> Retailer;
        std::vector<std::shared_ptr<Database::Models::RetailerStoreType>> StoreTypes;
        std::vector<std::shared_ptr<Database::Models::RetailerStore>> Stores;

        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("Retailer", &Group::Retailer), Engine::Field("StoreTypes", &Group::StoreTypes),
                              Engine::Field("Stores", &Group::Stores)};
        }

        void Bind() {
            for (const auto& type : StoreTypes)
                if (type) type->Init2(*this);
            for (const auto& store : Stores)
                if (store) store->Init2(*this);
        }
    };

    std::vector<std::shared_ptr<Group>> Groups;
    std::vector<std::shared_ptr<PlaceClientDTO>> Places;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Groups", &WorkingHoursData_ClientDTO::Groups),
                          Engine::Field("Places", &WorkingHoursData_ClientDTO::Places)};
    }
};

}  // namespace Orvalis::UI::Views::WorkingHours
