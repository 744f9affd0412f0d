#include "modules/offers/controls/OfferGroupControl.hpp"

namespace Orvalis::Controls {

void OfferGroupControl::Initialize(std::shared_ptr<Group> offerGroup, std::optional<std::string> nameOverride) {
    group = std::move(offerGroup);
    storyTypeNameOverride = std::move(nameOverride);
}

}  // namespace Orvalis::Controls
