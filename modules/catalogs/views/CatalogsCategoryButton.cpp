/*
 * Switches a category button between its own colours and the disabled one, and wires its click to
 * match. Enable may be called again and again, with each call replacing the previous callback and
 * state. The original colours are read from the graphics once, before Paint first overwrites them.
 */
#include "modules/catalogs/views/CatalogsCategoryButton.hpp"

#include <string>
#include <utility>

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/json/EnumNames.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"

namespace Orvalis::UI::Views::Catalogs {

void CatalogsCategoryButton::Enable(int count, Callback callback) {
    // Read on a later call, after Paint(false), the disabled colour would be taken for the
    // button's own.
    if (!isInitialized) {
        if (Engine::Image* background = backgroundImage.Get()) defaultColor = background->GetColor();
        if (Engine::Image* icon = iconImage.Get()) iconDefaultColor_ = icon->GetColor();
        if (Engine::Text* label = text.Get()) textDefaultColor_ = label->GetColor();
        isInitialized = true;
    }
    Engine::Button* tap = button.Get();
    // Without this, a button enabled three times would log and call back three times for one tap.
    if (tap) tap->onClick.RemoveAllListeners();
    isEnabled_ = count > 0;
    if (!isEnabled_) {
        Paint(false);
    } else {
        Paint(true);
        if (tap)
            tap->onClick.AddListener(this, [this, callback = std::move(callback)] {
                if (analyticsEnabled)
                    EventLogging::AnalyticsEvent::Log("catalogs_module", "home_category_button_click",
                                                      std::string(Engine::EnumToName(category)), {});
                if (callback) callback(category);
            });
    }
    // A count of zero or less leaves the button with no listener and not interactable.
    if (tap) tap->SetInteractable(isEnabled_);
}

void CatalogsCategoryButton::Paint(bool enabled) {
    if (Engine::Image* background = backgroundImage.Get()) background->SetColor(enabled ? defaultColor : disabledColor);
    if (Engine::Image* icon = iconImage.Get()) icon->SetColor(enabled ? iconDefaultColor_ : disabledColor);
    if (Engine::Text* label = text.Get()) label->SetColor(enabled ? textDefaultColor_ : disabledColor);
}

}  // namespace Orvalis::UI::Views::Catalogs
