#pragma once
// The separator row above one retailer's products in the favourites list: its logo and name.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Orvalis::Database::Models {
class Retailer;
}

class RetailerSeparator : public Engine::Component {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::Image> logoImage;
    Engine::Ref<Engine::Text> nameText;

    // Shows the retailer's logo (when it has one, or once it arrives) and name; with no
    // retailer nothing changes.
    void Initialize(Orvalis::Database::Models::Retailer* retailer);
};
