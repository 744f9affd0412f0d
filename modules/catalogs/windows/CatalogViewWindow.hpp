#pragma once
// The page-by-page viewer of a catalogue: page pictures named after the first page's
// ("…0001.jpg", "…0002.jpg", …), downloaded in order, with previous and next buttons and a
// share button for a file that the caller offers (the leaflet of favourite products).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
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
class Catalog;
}

namespace Orvalis::UI::Windows {

class CatalogViewWindow : public Nimbrel::UI::Views::Window {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::Image> pageImage;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> previousButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> nextButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> shareButton;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> pageNumberText;

    using Window::Open;
    // Opens the viewer on the catalogue's first page and downloads its pages; a catalogue
    // without pages closes it again at once. The share button hides until EnableShare.
    void Open(std::shared_ptr<Database::Models::Catalog> catalog);
    // Shows the share button for this file; an empty path leaves the button doing nothing.
    void EnableShare(const std::string& filePath);

    void ShowPage(int index);
    void NextPage() { ShowPage(currentPage + 1); }
    void PreviousPage() { ShowPage(currentPage - 1); }
    void Share();

    int CurrentPage() const { return currentPage; }
    int PageCount() const { return static_cast<int>(pages.size()); }
    // The page's picture once downloaded, else null.
    std::shared_ptr<Engine::Sprite> Page(int index) const;
    const std::shared_ptr<Database::Models::Catalog>& Catalog() const { return catalog; }
    const std::string& ShareFilePath() const { return shareFilePath; }

    // The picture path of page `number` (from 1): the first page's path with its "0001"
    // replaced by the four-digit number; nothing when the path names no first page.
    static std::optional<std::string> PagePath(const std::string& page1Path, int number);
    // "[retailer] [name]", or "[/] [name]" without a retailer.
    static std::string AnalyticsValue(const Database::Models::Catalog& catalog);

    // Component
    void Awake() override;

protected:
    void OnViewClosed() override;

private:
    Engine::Routine DownloadPages(std::uint64_t generation);
    void RefreshPage();

    std::shared_ptr<Database::Models::Catalog> catalog;
    std::vector<std::shared_ptr<Engine::Sprite>> pages;
    int currentPage = 0;
    std::string shareFilePath;
    std::uint64_t generation = 0;  // a newer Open makes an older download's pages stale
};

}  // namespace Orvalis::UI::Windows
