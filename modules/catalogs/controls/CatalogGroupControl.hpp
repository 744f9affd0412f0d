#pragma once
// The tile of one retailer's catalogues in the catalogue lists: logo, name and number of
// catalogues, the favourite button and the sponsored marks, filled from its entry. It logs
// each retailer once per list filling and opens the retailer's catalogue list.
#include <memory>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"
#include "modules/catalogs/records/CatalogsData_ClientDTO.hpp"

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

namespace Orvalis::Controls {

class CatalogGroupControl : public Nimbrel::UI::Controls::Control {
public:
    using Group = UI::Views::Catalogs::CatalogsData_ClientDTO::Group;

    // Retailer ids whose "retailers_scroll" event was logged since the last ClearShownIds.
    static inline std::vector<int> shownIds;

    // Set on the screen resource.
    Engine::Ref<Engine::RectTransform> rect;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> logo;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> info;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> favoritesButton;
    Engine::Ref<Engine::SceneObject> _sponsoredBackgroundRoot;
    Engine::Ref<Engine::SceneObject> _sponsoredForegroundRoot;
    Engine::Ref<Orvalis::UI::Misc::LoadingIndicator> loadingIndicator;

    // Shows a retailer's block; none (or one without a retailer) empties the tile.
    void Initialize(std::shared_ptr<Group> catalogGroup);
    static void ClearShownIds() { shownIds.clear(); }

    void OnClick();
    void OnFavoriteClick();

    const std::shared_ptr<Group>& GetGroup() const { return group; }
    Engine::RectTransform* Rect() const { return rect.Get(); }

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopWaitingForLogo();
    void ShowLogo(const Database::Models::Retailer& retailer);
    void ShowInfo();
    void OnLocaleChanged();
    // The marks belong to the lists that have no sponsored heading of their own.
    static bool SponsoredMarksWanted();

    std::shared_ptr<Group> group;
    Engine::Ref<Database::Models::Retailer> logoRetailer_;  // whose logo the tile waits for
    Engine::Connection logoConnection_ = 0;
};

}  // namespace Orvalis::Controls
