// The scrolling catalogue viewer against a loopback backend on the virtual clock: a control
// per page, the pages downloaded four at a time around the one in view, every page given the
// shape of the first picture (an A4 page without one), catalogues it cannot show, and share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/Catalog.hpp"
#include "data/models/NoImage.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/Paths.hpp"
#include "engine/device/ExternalOpener.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/catalogs/controls/CatalogViewerPageControl.hpp"
#include "modules/catalogs/screens/CatalogsScreens.hpp"
#include "modules/catalogs/windows/CatalogViewerWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using Orvalis::Database::Models::Catalog;
using Orvalis::Database::Models::Retailer;
using Orvalis::UI::CatalogViewerPageControl;
using Orvalis::UI::Windows::CatalogViewerWindow;

// The viewer is expected to arrive at this same text by taking 0001.jpg off the first page's path.
constexpr const char* FOLDER = "/viewer/5/";

// Only the size of the picture matters to these tests, as the viewer shapes its pages by it; no
// pixels are set.
std::vector<unsigned char> Picture(int width, int height) {
    Engine::Texture2D texture(width, height);
    texture.Apply();
    auto bytes = texture.EncodeToPNG();
    return {bytes.begin(), bytes.end()};
}

// Tests open a catalogue, wait with Settled until no transfer is running, then compare the page
// numbers in Asked and the sizes of the page controls. ScrollToPage brings other pages into view,
// which is what makes the viewer ask for more.
class CatalogViewerWindowTest : public ShellTesting::ShellFixture {
protected:
    CatalogViewerWindowTest() {
        Orvalis::Database::Models::NoImage::Register();
        // Set before StartApp, so that it already holds when the app comes up.
        showPrivacyPolicy = false;
        Orvalis::Catalogs::RegisterCatalogsScreens();
        StartApp();
        driver->Step();
        window = windows->GetWindow<CatalogViewerWindow>();
    }
    static std::string PageName(int number, const std::string& folder = FOLDER) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.jpg", number);
        return folder + name;
    }
    // Pages 1..count, the first `first` pixels in size and the others square.
    void ServePages(int count, Engine::Vector2 first = {300, 600}) {
        // Page 1 is twice as high as wide and the others are square, so a page that ends up twice
        // as high as wide can only have taken its shape from page 1.
        server.SetBytes("GET", PageName(1), Picture(static_cast<int>(first.x), static_cast<int>(first.y)), "image/png");
        for (int i = 2; i <= count; ++i) server.SetBytes("GET", PageName(i), Picture(300, 300), "image/png");
    }
    // Without a retailer unless the test adds one; the title and the logged value change with it.
    static std::shared_ptr<Catalog> MakeCatalog(std::optional<int> pages, const std::string& page1 = PageName(1)) {
        auto catalog = std::make_shared<Catalog>();
        catalog->Id = 41;
        catalog->Name = "Tjedni katalog";
        catalog->Page1Path = page1;
        catalog->PageCount = pages;
        return catalog;
    }
    // The pages asked for, by number, in order.
    std::vector<int> Asked(const std::string& folder = FOLDER) const {
        std::vector<int> numbers;
        // A page name is eight characters, four of them digits, so the length check leaves out
        // deeper paths. For /viewer/5/0007.jpg the four characters after the folder give 7.
        for (const auto& request : server.Requests())
            if (request.path.rfind(folder, 0) == 0 && request.path.size() == folder.size() + 8)
                numbers.push_back(std::stoi(request.path.substr(folder.size(), 4)));
        return numbers;
    }
    bool Settled() {
        // Once the last transfer has ended, three more steps let the viewer take in the results
        // and lay out its pages. They are skipped when the wait fails, and the comma makes the
        // expression true otherwise.
        return driver->RunUntil([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 600) && (driver->Step(3), true);
    }
    // Counts from 0, unlike PageName and Asked, where the same page has a number one higher.
    float Height(int page) const { return window->PageControls()[static_cast<std::size_t>(page)]->Rect()->GetRect().height; }
    float Width(int page) const { return window->PageControls()[static_cast<std::size_t>(page)]->Rect()->GetRect().width; }
    // Scrolls so that the top of `page` is at the top of the view.
    void ScrollToPage(int page) {
        Engine::RectTransform* content = window->scrollView->Content();
        const float pageTop = window->PageControls()[static_cast<std::size_t>(page)]->Rect()->GetWorldCorners()[1].y;
        const float viewTop = window->scrollView->Viewport()->GetWorldCorners()[1].y;
        // The content is moved by the distance between the two tops: a page top 1400 below that of
        // the view raises the anchored y by 1400. Being relative, this works from any scroll
        // position.
        content->SetAnchoredPosition(content->AnchoredPosition() + Engine::Vector2(0, viewTop - pageTop));
        // Lets the viewer notice the new position and start its downloads, so that a following
        // Settled has something to wait for.
        driver->Step(2);
    }

    CatalogViewerWindow* window = nullptr;
};

