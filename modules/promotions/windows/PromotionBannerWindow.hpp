#pragma once
// The detail window of one special promotion: its name as the title, its title and description,
// an optional banner (image or video), an optional promotion image or video above and/or below
// the description, and buttons that open its web and buy pages in the browser. Each Open
// starts from an empty window, so a reused window shows nothing of the previous promotion.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls
namespace Orvalis::Database::Models {
class SpecialPromotion;
}
class VideoPlayerControl;

namespace Orvalis::UI::Windows {

class PromotionBannerWindow : public Nimbrel::UI::Views::Window {
public:
    // Set on the screen resource; each "…Root" is shown or hidden for the element after it.
    Engine::Ref<Engine::SceneObject> _bannerVideoPlayerRoot;
    Engine::Ref<VideoPlayerControl> _bannerVideoPlayer;
    Engine::Ref<Engine::SceneObject> _openUrlButtonRoot;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _openUrlButton;
    Engine::Ref<Engine::SceneObject> _buyUrlButtonRoot;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _buyUrlButton;
    Engine::Ref<Engine::SceneObject> _descriptionTextRoot;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> _descriptionText;
    Engine::Ref<Engine::SceneObject> _promotionNameTextRoot;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> _promotionNameText;
    Engine::Ref<Engine::SceneObject> _aboveDescriptionPromotionImageVideoPlayerRoot;
    Engine::Ref<VideoPlayerControl> _aboveDescriptionPromotionImageVideoPlayer;
    Engine::Ref<Engine::SceneObject> _belowDescriptionPromotionImageVideoPlayerRoot;
    Engine::Ref<VideoPlayerControl> _belowDescriptionPromotionImageVideoPlayer;

    // Opens (always with the window's own fade) and fills the window; `fade` is not used.
    using Window::Open;
    void Open(std::shared_ptr<Database::Models::SpecialPromotion> specialPromotion, bool fade);
    const std::shared_ptr<Database::Models::SpecialPromotion>& Promotion() const { return _specialPromotion; }

    // An absolute http(s) address with a host, as a link button needs.
    static bool IsWebLink(const std::optional<std::string>& url);
    // The event both link buttons of both banner windows log; nothing without a module tag.
    static void LogGoToUrl(const Database::Models::SpecialPromotion& promotion);
    // The link buttons' labels in the current language.
    static std::string LinkLabel(bool buy);
    // Opens the address in the browser after logging; nothing for a blank one.
    static void OpenLink(const std::shared_ptr<Database::Models::SpecialPromotion>& promotion, bool buy);

    // Component
    void OnDestroy() override;

private:
    void OnBannerReady();
    void OnPromoReady(int);
    void Detach();

    std::shared_ptr<Database::Models::SpecialPromotion> _specialPromotion;
    std::weak_ptr<Database::Models::SpecialPromotion> listeningTo_;
};

}  // namespace Orvalis::UI::Windows
