#pragma once
// A loyalty provider row of the loyalty lists: the card or app logo, the name, the kind mark,
// the favourite button, the details button and the action button (scan a card, download an
// app), filled from its provider.
#include <memory>
#include <string>
#include <vector>

#include "data/models/LoyaltyGeneralType.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
}
namespace Orvalis::UI::Misc {
class LoadingIndicator;
}
namespace Orvalis::Database::Models {
class LoyaltyProvider;
}

namespace Orvalis::UI::Views::Loyalty {

class LoyaltyProviderControl : public Nimbrel::UI::Controls::Control {
public:
    using LoyaltyGeneralType = Database::Models::LoyaltyGeneralType;

    static constexpr Engine::Vector2 CARD_LOGO_SIZE{280, 186};
    static constexpr Engine::Vector2 APP_LOGO_SIZE{186, 186};

    // Provider ids whose row was logged as seen since the last ClearShownIds; one list for
    // cards and apps.
    static inline std::vector<int> shownIds;

    // Set on the screen resource.
    Engine::Ref<Engine::Button> detailsButton;
    Engine::Ref<Engine::Text> nameText;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> scanButton;
    Engine::Ref<Engine::RectTransform> cardLogoImageHolder;
    Engine::Ref<Engine::Image> cardLogoImage;
    Engine::Ref<Orvalis::UI::Misc::LoadingIndicator> cardLoadingIndicator;
    Engine::Ref<Engine::RectTransform> appLogoImageHolder;
    Engine::Ref<Engine::Image> appLogoImage;
    Engine::Ref<Orvalis::UI::Misc::LoadingIndicator> appLoadingIndicator;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> favoritesButton;
    Engine::Ref<Engine::Image> typeImage;
    std::shared_ptr<Engine::Sprite> typeBarcodeSprite;
    std::shared_ptr<Engine::Sprite> typeQRCodeSprite;
    Engine::Ref<Engine::RectTransform> rect;

    void Initialize(std::shared_ptr<Database::Models::LoyaltyProvider> provider, LoyaltyGeneralType type);
    static void ClearShownIds() { shownIds.clear(); }

    const std::shared_ptr<Database::Models::LoyaltyProvider>& Provider() const { return provider; }
    LoyaltyGeneralType Type() const { return type; }
    Engine::RectTransform* Rect() const { return rect.Get(); }

    // The action button: a card's scan, an app's store page.
    void OnActionClicked();
    // The details window of the row's kind (nothing without a description).
    void OnDetailsClicked();
    void ToggleFavorite();

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnFavoriteStateChanged(const std::string& key, bool state);
    void ShowFavoriteFlag();
    void StopListeningToFavorites();
    void StopWaitingForLogo();
    void ShowLogo(bool app);
    void LogShown(const char* eventName);

    std::shared_ptr<Database::Models::LoyaltyProvider> provider;
    LoyaltyGeneralType type = LoyaltyGeneralType::Undefined;
    Engine::Ref<Database::Models::LoyaltyProvider> logoProvider_;  // whose logo the row waits for
    Engine::Connection logoConnection_ = 0;
    bool logoWaitIsApp_ = false;
};

}  // namespace Orvalis::UI::Views::Loyalty
