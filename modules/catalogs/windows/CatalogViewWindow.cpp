#include "modules/catalogs/windows/CatalogViewWindow.hpp"

#include <algorithm>
#include <cstdio>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "data/models/Catalog.hpp"
#include "data/models/NoImage.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/utilities/ShareUtility.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "shell/app/ApplicationController.hpp"

namespace Orvalis::UI::Windows {

using Database::Controller::DatabaseContext;
using Database::Models::NoImage;

namespace {

std::string ModuleTag() {
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    return app ? app->CurrentModuleTag() : "root";
}

}  // namespace

void CatalogViewWindow::Awake() {
    Window::Awake();
    Engine::Ref<CatalogViewWindow> self(this);
    if (auto* previous = previousButton.Get()) previous->OnClick().AddListener(this, [self] {
        if (self) self->PreviousPage();
    });
    if (auto* next = nextButton.Get()) next->OnClick().AddListener(this, [self] {
        if (self) self->NextPage();
    });
    if (auto* share = shareButton.Get()) {
        share->OnClick().AddListener(this, [self] {
            if (self) self->Share();
        });
        share->Object()->SetActive(false);
    }
}

std::optional<std::string> CatalogViewWindow::PagePath(const std::string& page1Path, int number) {
    std::size_t at = page1Path.rfind("0001");
    if (at == std::string::npos || number < 1 || number > 9999) return std::nullopt;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", number);
    std::string path = page1Path;
    path.replace(at, 4, digits);
    return path;
}

std::string CatalogViewWindow::AnalyticsValue(const Database::Models::Catalog& catalog) {
    std::string retailer = catalog.Retailer ? catalog.Retailer->Name : "/";
    return "[" + retailer + "] [" + catalog.Name + "]";
}

void CatalogViewWindow::Open(std::shared_ptr<Database::Models::Catalog> opened) {
    ++generation;
    catalog = std::move(opened);
    pages.clear();
    currentPage = 0;
    shareFilePath.clear();
    if (auto* share = shareButton.Get()) share->Object()->SetActive(false);
    Window::Open(true);
    if (!catalog || catalog->PageCount.value_or(0) <= 0) {
        Close(true);
        return;
    }
    std::string title = catalog->Retailer ? catalog->Retailer->Name + " " + catalog->Name : catalog->Name;
    if (auto* header = Header()) header->SetTitleText(title);
    EventLogging::AnalyticsEvent::Log(ModuleTag(), "pdf_view", AnalyticsValue(*catalog));

    pages.resize(static_cast<std::size_t>(*catalog->PageCount));
    if (catalog->Page1) pages[0] = catalog->Page1;
    RefreshPage();
    StartRoutine(DownloadPages(generation), "DownloadPages");
}

Engine::Routine CatalogViewWindow::DownloadPages(std::uint64_t wanted) {
    DatabaseContext* client = DatabaseContext::Instance.Get();
    if (!client || !catalog) co_return;
    const std::string page1Path = catalog->Page1Path.value_or("");
    Engine::Ref<CatalogViewWindow> self(this);
    for (int index = 0; index < static_cast<int>(pages.size()); ++index) {
        if (pages[static_cast<std::size_t>(index)]) continue;
        auto path = PagePath(page1Path, index + 1);
        if (!path) {
            pages[static_cast<std::size_t>(index)] = NoImage::Sprite();
            RefreshPage();
            continue;
        }
        DatabaseContext::SpriteCallback onLoaded = [self, wanted, index](std::shared_ptr<Engine::Sprite> sprite) {
            CatalogViewWindow* window = self.Get();
            if (!window || window->generation != wanted || index >= static_cast<int>(window->pages.size())) return;
            window->pages[static_cast<std::size_t>(index)] = sprite ? std::move(sprite) : NoImage::Sprite();
            if (index == window->currentPage) window->RefreshPage();
        };
        Engine::Task<void> download = client->DownloadImage(*path, std::move(onLoaded));
        co_await download;
        if (generation != wanted) co_return;
    }
}

void CatalogViewWindow::ShowPage(int index) {
    if (pages.empty()) return;
    currentPage = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
    RefreshPage();
}

void CatalogViewWindow::RefreshPage() {
    int count = static_cast<int>(pages.size());
    if (auto* image = pageImage.Get()) {
        auto sprite = count > 0 ? pages[static_cast<std::size_t>(currentPage)] : nullptr;
        image->SetSprite(sprite);
        image->SetEnabled(sprite != nullptr);
    }
    if (auto* text = pageNumberText.Get())
        text->SetText(count > 0 ? std::to_string(currentPage + 1) + " / " + std::to_string(count) : "");
    if (auto* previous = previousButton.Get()) previous->SetInteractable(currentPage > 0);
    if (auto* next = nextButton.Get()) next->SetInteractable(currentPage + 1 < count);
}

std::shared_ptr<Engine::Sprite> CatalogViewWindow::Page(int index) const {
    if (index < 0 || index >= static_cast<int>(pages.size())) return nullptr;
    return pages[static_cast<std::size_t>(index)];
}

void CatalogViewWindow::EnableShare(const std::string& filePath) {
    shareFilePath = filePath;
    if (auto* share = shareButton.Get()) share->Object()->SetActive(true);
}

void CatalogViewWindow::Share() {
    if (shareFilePath.empty() || !catalog) return;
    Utility::Sharing::ShareUtility::SharePDFFile(catalog->Name, shareFilePath);
    EventLogging::AnalyticsEvent::Log(ModuleTag(), "pdf_share", AnalyticsValue(*catalog));
}

void CatalogViewWindow::OnViewClosed() {
    Window::OnViewClosed();
    // Pages still on their way are not wanted any more.
    ++generation;
    StopRoutine("DownloadPages");
}

}  // namespace Orvalis::UI::Windows
