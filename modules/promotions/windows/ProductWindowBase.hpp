#pragma once
// What the two product windows share: the retailer's logo and the picture, the validity dates,
// the sale badges, the favourite toggle (a trash can in the user's own products, where using it
// closes the window) and the button that opens the product's web page. Each Open replaces the
// product, the look of the favourite toggle, the callback and every text.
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
class SceneObject;
class Sprite;
class Text;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
class ToggleControl;
}  // namespace Nimbrel::UI::Controls
namespace Orvalis::Database::Models {
class Product;
}

namespace Orvalis::UI::Windows {

class ProductWindowBase : public Nimbrel::UI::Views::Window {
public:
    using DisplayStyle = Controls::ProductControl::DisplayStyle;

    // Set on the screen resource.
    Engine::Ref<Engine::Image> retailerImage;
    Engine::Ref<Engine::Image> productImage;
    Engine::Ref<Engine::Text> productNameText;
    Engine::Ref<Engine::Text> actionDateText;
    Engine::Ref<Engine::Text> regularPriceText;
    Engine::Ref<Engine::Text> currentPriceText;
    Engine::Ref<Engine::SceneObject> salePercentageObject;
    Engine::Ref<Engine::Text> salePercentageText;
    Engine::Ref<Engine::SceneObject> salePercentageBigObject;
    Engine::Ref<Engine::Text> salePercentageBigText;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> gotoProductUrlButton;
    Engine::Ref<Nimbrel::UI::Controls::ToggleControl> shoppingListToggleButton;  // not driven here
    Engine::Ref<Nimbrel::UI::Controls::ToggleControl> promoListToggle;
    std::shared_ptr<Engine::Sprite> trashSprite;

    // Fills the window with the product and opens it. `onFavoriteStatusChanged` is told when
    // the user changes the favourite state here.
    void Open(std::shared_ptr<Database::Models::Product> product, std::function<void()> onFavoriteStatusChanged,
              DisplayStyle displayStyle, bool fade = true);
    using Window::Open;

    const std::shared_ptr<Database::Models::Product>& Product() const { return product; }
    DisplayStyle GetDisplayStyle() const { return displayStyle; }

    // The toggle changed by the user, and the web-page button.
    void OnFavoriteToggleChanged(bool isOn);
    void OnGotoProductUrl();

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The texts of this window's layout; a null product empties them.
    virtual void FillTexts() = 0;
    virtual void FillPrices() = 0;
    static void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value);

    std::shared_ptr<Database::Models::Product> product;

private:
    void ApplyStyleLook();
    void Fill();

    DisplayStyle displayStyle = DisplayStyle::Default;
    std::function<void()> onFavoriteStatusChangedCallback;
    ProductPictures pictures_;
    std::shared_ptr<Engine::Sprite> favoriteSprite_;  // the toggle's own look, for the default style
    Engine::Connection localeConnection_ = 0;
};

}  // namespace Orvalis::UI::Windows
