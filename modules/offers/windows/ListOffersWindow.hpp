#pragma once
// The window listing every offer of one retailer, one row per offer, rebuilt at each opening.
#include <memory>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Orvalis::Controls {
class ScrollViewControl;
}
namespace Orvalis::Database::Models {
class Offer;
class Retailer;
}  // namespace Orvalis::Database::Models
class OfferControl;

namespace Orvalis::UI::Windows {

class ListOffersWindow : public Nimbrel::UI::Views::Window {
public:
    // Set on the screen resource.
    Engine::Ref<Orvalis::Controls::ScrollViewControl> scrollView;
    Engine::Ref<OfferControl> controlTemplate;  // hidden; cloned for each row

    void Open(std::shared_ptr<Database::Models::Retailer> retailer,
              const std::vector<std::shared_ptr<Database::Models::Offer>>& offers, bool fade);
    using Window::Open;

    // The live rows, in offer order.
    std::vector<OfferControl*> Controls() const;

    // Component
    void Awake() override;

private:
    std::vector<Engine::Ref<OfferControl>> controls;
};

}  // namespace Orvalis::UI::Windows
