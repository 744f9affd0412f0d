#pragma once
// One button of the catalogue category grid: clickable, in its own colours, while its
// category holds catalogues; greyed out and dead while it holds none.
#include <functional>

#include "data/models/CatalogCategory.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Orvalis::UI::Views::Catalogs {

class CatalogsCategoryButton : public Engine::Component {
public:
    using Callback = std::function<void(CatalogCategory)>;

    // Set on the screen resource.
    Engine::Ref<Engine::RectTransform> rect;
    CatalogCategory category = CatalogCategory::Home;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Image> iconImage;
    Engine::Ref<Engine::Text> text;
    Engine::Color disabledColor{1, 1, 1, 1};
    bool analyticsEnabled = true;

    Engine::RectTransform* Rect() const { return rect.Get(); }
    CatalogCategory Category() const { return category; }
    bool IsEnabled() const { return isEnabled_; }

    // Enabled exactly when `count` > 0; a click then logs the category and calls `callback`.
    void Enable(int count, Callback callback);

private:
    void Paint(bool enabled);

    Engine::Color defaultColor{1, 1, 1, 1};
    // The icon and the label keep their own colours while enabled, so they stay readable on
    // the background.
    Engine::Color iconDefaultColor_{1, 1, 1, 1};
    Engine::Color textDefaultColor_{1, 1, 1, 1};
    bool isInitialized = false;
    bool isEnabled_ = false;
};

}  // namespace Orvalis::UI::Views::Catalogs
