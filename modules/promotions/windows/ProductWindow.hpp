#pragma once
// The window of one product of the regular layout: the retailer's logo, the picture, the name
// with its description, the validity dates and both prices with their kuna amounts, labelled
// in the app language.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"
#include "modules/promotions/controls/ProductControl.hpp"
#include "modules/promotions/windows/ProductPictures.hpp"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
namespace Orvalis::Database::Models {
class Product;
}

namespace Orvalis::UI::Windows {

class ProductWindow : public Nimbrel::UI::Views::Window {
public:
    using DisplayStyle = Controls::ProductControl::DisplayStyle;

    // Set on the screen resource.
    Engine::Ref<Engine::Image> retailerImage;
    Engine::Ref<Engine::Image> productImage;
    Engine::Ref<Engine::Text> productNameText;
    Engine::Ref<Engine::Text> actionDateText;
    Engine::Ref<Engine::Text> regularPriceText;
    Engine::Ref<Engine::Text> currentPriceText;

    // Fills the window with the product and opens it. `onFavoriteStatusChanged` is told when
    // the user changes the favourite state here.
    void Open(std::shared_ptr<Database::Models::Product> product, std::function<void()> onFavoriteStatusChanged,
              DisplayStyle displayStyle);
    using Window::Open;

    const std::shared_ptr<Database::Models::Product>& Product() const { return product; }

    // "Trenutna cijena: <b><color="red">2,00€</color></b><b><color="red"> (15,07kn)</color></b>"
    // and "Redovna cijena: 12,49€ (94,11kn)", English labels and a point for English; empty
    // without the price.
    static std::string CurrentPriceText(const Database::Models::Product& product, bool english);
    static std::string RegularPriceText(const Database::Models::Product& product, bool english);

    // Component
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Fill();
    void FillPrices();

    std::shared_ptr<Database::Models::Product> product;
    DisplayStyle displayStyle = DisplayStyle::Default;
    std::function<void()> onFavoriteStatusChangedCallback;
    ProductPictures pictures_;
    Engine::Connection localeConnection_ = 0;
};

}  // namespace Orvalis::UI::Windows
