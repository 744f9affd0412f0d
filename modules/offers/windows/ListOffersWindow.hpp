#pragma once
// The window listing every offer of one retailer, one row per offer, rebuilt at each opening.
#include <functional>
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
    using RowBuilder = std::function<OfferControl*(Engine::SceneObject* parent)>;

    // Set on the screen resource: the hidden row as the resource shows it, and how a row like
    // it is built.
    Engine::Ref<OfferControl> controlTemplate;
    RowBuilder controlBuilder;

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
