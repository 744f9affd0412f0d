#pragma once
// One thumbnail of the catalogue viewer's grid: the page's picture (or a loading mark until
// the page arrives) and its number; a click asks the viewer for that page.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Image;
class SceneObject;
class Sprite;
}  // namespace Engine
namespace Orvalis::UI::Windows {
class CatalogViewWindow;
}
namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls

class CatalogPageGridViewControl : public Engine::Component {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::Image> _pagePreviewImage;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> _pageNumberTextControl;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _pageButton;
    Engine::Ref<Engine::SceneObject> _loadingIndicator;

    Engine::Event<int> OnPageButtonClicked;

    // Shows the picture, or waits for the viewer's page with this index.
    void Initialize(int pageIndex, std::shared_ptr<Engine::Sprite> sprite);
    void OnPageSpriteDownloadedPostInit(int index);
    void OnButtonClick();
    void OverrideSetSprite(std::shared_ptr<Engine::Sprite> sprite);

    int PageIndex() const { return _pageIndex; }
    bool Loading() const;

    // Component
    void OnDestroy() override;

private:
    void Show(std::shared_ptr<Engine::Sprite> sprite);
    void StopListening();

    int _pageIndex = -1;
    Engine::Ref<Orvalis::UI::Windows::CatalogViewWindow> viewer_;
    Engine::Connection pageListener_ = 0;
};
