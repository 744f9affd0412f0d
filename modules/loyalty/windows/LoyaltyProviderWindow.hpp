#pragma once
// The details window of one provider's card or app: its logo, name and description with the
// description picture or video above or below the text, the favourite button and the link
// button (the card's web site, the app's store page). One window serves every provider.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/models/LoyaltyGeneralType.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls
namespace Orvalis::Database::Models {
class LoyaltyProvider;
}
class VideoPlayerControl;

namespace Orvalis::UI::Views::Loyalty {

class LoyaltyProviderWindow : public Nimbrel::UI::Views::Window {
public:
    using LoyaltyProvider = Database::Models::LoyaltyProvider;
    using LoyaltyGeneralType = Database::Models::LoyaltyGeneralType;

    // Set on the screen resource.
    Engine::Ref<Engine::Image> providerImage;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> nameText;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> _descriptionText;
    Engine::Ref<VideoPlayerControl> _aboveTextVideoPlayerControl;
    Engine::Ref<VideoPlayerControl> _belowTextVideoPlayerControl;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> gotoUrlButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> favoritesButton;

    // The address a kind's link opens: the store link for App, the official web site for the
    // card kinds; none unless it is an absolute http or https address.
    static std::optional<std::string> LinkOf(const LoyaltyProvider& provider, LoyaltyGeneralType type,
                                             const std::optional<std::string>& storeLink);
    // The same with the running platform's store link.
    static std::optional<std::string> LinkOf(const LoyaltyProvider& provider, LoyaltyGeneralType type);

    // Shows the provider's kind; onFavoriteStatusChanged runs after every favourite toggle.
    void Open(std::shared_ptr<LoyaltyProvider> provider, LoyaltyGeneralType type,
              std::function<void()> onFavoriteStatusChanged, bool fade);
    using Window::Open;

    void OnGotoUrlClicked();
    void ToggleFavorite();

    const std::shared_ptr<LoyaltyProvider>& Provider() const { return provider; }
    LoyaltyGeneralType Type() const { return type; }

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh(std::shared_ptr<LoyaltyProvider> value);
    void Clear();
    void ResetMedia();
    void PlaceMedia();
    void ShowLogo();
    void StopWaiting();
    bool IsFavorite() const;

    std::shared_ptr<LoyaltyProvider> provider;
    LoyaltyGeneralType type = LoyaltyGeneralType::Undefined;
    std::function<void()> onFavoriteStatusChangedCallback;
    Engine::Ref<LoyaltyProvider> logoProvider_;  // whose logo the window waits for
    Engine::Connection logoConnection_ = 0;
    bool logoWaitIsApp_ = false;
    Engine::Ref<LoyaltyProvider> imageProvider_;  // whose description picture it waits for
    Engine::Connection imageConnection_ = 0;
};

}  // namespace Orvalis::UI::Views::Loyalty
