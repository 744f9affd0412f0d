#pragma once
// The page-by-page viewer of a catalogue. Its pages are pictures named after the first page's
// ("…0001.jpg", "…0002.jpg", …), downloaded one after another in the background. One page at a
// time with previous and next, a swipe, pinch, wheel and double-tap zoom with panning, a page
// counter, a grid of thumbnails and a share button for a file the caller offers (the leaflet
// of favourite products). It shows without fade or slide and destroys itself whenever it
// closes, so every opening works on a fresh copy of its resource.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/windows/Window.hpp"

namespace Engine {
class Image;
class SceneObject;
class Sprite;
class Texture2D;
}  // namespace Engine

namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls

namespace Orvalis::Database::Models {
class Catalog;
}
namespace Orvalis::UI::Controls {
class CatalogViewPageController;
}
class CatalogPageGridViewControl;

namespace Orvalis::UI::Windows {

class CatalogViewWindow : public Nimbrel::UI::Views::Window {
public:
    static constexpr const char* PAGE1_SUFFIX = "0001.jpg";

    // Set on the screen resource.
    bool _addDelayToPageDownload = false;
    int _delayToPageDownloadTime = 10000;  // milliseconds
    Engine::AnimationCurve _pageSwapAnimationCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float _pageSwapTime = 0.3f;  // seconds
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _pageViewButtonControl;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _gridViewButtonControl;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _nextPageButtonControl;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _previousPageButtonControl;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _shareButtonControl;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> _currentPageTextControl;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> _catalogNameHeaderTextControl;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> _returnButtonControl;
    Engine::Ref<Engine::Image> _currentPageImage;  // its first child is the loading placeholder
    Engine::Ref<Engine::SceneObject> _pagePreviewInGridPrefab;  // inactive; thumbnails go beside it
    Engine::Ref<Engine::SceneObject> _pageViewerRootGO;
    Engine::Ref<Engine::SceneObject> _pageGridViewerRootGO;
    // The resource's builders: another page image like _currentPageImage (with its
    // placeholder child) for the outgoing page of a turn, and a thumbnail under a parent.
    std::function<Engine::Image*(Engine::SceneObject* parent)> pageBuilder;
    std::function<CatalogPageGridViewControl*(Engine::SceneObject* parent)> thumbnailBuilder;

    // The 0-based index of each page picture that arrives, failed ones too.
    Engine::Event<int> OnPageDownloaded;

    using Window::Open;
    // Opens the viewer on the catalogue's first page and downloads its pages; a catalogue
    // without pages (or whose first page is not named "…0001.jpg") closes it at once. The
    // share button hides until EnableShare.
    void Open(std::shared_ptr<Database::Models::Catalog> catalog);
    // Shows the share button for this file; an empty path leaves the button doing nothing.
    void EnableShare(const std::string& filePath);
    // Null for an index outside the pages or a page not (or not successfully) downloaded.
    // A page far from the one shown is decoded again from its file bytes when asked for.
    std::shared_ptr<Engine::Sprite> GetPageSpriteAtIndex(int index) const;
    // The grid's copy of a page, at most THUMBNAIL_WIDTH pixels wide; null as above.
    std::shared_ptr<Engine::Sprite> GetPageThumbnailAtIndex(int index) const;
    // Decoded page pictures held at this moment (the grid's copies apart).
    int DecodedPageCount() const;

    // Only the pages this close to the one shown (or turned to) stay decoded; the others are
    // held as their file bytes and a thumbnail, so a long catalogue fits in memory.
    static constexpr int PAGES_KEPT_DECODED = 2;
    static constexpr int THUMBNAIL_WIDTH = 360;

    // Button and gesture handlers.
    void OnReturnButtonClicked();
    void OnPreviousButtonClicked();
    void OnNextButtonClicked();
    void OnPageSwiped(int direction);
    void OnGridViewButtonClicked();
    void OnPageViewButtonClicked();
    void OnPagePreviewButtonClicked(int pageIndex);
    void OnShareButtonClicked();

    int CurrentPageIndex() const { return _currentPageIndex; }
    int TargetPageIndex() const { return _targetPageIndex; }
    int TotalPageCount() const { return _catalogTotalPageCount; }
    bool PageTurnRunning() const { return static_cast<bool>(_targetPageIndexChangedCRT); }
    bool GridShown() const;
    Controls::CatalogViewPageController* PageController() const { return _currentCatalogPageViewController.Get(); }
    const std::vector<Engine::Ref<CatalogPageGridViewControl>>& Thumbnails() const { return thumbnails_; }
    const std::shared_ptr<Database::Models::Catalog>& Catalog() const { return _catalog; }
    const std::string& ShareFilePath() const { return _shareFilePath; }

    // The base the page names are made from: the first page's path without its trailing
    // "0001.jpg"; nothing when it does not end so.
    static std::optional<std::string> PageBase(const std::string& page1Path);
    // base + the page number with at least four digits + ".jpg".
    static std::string PagePath(const std::string& base, int number);
    // "[retailer] [name]", or "[/] [name]" without a retailer.
    static std::string AnalyticsValue(const Database::Models::Catalog& catalog);

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine PageChange(int target);
    Engine::Task<void> DownloadPages(int startPage);
    void TargetPageIndexChanged();
    void OnPageArrived(int index);
    void ShowPage(Engine::Image& image, int index);
    void SizePlaceholder(Engine::Image& image);
    void SetPageView(bool pages);
    void ResetController();
    void StopEverything();
    void OnWindowStateChanged(Window* window, bool isOpen, bool wasOpen);
    void LogAnalytics(const char* eventName) const;
    bool Alive() const;

    void OnPictureArrived(int index, std::shared_ptr<Engine::Texture2D> texture, std::vector<unsigned char> bytes);
    void ReleaseFarPages();

    // Decoded pages; a page released to its bytes is decoded again on demand.
    mutable std::vector<std::shared_ptr<Engine::Sprite>> _pageSpriteArray;
    std::vector<std::shared_ptr<const std::vector<unsigned char>>> pageBytes_;
    std::vector<bool> pageDecoding_;  // a page being decoded again on a worker
    std::vector<std::shared_ptr<Engine::Sprite>> thumbnailSprites_;
    std::shared_ptr<Database::Models::Catalog> _catalog;
    int _catalogTotalPageCount = 0;
    int _currentPageIndex = -1;
    int _targetPageIndex = 0;
    Engine::RoutineHandle _targetPageIndexChangedCRT;
    Engine::Ref<Controls::CatalogViewPageController> _currentCatalogPageViewController;
    std::string _shareFilePath;
    bool _gridViewSetup = false;
    std::vector<Engine::Ref<CatalogPageGridViewControl>> thumbnails_;
    std::shared_ptr<Engine::Sprite> placeholderPicture_;  // what the page image held at start
    Engine::Connection windowStateListener_ = 0;
    bool opened_ = false;
    bool shareListening_ = false;  // a second EnableShare must not share twice a click
};

}  // namespace Orvalis::UI::Windows
