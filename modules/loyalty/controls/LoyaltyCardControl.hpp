#pragma once
// A tile of the user's card and app grids: the provider's logo (or its name), the no-code
// overlay of a card without a saved code and, in the favourites grids, the favourite button.
// A card tile shows the card's code, or starts a scan when none is saved; an app tile counts
// a click and opens the app's store page.
#include <functional>
#include <memory>

#include "data/models/LoyaltyGeneralType.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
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

class LoyaltyCardControl : public Engine::Component {
public:
    using LoyaltyProvider = Database::Models::LoyaltyProvider;
    using LoyaltyGeneralType = Database::Models::LoyaltyGeneralType;

    // Set on the screen resource; any may be absent.
    Engine::Ref<Engine::SceneObject> noCodeOverlayImage;
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Image> logoImage;
    Engine::Ref<Engine::SceneObject> logoImageOverlay;
    Engine::Ref<Engine::Text> providerNameText;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Orvalis::UI::Misc::LoadingIndicator> loadingIndicator;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> favoritesButton;
    Engine::Ref<Engine::RectTransform> rect;
    bool favoriteButtonIsShown = false;
    Engine::Ref<Engine::SceneObject> typeBarcode;
    Engine::Ref<Engine::SceneObject> typeQRCode;

    void Initialize(std::shared_ptr<LoyaltyProvider> provider, LoyaltyGeneralType type, bool showFavoritesButton,
                    std::function<void(LoyaltyCardControl*)> onFavoriteButtonClickedCallback);

    // A card's code view or scan; an app's click and store page.
    void OnClicked();
    void ToggleFavorite();

    const std::shared_ptr<LoyaltyProvider>& Provider() const { return provider; }
    LoyaltyGeneralType Type() const { return type; }
    Engine::RectTransform* Rect() const { return rect.Get(); }

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowFavoriteFlag();
    void ShowLogo();
    void StopWaitingForLogo();
    void RefreshNoCodeOverlay();
    void OnScanned(bool success, const std::string& code);

    std::shared_ptr<LoyaltyProvider> provider;
    LoyaltyGeneralType type = LoyaltyGeneralType::Undefined;
    std::function<void(LoyaltyCardControl*)> onFavoriteButtonClickedCallback;
    Engine::Ref<LoyaltyProvider> logoProvider_;  // whose logo the tile waits for
    Engine::Connection logoConnection_ = 0;
    bool logoWaitIsApp_ = false;
};

}  // namespace Orvalis::UI::Views::Loyalty
