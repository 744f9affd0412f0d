#pragma once
// The window of one product of the sponsored layout: the retailer's logo, the picture, the
// plain name, the brand, the description, the validity dates and both prices in euro.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"
#include "modules/promotions/controls/ProductControl.hpp"
#include "modules/promotions/windows/ProductPictures.hpp"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Orvalis::UI::Windows {

class SponsoredProductWindow : public Nimbrel::UI::Views::Window {
public:
    using DisplayStyle = Controls::ProductControl::DisplayStyle;

    // Set on the screen resource.
    Engine::Ref<Engine::Image> retailerImage;
    Engine::Ref<Engine::Image> productImage;
    Engine::Ref<Engine::Text> productNameText;
    Engine::Ref<Engine::Text> productBrandNameText;
    Engine::Ref<Engine::Text> productDescriptionText;
    Engine::Ref<Engine::Text> actionDateText;
    Engine::Ref<Engine::Text> regularPriceText;
    Engine::Ref<Engine::Text> currentPriceText;

    void Open(std::shared_ptr<Database::Models::Product> product, std::function<void()> onFavoriteStatusChanged,
              DisplayStyle displayStyle);
    using Window::Open;

    const std::shared_ptr<Database::Models::Product>& Product() const { return product; }

    // Component
    void OnDestroy() override;

private:
    void Fill();

    std::shared_ptr<Database::Models::Product> product;
    DisplayStyle displayStyle = DisplayStyle::Default;
    std::function<void()> onFavoriteStatusChangedCallback;
    ProductPictures pictures_;
};

}  // namespace Orvalis::UI::Windows
