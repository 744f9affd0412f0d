#pragma once
// The tile of one product on promotion: the retailer's logo, the picture, the name (or the
// sponsored name under its header), the regular price, the promotional price as euros and
// cents, the sale badges, the favourite toggle and the information button. A tap opens the
// product window when the retailer allows it. Lists reuse a tile for many products: every
// Initialize leaves no trace of the one before (texts, pictures, subscriptions, queued texts).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Sprite;
class Text;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ToggleControl;
}
namespace Orvalis::Database::Models {
class Product;
class Retailer;
}  // namespace Orvalis::Database::Models
namespace Orvalis::UI::Misc {
class LoadingIndicator;
}

namespace Orvalis::UI::Controls {

class ProductControl : public Nimbrel::UI::Controls::Control {
public:
    // Default: lists of products on promotion; PromoList: the user's own products.
    enum class DisplayStyle : int { Default = 0, PromoList = 1 };

    // A text waiting to be put into its field.
    struct TextData {
        TextData(Engine::Ref<Engine::Text> textComponent, std::string text)
            : TextComponent(std::move(textComponent)), Text(std::move(text)) {}
        Engine::Ref<Engine::Text> TextComponent;
        std::string Text;
    };

    static constexpr const char* CENTS_SUFFIX = "\n€";
    static constexpr const char* SALE_PERCENT_PREFIX = "-";
    static constexpr const char* SALE_PERCENT_SUFFIX = "%";
    static constexpr const char* TEXT_ROUTINE = "TextCRT";

    // Product ids whose "products_scroll" was logged since the last ClearShownIds; shared by
    // every tile.
    static inline std::vector<int> shownIds;

    // Set on the screen resource.
    Engine::Ref<Engine::RectTransform> rect;
    Engine::Ref<Engine::Image> retailerLogoImage;
    Engine::Ref<Engine::Image> productImage;
    Engine::Ref<Engine::Text> productNameText;
    Engine::Ref<Engine::Text> regularPriceText;
    Engine::Ref<Engine::Text> sponsoredProductNameText;
    Engine::Ref<Engine::Text> sponsoredProductNameHeaderText;
    Engine::Ref<Engine::SceneObject> salePercentageObject;
    Engine::Ref<Engine::Text> salePercentageText;
    Engine::Ref<Engine::SceneObject> salePercentageBigObject;
    Engine::Ref<Engine::Text> salePercentageBigText;
    Engine::Ref<Engine::Text> currentPriceEuroText;
    Engine::Ref<Engine::Text> currentPriceEuroTextComma;
    Engine::Ref<Engine::Text> currentPriceCentText;
    Engine::Ref<Engine::Button> backgroundButton;
    Engine::Ref<Nimbrel::UI::Controls::ToggleControl> promoListToggle;
    std::shared_ptr<Engine::Sprite> trashSprite;
    Engine::Ref<Orvalis::UI::Misc::LoadingIndicator> loadingIndicator;
    Engine::Ref<Engine::Button> infoButton;
    bool analyticsEnabled = false;
    std::string parameterName;  // the click event's name; blank logs none
    bool _applyTextChangesImmediately = true;

    void Initialize(std::shared_ptr<Database::Models::Product> product, std::function<void()> onPromoListStatusChangedCallback,
                    DisplayStyle displayStyle);
    static void ClearShownIds() { shownIds.clear(); }

    Engine::RectTransform* Rect() const { return rect.Get(); }
    Engine::Text* ProductNameText() const { return productNameText.Get(); }
    Engine::Text* SponsoredProductNameText() const { return sponsoredProductNameText.Get(); }
    Engine::Text* SponsoredProductNameHeaderText() const { return sponsoredProductNameHeaderText.Get(); }
    const std::shared_ptr<Database::Models::Product>& Product() const { return product; }
    DisplayStyle GetDisplayStyle() const { return displayStyle; }
    int QueuedTextCount() const { return static_cast<int>(_listToApply.size()); }

    // What the tile does on a tap, a change of the favourite toggle, the product windows'
    // favourite report and the information button (the screen wires them on creation).
    void OnTap();
    void OnFavoriteToggleChanged(bool isOn);
    void OnWindowFavoriteStatusChanged();
    void OnInfoButtonClick();

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Refresh(std::shared_ptr<Database::Models::Product> newProduct);
    void Clear();
    void StopWaitingForPictures();
    void ShowLogo(const Database::Models::Retailer& retailer);
    void ApplyText(const TextData& data);
    void SetText(const Engine::Ref<Engine::Text>& field, std::string text);
    Engine::Routine TextCRT();
    bool IsFavorite() const;
    void LogProductEvent(const std::string& moduleName, const std::string& eventName) const;

    std::shared_ptr<Database::Models::Product> product;
    DisplayStyle displayStyle = DisplayStyle::Default;
    std::function<void()> onPromoListStatusChangedCallback;
    std::vector<TextData> _listToApply;
    Engine::Ref<Database::Models::Product> imageProduct_;    // whose picture the tile waits for
    Engine::Ref<Database::Models::Retailer> logoRetailer_;   // whose logo the tile waits for
    Engine::Connection imageConnection_ = 0;
    Engine::Connection logoConnection_ = 0;
};

}  // namespace Orvalis::UI::Controls
