#pragma once
// The offers retailer filter window. So far only its list entry is here, which the retailer
// rows of the recycling list bind; the window itself comes with the offers filters' own work.
#include <memory>
#include <utility>

#include "data/models/Retailer.hpp"
#include "engine/core/Event.hpp"

namespace Orvalis::UI::Windows {

class OffersRetailersFilterWindow {
public:
    // One listed retailer and whether it is selected; the window and the row share one object.
    class RetailerData {
    public:
        RetailerData(std::shared_ptr<Database::Models::Retailer> retailer, bool isSelected)
            : Retailer(std::move(retailer)), isSelected(isSelected) {}

        std::shared_ptr<Database::Models::Retailer> Retailer;
        Engine::Event<bool> OnSelectedChanged;

        bool IsSelected() const { return isSelected; }
        // Raises OnSelectedChanged also when the value stays the same.
        void SetIsSelected(bool value) {
            isSelected = value;
            OnSelectedChanged.Raise(value);
        }

    private:
        bool isSelected;
    };
};

}  // namespace Orvalis::UI::Windows
