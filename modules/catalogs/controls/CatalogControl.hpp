#pragma once
// One catalogue row of a retailer's catalogue list: the first page, the name with the dates
// it is valid, the description and the retailer's logo; its button opens the catalogue in the
// page viewer.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Image;
}
namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls
namespace Orvalis::Database::Models {
class Catalog;
class Retailer;
}  // namespace Orvalis::Database::Models
namespace Orvalis::UI::Misc {
class LoadingIndicator;
}

class CatalogControl : public Engine::Component {
public:
    using Catalog = Orvalis::Database::Models::Catalog;

    // Set on the screen resource.
    Engine::Ref<Engine::Image> catalogImage;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> nameText;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> descriptionText;
    Engine::Ref<Engine::Image> retailerLogoImage;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> openPdfButton;
    Engine::Ref<Orvalis::UI::Misc::LoadingIndicator> loadingIndicator;

    void Initialize(std::shared_ptr<Catalog> catalog);
    // Opens the catalogue in the page viewer.
    void OpenPdf();

    const std::shared_ptr<Catalog>& GetCatalog() const { return catalog; }

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void StopWaiting();
    void ShowPage1(const Catalog& shown);
    void ShowLogo(const Orvalis::Database::Models::Retailer& retailer);

    std::shared_ptr<Catalog> catalog;
    // What the row still waits for; a picture for an earlier catalogue is not shown.
    Engine::Ref<Catalog> page1Catalog_;
    Engine::Connection page1Connection_ = 0;
    Engine::Ref<Orvalis::Database::Models::Retailer> logoRetailer_;
    Engine::Connection logoConnection_ = 0;
};
