#pragma once
// The tile of one retailer in every offers list: the retailer's logo, the number of offers,
// the group's sale text and the kinds of offers it holds, the top and sponsored marks, the
// favourite-retailer toggle and the expiring-soon icon. It logs each retailer once per list
// load and opens the retailer's offers: the offer window for a single offer, else the list.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"
#include "modules/offers/records/OffersData_ClientDTO.hpp"

namespace Engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls
namespace Orvalis::UI::Misc {
class LoadingIndicator;
}
class ExpiresSoonIcon;

namespace Orvalis::Controls {

class OfferGroupControl : public Nimbrel::UI::Controls::Control {
public:
    using Group = UI::Views::Offers::OffersData_ClientDTO::Group;

    // Retailer ids logged as "retailers_scroll" since the last ClearShownIds; shared by all tiles.
    static inline std::vector<int> shownIds;

    // Set on the screen resource.
    Engine::Ref<Engine::RectTransform> rect;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> logo;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> detailsText;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> favoritesButton;
    Engine::Ref<ExpiresSoonIcon> expiresSoonIcon;
    Engine::Ref<Engine::SceneObject> topOfferBackground;
    Engine::Ref<Engine::SceneObject> topOfferForeground;
    Engine::Ref<Engine::SceneObject> sponsoredOfferBackground;
    Engine::Ref<Engine::SceneObject> sponsoredOfferForeground;
    Engine::Ref<Orvalis::UI::Misc::LoadingIndicator> loadingIndicator;

    // Binds the tile to a group; every caller passes no override of the kinds line.
    void Initialize(std::shared_ptr<Group> offerGroup, std::optional<std::string> storyTypeNameOverride);
    static void ClearShownIds() { shownIds.clear(); }
    // Restarts the expiring-soon icon when `shownMember` is this tile's rect.
    void PlayExpiresSoonAnimation(Engine::RectTransform* shownMember);
    void PlayExpiresSoonAnimation();

    // The kinds the offers hold, localised and in their fixed order; " " when none.
    static std::string KindsLine(const Group& group);

    void OnClick();
    void OnFavoriteClick();

    const std::shared_ptr<Group>& GetGroup() const { return group; }
    Engine::RectTransform* Rect() const { return rect.Get(); }

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void StopWaitingForLogo();
    void ShowLogo(const Database::Models::Retailer& retailer);
    void ShowFavorite(bool favorite);
    bool IsFavorite() const;

    std::shared_ptr<Group> group;
    Engine::Ref<Database::Models::Retailer> logoRetailer_;  // whose logo the tile waits for
    Engine::Connection logoConnection_ = 0;
};

}  // namespace Orvalis::Controls