TEST_F(CatalogViewerWindowTest, TwentyPagesGetAControlEachTheFirstFourAskedAndTheShapeOfPageOne) {
    ServePages(20);
    auto catalog = MakeCatalog(20);
    catalog->RetailerId = 4;
    catalog->Retailer = std::make_shared<Retailer>();
    catalog->Retailer->Name = "Trgovina";
    catalog->Retailer->ClientId = 77;
    std::vector<std::shared_ptr<Engine::Sprite>> sized;
    // Keeps every shape announced, so that the test can tell one sizing from several.
    window->OnPagesSized.Subscribe([&](std::shared_ptr<Engine::Sprite> shape) { sized.push_back(shape); });
    window->Open(catalog);
    EXPECT_EQ(window->Header()->TitleText(), "Trgovina Tjedni katalog");
    ASSERT_FALSE(loggedEvents.empty());
    EXPECT_EQ(loggedEvents.back().eventName, "pdf_view");
    EXPECT_EQ(loggedEvents.back().value, "[Trgovina] [Tjedni katalog]");
    EXPECT_EQ(loggedEvents.back().details.catalogId, 41);
    EXPECT_EQ(window->UrlBase(), FOLDER);

    ASSERT_EQ(window->PageControls().size(), 20u);
    // The template only serves to make the page controls and stays hidden; it is not among the 20.
    EXPECT_FALSE(window->pageTemplate->Object()->ActiveSelf());
    EXPECT_EQ(window->PageControls()[0]->text->Text(), "1/20");
    EXPECT_EQ(window->PageControls()[19]->text->Text(), "20/20");
    // No picture has arrived yet, so the pages have no shape to follow and take the height of the
    // view.
    const float viewHeight = window->scrollView->Object()->GetComponent<Engine::RectTransform>()->GetRect().height;
    EXPECT_FLOAT_EQ(Height(5), viewHeight) << "as tall as the view before the pages are sized";

    ASSERT_TRUE(Settled());
    EXPECT_EQ(Asked(), (std::vector<int>{1, 2, 3})) << "0, 0, 1, 2: the first asked twice, fetched once";
    for (const auto& request : server.Requests()) {
        if (request.path.rfind(FOLDER, 0) == 0) {
            EXPECT_EQ(request.query.rfind("t=", 0), 0u) << request.path;
        }
    }
    ASSERT_EQ(sized.size(), 1u);
    ASSERT_NE(sized[0], nullptr);
    EXPECT_FLOAT_EQ(sized[0]->GetRect().height, 600) << "page 1's picture";
    // 300 by 600 makes every page twice as high as wide, including pages 7 and 19, which have not
    // been downloaded.
    for (int page : {0, 1, 7, 19}) EXPECT_NEAR(Height(page), Width(page) * 2, 0.01f) << page;
    EXPECT_TRUE(window->PageControls()[2]->IsSet());
    // Index 3 lies just beyond the first batch. It is still missing further down, where the scroll
    // jumps past it.
    EXPECT_FALSE(window->PageControls()[3]->IsSet());

    // Page 7 (the eighth) comes into view: pages 4 to 7 are asked for, those not yet there.
    ScrollToPage(7);
    EXPECT_EQ(window->GetVisibleItemIndex(), 7);
    ASSERT_TRUE(Settled());
    // Indexes 4 to 7 are the numbers 5 to 8. Number 4 is absent because the jump to the eighth
    // page never brought it into a batch.
    EXPECT_EQ(Asked(), (std::vector<int>{1, 2, 3, 5, 6, 7, 8}));
    EXPECT_EQ(window->LastVisiblePageIndex(), 7);
    // Back near the top, nothing is asked again; the sizes stay.
    ScrollToPage(1);
    ASSERT_TRUE(Settled());
    // The pages around index 1 are already there, so the total stays at the seven asked so far.
    EXPECT_EQ(Asked().size(), 7u);
    EXPECT_EQ(sized.size(), 1u) << "sized once";
}

