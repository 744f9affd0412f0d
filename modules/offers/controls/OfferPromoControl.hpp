#pragma once
// A picture with a button over it, placed in the offers screens; it has no behaviour of its own.
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace Orvalis::UI::Controls {

class OfferPromoControl : public Nimbrel::UI::Controls::Control {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::Button> button;
};

}  // namespace Orvalis::UI::Controls
