#pragma once
// A second catalogue viewer: every page stacked in one vertical scroll view, each a page
// control made from a hidden template, with only the pages around the one in view downloaded
// (four at a time, as the user scrolls; a page once downloaded stays). All pages take the
// shape of the first picture that arrives, or of an A4 page when none does. The same opening,
// analytics and share as the page-by-page viewer; nothing in the app opens it, the developer
// program does. It destroys itself when it closes.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/windows/Window.hpp"

namespace Engine {
class RectTransform;
class SceneObject;
class Sprite;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
}
namespace Orvalis::Controls {
class ScrollViewControl;
}
namespace Orvalis::Database::Models {
class Catalog;
}
namespace Orvalis::UI {
class CatalogViewerPageControl;
}

namespace Orvalis::UI::Windows {

class CatalogViewerWindow : public Nimbrel::UI::Views::Window {
public:
    // Set on the screen resource.
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> shareButton;
    Engine::Ref<Orvalis::Controls::ScrollViewControl> scrollView;
    Engine::Ref<CatalogViewerPageControl> pageTemplate;  // hidden, inside the scroll content
    // Makes one more page control like the template under a parent.
    std::function<CatalogViewerPageControl*(Engine::SceneObject* parent)> pageBuilder;

    using Window::Open;
    // Opens the viewer with a page control for each page and downloads the first ones. A
    // catalogue without pages, or whose first page is not named "…0001.jpg", closes it again
    // with a log line.
    void Open(std::shared_ptr<Database::Models::Catalog> catalog);
    // Shows the share button for this file; an empty path leaves the button doing nothing.
    void EnableShare(const std::string& filePath);
    void OnShareButtonClicked();

    // The page control in view (the lowest one that shows in the scroll view), -1 for none.
    int GetVisibleItemIndex() const;
    void OnScrollValueChanged();

    const std::vector<Engine::Ref<CatalogViewerPageControl>>& PageControls() const { return pageControls; }
    const std::shared_ptr<Database::Models::Catalog>& Catalog() const { return catalog; }
    const std::string& UrlBase() const { return urlBase; }
    const std::string& ShareFilePath() const { return shareFilePath; }
    int LastVisiblePageIndex() const { return lastVisiblePageIndex; }
    bool PageHeightsAdjusted() const { return isPageControlsHeightAdjusted; }

    // Raised when the pages have taken the shape of one picture, with that picture (none: A4).
    Engine::Event<std::shared_ptr<Engine::Sprite>> OnPagesSized;

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void PrepareControls();
    void ClearPageControls();
    // Asks for the pages around `cur`; the first window also sizes the pages once it is in.
    void ShowPages(int cur, int total, bool sizeAfter);
    // Downloads the pages asked for one after the other, in the order asked.
    Engine::Routine DownloadQueued();
    void SizePages();
    void LogAnalytics(const char* eventName) const;
    void Quit(const std::string& why);

    Engine::Ref<Engine::RectTransform> scrollViewTransform;
    std::vector<Engine::Ref<CatalogViewerPageControl>> pageControls;
    std::shared_ptr<Database::Models::Catalog> catalog;
    int pageNumber = 1;
    std::string urlBase;
    bool isPendingKill = false;
    std::string shareFilePath;
    int lastVisiblePageIndex = -1;
    bool isPageControlsHeightAdjusted = false;
    Engine::Connection scrollListener_ = 0;
    static constexpr int SIZE_PAGES = -1;  // in the queue: size the pages here
    std::deque<int> queue_;
    Engine::RoutineHandle downloading_;
    bool shareListening_ = false;
};

}  // namespace Orvalis::UI::Windows