TEST_F(CatalogViewerWindowTest, TwoPagesAskForTheLastPageOnceAndNamesFollowTheTrailingFirstPage) {
    // The folder itself contains 0001.jpg, so cutting at the first match would leave /c/ and ask
    // for the wrong pages.
    const std::string folder = "/c/0001.jpg/leaflet-";
    server.SetBytes("GET", folder + "0001.jpg", Picture(200, 100), "image/png");
    server.SetBytes("GET", folder + "0002.jpg", Picture(200, 100), "image/png");
    window->Open(MakeCatalog(2, folder + "0001.jpg"));
    EXPECT_EQ(window->UrlBase(), folder) << "only the trailing name is taken off";
    ASSERT_TRUE(Settled());
    ASSERT_EQ(window->PageControls().size(), 2u);
    EXPECT_EQ(Asked(folder), (std::vector<int>{1, 2}));
    EXPECT_TRUE(window->PageControls()[1]->IsSet());
    // 200 by 100 makes a page half as high as wide; page 2 follows page 1 here too.
    EXPECT_NEAR(Height(1), Width(1) / 2, 0.01f);
    // Both pages show; the lower one counts, by its place among the pages (the template is none).
    EXPECT_EQ(window->GetVisibleItemIndex(), 1);
}

TEST_F(CatalogViewerWindowTest, ACatalogueItCannotShowClosesTheViewerWithALogLine) {
    struct Case {
        const char* name;
        std::shared_ptr<Catalog> catalog;
        const char* logged;
    };
    // Each of these writes exactly one log line, a missing or zero count included. The last name
    // does contain 0001.jpg, but with a query after it, and so it does not end in it.
    const Case cases[] = {
        {"no count", MakeCatalog(std::nullopt), "has no page count"},
        {"zero pages", MakeCatalog(0), "has no page count"},
        {"first page of another name", MakeCatalog(5, "/viewer/5/cover.jpg"), "does not end in 0001.jpg"},
        {"a name that only holds 0001.jpg", MakeCatalog(5, "/viewer/0001.jpg?size=2"), "does not end in 0001.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        loggedEvents.clear();
        // The viewer destroys itself in each round, so each case takes a new one and watches it
        // through a Ref.
        Engine::Ref<CatalogViewerWindow> viewer = windows->GetWindow<CatalogViewerWindow>();
        ASSERT_TRUE(viewer);
        viewer->Open(c.catalog);
        driver->Step(2);
        EXPECT_FALSE(viewer) << "closed and destroyed";
        EXPECT_EQ(log.Count(c.logged), 1);
        EXPECT_TRUE(loggedEvents.empty()) << "nothing viewed";
    }
    EXPECT_TRUE(server.Requests().empty() || Asked().empty());

    // Without a catalogue it stays open, with an empty title.
    window = windows->GetWindow<CatalogViewerWindow>();
    // A null catalogue is not handled like the cases above: the window stays open and has no page
    // controls.
    window->Open(std::shared_ptr<Catalog>());
    driver->Step(2);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->Header()->TitleText(), "");
    EXPECT_TRUE(window->PageControls().empty());
}

