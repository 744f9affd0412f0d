// The catalogue page viewer: pages named after the first page and downloaded in order, paging,
// the title and analytics with and without a retailer, and the share button for a file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/models/Catalog.hpp"
#include "data/models/NoImage.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/Paths.hpp"
#include "engine/device/ShareSheet.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/catalogs/screens/CatalogsScreens.hpp"
#include "modules/catalogs/windows/CatalogViewWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using Orvalis::Database::Models::Catalog;
using Orvalis::Database::Models::NoImage;
using Orvalis::Database::Models::Retailer;
using Orvalis::UI::Windows::CatalogViewWindow;

class CatalogViewWindowTest : public ShellTesting::ShellFixture {
protected:
    CatalogViewWindowTest() {
        NoImage::Register();
        showPrivacyPolicy = false;
        Orvalis::Catalogs::RegisterCatalogsScreens();
        StartApp();
        driver->Step();
        window = windows->GetWindow<CatalogViewWindow>();
    }
    void ServePages(const std::string& folder, int count) {
        for (int i = 1; i <= count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "%04d.jpg", i);
            server.SetBytes("GET", folder + name, PngBytes(), "image/png");
        }
    }
    static std::shared_ptr<Catalog> MakeCatalog(const std::string& name, const std::string& page1, std::optional<int> pages) {
        auto catalog = std::make_shared<Catalog>();
        catalog->Name = name;
        catalog->Page1Path = page1;
        catalog->PageCount = pages;
        return catalog;
    }
    std::vector<std::string> PageRequests() const {
        std::vector<std::string> paths;
        for (const auto& request : server.Requests())
            if (request.path.find("/cms/") == 0 || request.path.find("/catalogs/") == 0) paths.push_back(request.path);
        return paths;
    }
    bool AllPagesIn() {
        return driver->RunUntil([&] {
            for (int i = 0; i < window->PageCount(); ++i)
                if (!window->Page(i)) return false;
            return true;
        });
    }
    bool ShareShown() const { return window->shareButton->Object()->ActiveSelf(); }

    CatalogViewWindow* window = nullptr;
};

TEST_F(CatalogViewWindowTest, PagePathsAreRenumberedFromTheFirstPage) {
    struct Case {
        const char* page1;
        int number;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"/catalogs/9/0001.jpg", 1, "/catalogs/9/0001.jpg"},
        {"/catalogs/9/0001.jpg", 12, "/catalogs/9/0012.jpg"},
        {"/c/0001/leaflet-0001.jpg", 3, "/c/0001/leaflet-0003.jpg"},
        {"/catalogs/9/page.jpg", 2, std::nullopt},
        {"/catalogs/9/0001.jpg", 0, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CatalogViewWindow::PagePath(c.page1, c.number), c.path) << c.page1 << " " << c.number;
}

TEST_F(CatalogViewWindowTest, OpensOnTheFirstPageAndDownloadsThePagesInOrder) {
    ASSERT_TRUE(window);
    ServePages("/catalogs/9/", 3);
    auto catalog = MakeCatalog("Tjedni katalog", "/catalogs/9/0001.jpg", 3);
    catalog->Retailer = std::make_shared<Retailer>();
    catalog->Retailer->Name = "Trgovina";
    window->Open(catalog);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->Header()->TitleText(), "Trgovina Tjedni katalog");
    ASSERT_TRUE(AllPagesIn());
    EXPECT_EQ(PageRequests(), (std::vector<std::string>{"/catalogs/9/0001.jpg", "/catalogs/9/0002.jpg", "/catalogs/9/0003.jpg"}));
    EXPECT_EQ(window->pageImage->GetSprite(), window->Page(0));
    EXPECT_EQ(window->pageNumberText->Text(), "1 / 3");
    EXPECT_FALSE(window->previousButton->Interactable());

    window->NextPage();
    window->NextPage();
    window->NextPage();
    EXPECT_EQ(window->CurrentPage(), 2);
    EXPECT_EQ(window->pageNumberText->Text(), "3 / 3");
    EXPECT_FALSE(window->nextButton->Interactable());
    EXPECT_TRUE(window->previousButton->Interactable());
    EXPECT_EQ(window->pageImage->GetSprite(), window->Page(2));

    ASSERT_FALSE(loggedEvents.empty());
    EXPECT_EQ(loggedEvents.back().eventName, "pdf_view");
    EXPECT_EQ(loggedEvents.back().value, "[Trgovina] [Tjedni katalog]");
}

TEST_F(CatalogViewWindowTest, ADownloadedFirstPageIsReusedAndAFailedPageShowsThePlaceholder) {
    ServePages("/catalogs/4/", 1);  // page 2 is missing
    auto catalog = MakeCatalog("Letak", "/catalogs/4/0001.jpg", 2);
    catalog->Page1 = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(3, 3));
    window->Open(catalog);
    ASSERT_TRUE(AllPagesIn());
    EXPECT_EQ(window->Page(0), catalog->Page1);
    EXPECT_EQ(window->Page(1), NoImage::Sprite());
    EXPECT_EQ(PageRequests(), std::vector<std::string>{"/catalogs/4/0002.jpg"});
    EXPECT_EQ(window->Header()->TitleText(), "Letak");
    EXPECT_EQ(loggedEvents.back().value, "[/] [Letak]");
}

TEST_F(CatalogViewWindowTest, ACatalogueWithoutPagesClosesAtOnce) {
    for (std::optional<int> pages : {std::optional<int>{}, std::optional<int>{0}}) {
        window->Open(MakeCatalog("Prazno", "/catalogs/1/0001.jpg", pages));
        driver->RunFor(1);
        EXPECT_FALSE(window->IsOpen());
    }
    EXPECT_TRUE(PageRequests().empty());
}

TEST_F(CatalogViewWindowTest, ShareOffersTheFileOnlyAfterEnableShare) {
    ServePages("/catalogs/5/", 1);
    const auto file = Engine::Paths::PersistentDataPath() / "Letak.pdf";
    ASSERT_FALSE(Engine::AtomicFile::Write(file, "%PDF-1.5"));
    window->Open(MakeCatalog("Letak", "/catalogs/5/0001.jpg", 1));
    EXPECT_FALSE(ShareShown());
    window->Share();
    EXPECT_TRUE(Engine::ShareSheet::Shared().empty());

    window->EnableShare("");
    EXPECT_TRUE(ShareShown());
    window->Share();
    EXPECT_TRUE(Engine::ShareSheet::Shared().empty());

    window->EnableShare(file.string());
    window->shareButton->OnClick().Invoke();
    ASSERT_EQ(Engine::ShareSheet::Shared().size(), 1u);
    EXPECT_EQ(Engine::ShareSheet::Shared()[0].content, file.string());
    EXPECT_EQ(Engine::ShareSheet::Shared()[0].subject, "Letak");
    EXPECT_EQ(loggedEvents.back().eventName, "pdf_share");

    // The next catalogue starts without the earlier file.
    window->Open(MakeCatalog("Drugi", "/catalogs/5/0001.jpg", 1));
    EXPECT_FALSE(ShareShown());
}

}  // namespace
