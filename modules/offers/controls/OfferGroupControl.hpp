#pragma once
// The tile of one retailer's offers. So far it keeps the group it shows; the logo, counts,
// sale text, kind marks and buttons come with the offer group tile's own work.
#include <memory>
#include <optional>
#include <string>

#include "framework/controls/Control.hpp"
#include "modules/offers/records/OffersData_ClientDTO.hpp"

namespace Orvalis::Controls {

class OfferGroupControl : public Nimbrel::UI::Controls::Control {
public:
    using Group = UI::Views::Offers::OffersData_ClientDTO::Group;

    void Initialize(std::shared_ptr<Group> offerGroup, std::optional<std::string> storyTypeNameOverride);

    const std::shared_ptr<Group>& GetGroup() const { return group; }

private:
    std::shared_ptr<Group> group;
    std::optional<std::string> storyTypeNameOverride;
};

}  // namespace Orvalis::Controls