TEST_F(CatalogViewerWindowTest, AFailedFirstPageStaysEmptyAndThePagesTakeTheNextShapeOrA4) {
    struct Case {
        const char* name;
        bool othersServed;
        float aspect;  // height over width the pages end with
    };
    // Page 1 fails in both rounds. In the first, page 2 gives 300 / 200 = 1.5; in the second no
    // picture ever comes, and the pages fall back to the A4 shape.
    const Case cases[] = {{"page 2 arrives", true, 1.5f}, {"nothing arrives", false, CatalogViewerPageControl::A4_ASPECT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share the server and the page names, so the old requests go and every answer
        // below is set again.
        server.ClearRequests();
        server.SetStatus("GET", PageName(1), 404);
        for (int i = 2; i <= 6; ++i) {
            if (c.othersServed)
                server.SetBytes("GET", PageName(i), Picture(200, 300), "image/png");
            else
                server.SetStatus("GET", PageName(i), 500);
        }
        window = windows->GetWindow<CatalogViewerWindow>();
        window->Open(MakeCatalog(6));
        ASSERT_TRUE(Settled());
        EXPECT_EQ(Asked(), (std::vector<int>{1, 2, 3}));
        ASSERT_TRUE(window->PageHeightsAdjusted());
        for (int page = 0; page < 6; ++page) EXPECT_NEAR(Height(page), Width(page) * c.aspect, 0.01f) << page;
        // Set but without a sprite: this is what keeps the viewer from asking for the page again
        // when it comes back into view.
        EXPECT_TRUE(window->PageControls()[0]->IsSet()) << "a failed page counts as done";
        EXPECT_EQ(window->PageControls()[0]->PageSprite(), nullptr);

        ScrollToPage(3);  // page 4 shows below it: the pages from 2 to 4 are asked for
        ASSERT_TRUE(Settled());
        ScrollToPage(0);
        ASSERT_TRUE(Settled());
        // The scroll down adds only 4 and 5, as 3 was already there. The return to the top puts
        // the failed page 1 in view again and must add nothing.
        EXPECT_EQ(Asked(), (std::vector<int>{1, 2, 3, 4, 5})) << "the failed page is not asked again";
        // Closing ends this viewer before the next round asks for its own.
        window->Close(false);
        driver->Step(2);
    }
}

TEST_F(CatalogViewerWindowTest, ShareOffersTheFileOnlyAfterEnableShareAndAnOpeningHidesItAgain) {
    ServePages(1);
    const auto file = Engine::Paths::PersistentDataPath() / "Letak.pdf";
    ASSERT_FALSE(Engine::AtomicFile::Write(file, "%PDF-1.5"));
    std::vector<std::vector<std::string>> launched;
    Engine::ExternalOpener::SetDisplay(true);
    Engine::ExternalOpener::SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    window->Open(MakeCatalog(1));
    EXPECT_FALSE(window->shareButton->Object()->ActiveSelf());
    window->EnableShare("");
    EXPECT_TRUE(window->shareButton->Object()->ActiveSelf());
    window->shareButton->OnClick().Invoke();
    EXPECT_TRUE(launched.empty()) << "no file, nothing shared";

    window->EnableShare(file.string());
    // The repeated call is deliberate: a second handler on the button would start the launcher
    // twice.
    window->EnableShare(file.string());
    // The opening logged its own event, so the list is emptied before the share is checked.
    loggedEvents.clear();
    window->shareButton->OnClick().Invoke();
    ASSERT_EQ(launched.size(), 1u) << "one handler, one share";
    EXPECT_EQ(launched[0].back(), file.string());
    ASSERT_FALSE(loggedEvents.empty());
    EXPECT_EQ(loggedEvents.back().eventName, "pdf_share");
    EXPECT_EQ(loggedEvents.back().value, "[/] [Tjedni katalog]");

    // The same window is opened again without being closed, so whatever the first opening left
    // behind, the share file, the button's listener and the page control, has to be cleared by
    // Open itself.
    window->Open(MakeCatalog(1));
    EXPECT_FALSE(window->shareButton->Object()->ActiveSelf());
    EXPECT_EQ(window->ShareFilePath(), "");
    // The click is raised directly, although the button is hidden, to show that the old listener
    // is gone and not merely out of reach.
    window->shareButton->OnClick().Invoke();
    EXPECT_EQ(launched.size(), 1u) << "its listener went with the new opening";
    EXPECT_EQ(window->PageControls().size(), 1u) << "the new catalogue's pages only";
}

}  // namespace
