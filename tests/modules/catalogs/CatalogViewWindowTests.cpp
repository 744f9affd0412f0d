// The catalogue page viewer: page names made from the first page and downloaded in order,
// paging with its counter and coalesced turns, swipes, pinch, wheel and double-tap zoom with
// panning, the thumbnail grid, analytics and share, and closing (which destroys the viewer).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/models/Catalog.hpp"
#include "data/models/NoImage.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/Paths.hpp"
#include "engine/device/ExternalOpener.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/input/InputInjector.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "modules/catalogs/controls/CatalogPageGridViewControl.hpp"
#include "modules/catalogs/controls/CatalogViewPageController.hpp"
#include "modules/catalogs/screens/CatalogsScreens.hpp"
#include "modules/catalogs/windows/CatalogViewWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using Orvalis::Database::Models::Catalog;
using Orvalis::Database::Models::NoImage;
using Orvalis::Database::Models::Retailer;
using Orvalis::UI::Controls::CatalogViewPageController;
using Orvalis::UI::Windows::CatalogViewWindow;

// Shared by the default first page path and by PageName, so the pages served and the pages the
// viewer derives have the same names.
constexpr const char* FOLDER = "/catalogs/9/";

// The tests serve pages from the fixture's server, open a catalogue, and let the driver move time
// on until downloads and animations are over. They look at the viewer's controls directly and at
// the requests the server recorded.
class CatalogViewWindowTest : public ShellTesting::ShellFixture {
protected:
    // The driver belongs to the base class and so exists before input is built from it. The
    // registrations and the privacy setting come before StartApp, so they are in place when the
    // app starts and when the window is asked for.
    CatalogViewWindowTest() : input(*driver) {
        NoImage::Register();
        showPrivacyPolicy = false;
        Orvalis::Catalogs::RegisterCatalogsScreens();
        StartApp();
        driver->Step();
        // Closing destroys the viewer, so a test that closes this one has to fetch another before
        // it goes on.
        window = windows->GetWindow<CatalogViewWindow>();
    }
    void ServePages(int count, std::vector<int> missing = {}) {
        for (int i = 1; i <= count; ++i) {
            // A missing page simply gets no answer set up on the server, which makes its download
            // fail.
            if (std::find(missing.begin(), missing.end(), i) != missing.end()) continue;
            server.SetBytes("GET", PageName(i), PngBytes(), "image/png");
        }
    }
    static std::string PageName(int i) {
        char name[32];
        // The number is padded to four digits but not cut: 1 gives /catalogs/9/0001.jpg. That is
        // 20 characters and a terminator, well within the buffer.
        std::snprintf(name, sizeof name, "%s%04d.jpg", FOLDER, i);
        return name;
    }
    // Id and retailer are left unset, which the analytics and header tests rely on for their case
    // without a retailer. An empty page count is different from 0 and is tested separately.
    static std::shared_ptr<Catalog> MakeCatalog(const std::string& name, std::optional<int> pages,
                                                const std::string& page1 = std::string(FOLDER) + "0001.jpg") {
        auto catalog = std::make_shared<Catalog>();
        catalog->Name = name;
        catalog->Page1Path = page1;
        catalog->PageCount = pages;
        return catalog;
    }
    std::vector<std::string> PageRequests() const {
        std::vector<std::string> paths;
        // The app may send requests of its own, so only paths that begin with the catalogue folder
        // are kept, in the order they were received.
        for (const auto& request : server.Requests())
            if (request.path.find("/catalogs/") == 0) paths.push_back(request.path);
        return paths;
    }
    // Every page downloaded or failed.
    bool AllPagesIn() {
        int arrived = 0;
        // Counts only the pages that arrive after this call, so it must come straight after Open,
        // before the driver moves on. A first page that the catalogue already holds is not
        // downloaded, so one arrival fewer is awaited.
        window->OnPageDownloaded.Subscribe([&](int) { ++arrived; });
        return driver->RunUntil([&] { return arrived == window->TotalPageCount() - (window->Catalog()->Page1 ? 1 : 0); });
    }
    void OpenAndLoad(int pages, std::vector<int> missing = {}) {
        ServePages(pages, missing);
        window->Open(MakeCatalog("Tjedni katalog", pages));
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(AllPagesIn());
        // The last arrival does not mean that the window's animations are over, so a further
        // second passes before a test touches the page.
        driver->RunFor(1);
    }
    // The text changes as soon as a turn is asked for, while CurrentPageIndex follows when the
    // page is actually shown. Tests use the gap between the two to see a turn under way.
    std::string Counter() const { return window->_currentPageTextControl->Text(); }
    CatalogViewPageController* Zoom() const { return window->PageController(); }
    Engine::RectTransform* PageRect() const { return window->_currentPageImage->Object()->GetComponent<Engine::RectTransform>(); }
    Engine::Vector2 PageCentre() const { return Engine::InputInjector::CentreOf(window->_currentPageImage->Object()); }
    // Long enough for a page turn or a zoom to end, so that tests read final values and not ones
    // on the way.
    void Settle() { driver->RunFor(1.5); }
    // A horizontal drag on the page, `dx` pixels (negative: to the left).
    void DragPage(float dx, float dy = 0) {
        Engine::Vector2 from = PageCentre();
        // The drag is spread over ten steps from the middle of the page, and DragPage returns only
        // once the turn or pan it caused has settled.
        input.Drag(from, from + Engine::Vector2{dx, dy}, 10);
        Settle();
    }

    Engine::InputInjector input;
    // A plain pointer, which says nothing about whether its window still exists. Tests that watch
    // a window being destroyed hold an Engine::Ref instead.
    CatalogViewWindow* window = nullptr;
};

TEST_F(CatalogViewWindowTest, PageNamesComeFromTheTrailingFirstPageName) {
    struct Case {
        const char* page1;
        int number;
        // Empty when the first page's name is not one from which others can be made.
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"/catalogs/9/0001.jpg", 2, "/catalogs/9/0002.jpg"},
        {"/catalogs/9/0001.jpg", 12, "/catalogs/9/0012.jpg"},
        {"/catalogs/9/0001.jpg", 10000, "/catalogs/9/10000.jpg"},  // padded, never cut
        {"/c/0001.jpg/leaflet-0001.jpg", 3, "/c/0001.jpg/leaflet-0003.jpg"},  // only the trailing name
        {"/catalogs/9/cover.jpg", 2, std::nullopt},
        {"/catalogs/9/0001.jpg?x", 2, std::nullopt},
    };
    for (const Case& c : cases) {
        // PagePath needs a base, so it is called only when PageBase found one. A name with
        // anything after 0001.jpg, such as a query, gives no base and so no page names at all.
        auto base = CatalogViewWindow::PageBase(c.page1);
        std::optional<std::string> path = base ? std::optional(CatalogViewWindow::PagePath(*base, c.number)) : std::nullopt;
        EXPECT_EQ(path, c.path) << c.page1 << " " << c.number;
    }
}

TEST_F(CatalogViewWindowTest, PagesDownloadInOrderWithATimeAndFromPageTwoWhenTheFirstIsHeld) {
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "first page held" : "no first page");
        // Both rounds use the same server and the same page names, so the first round's requests
        // must be dropped before the second is compared.
        server.ClearRequests();
        ServePages(12);
        auto catalog = MakeCatalog("Katalog", 12);
        // With page 1 in hand, 11 pages are fetched instead of 12 and the first one announced is
        // index 1, page 2. The odd 3 by 4 size is of no importance; only the identity of the
        // sprite is checked.
        if (held) catalog->Page1 = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(3, 4));
        // A new viewer for each round, as the one before was destroyed at the end of its round.
        window = windows->GetWindow<CatalogViewWindow>();
        std::vector<int> arrived;
        // Subscribed before Open, so that the first arrival cannot be missed.
        window->OnPageDownloaded.Subscribe([&](int index) { arrived.push_back(index); });
        window->Open(catalog);
        // Open sets the counter itself; no page has to arrive first.
        EXPECT_EQ(Counter(), "1/12");
        ASSERT_TRUE(driver->RunUntil([&] { return arrived.size() == (held ? 11u : 12u); }));
        std::vector<std::string> expected;
        for (int i = held ? 2 : 1; i <= 12; ++i) expected.push_back(PageName(i));
        EXPECT_EQ(PageRequests(), expected);
        for (const auto& request : server.Requests()) {
            if (request.path.find("/catalogs/") != 0) continue;
            std::string t = request.Param("t");
            EXPECT_FALSE(t.empty());
            // The search also finds nothing in an empty string, so the check for emptiness above
            // is needed as well to prove that t is a number.
            EXPECT_EQ(t.find_first_not_of("0123456789"), std::string::npos) << t;
        }
        EXPECT_EQ(arrived.front(), held ? 1 : 0);
        driver->RunFor(1);
        EXPECT_EQ(window->CurrentPageIndex(), 0);
        EXPECT_EQ(window->_currentPageImage->GetSprite(), window->GetPageSpriteAtIndex(0));
        if (held) {
            EXPECT_EQ(window->GetPageSpriteAtIndex(0), catalog->Page1);
        }
        // Indexes count from 0, so with 12 pages both -1 and 12 lie just outside and give null.
        EXPECT_EQ(window->GetPageSpriteAtIndex(-1), nullptr);
        EXPECT_EQ(window->GetPageSpriteAtIndex(12), nullptr);
        // The return button closes and so destroys the viewer; the steps let that happen before
        // the next round asks for a new one.
        window->OnReturnButtonClicked();
        driver->Step(2);
    }
}

TEST_F(CatalogViewWindowTest, PreviousAndNextStopAtTheEndsAndTurnsDuringAnAnimationAreCoalesced) {
    OpenAndLoad(12);
    window->_previousPageButtonControl->OnClick().Invoke();
    EXPECT_EQ(Counter(), "1/12");
    EXPECT_EQ(window->CurrentPageIndex(), 0);

    // Three presses during one turn: one further turn, straight to the fourth page.
    std::vector<int> shown{window->CurrentPageIndex()};
    // The first press starts the turn to index 1. The other two only move the target on to index
    // 3, which the counter shows at once as 4/12. When the running turn ends, a single turn goes
    // to the target, so index 2 is never shown.
    for (int i = 0; i < 3; ++i) window->_nextPageButtonControl->OnClick().Invoke();
    EXPECT_EQ(Counter(), "4/12");
    EXPECT_TRUE(window->PageTurnRunning());
    ASSERT_TRUE(driver->RunUntil([&] {
        // The condition is evaluated repeatedly while the driver runs, so it doubles as a
        // recorder: an index is added only when it differs from the last one.
        if (shown.back() != window->CurrentPageIndex()) shown.push_back(window->CurrentPageIndex());
        return !window->PageTurnRunning();
    }));
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(window->_currentPageImage->GetSprite(), window->GetPageSpriteAtIndex(3));

    // From index 3 eight presses reach the last page, index 11; the other twelve must not carry
    // the target beyond it.
    for (int i = 0; i < 20; ++i) window->_nextPageButtonControl->OnClick().Invoke();
    Settle();
    EXPECT_EQ(window->CurrentPageIndex(), 11);
    EXPECT_EQ(Counter(), "12/12");
    window->_nextPageButtonControl->OnClick().Invoke();
    EXPECT_EQ(Counter(), "12/12");
}

TEST_F(CatalogViewWindowTest, AtOneTimesAHundredPixelDragTurnsThePageAndShorterOnesDoNothing) {
    OpenAndLoad(4);
    struct Step {
        float dx;
        int page;
    };
    // The rows build on each other: -99 stays on 0, -100 goes to 1, -140 to 2, 99 stays on 2 and
    // 100 goes back to 1. A longer drag still turns one page only.
    const Step steps[] = {{-99, 0}, {-100, 1}, {-140, 2}, {99, 2}, {100, 1}};
    for (const Step& s : steps) {
        DragPage(s.dx);
        EXPECT_EQ(window->CurrentPageIndex(), s.page) << "drag " << s.dx;
        EXPECT_EQ(PageRect()->LocalPosition(), (Engine::Vector3{0, 0, 0})) << "at 1x nothing pans";
    }
}

TEST_F(CatalogViewWindowTest, DoubleTapZoomsToTwoAndBackAndASingleTapDoesNothing) {
    OpenAndLoad(2);
    input.Tap(PageCentre());
    // The pause keeps this tap from being taken as the first half of the double tap below.
    driver->RunFor(0.5);
    EXPECT_EQ(Zoom()->TargetSize(), (Engine::Vector3{1, 1, 1})) << "a lone tap";

    input.Tap(PageCentre());
    input.Tap(PageCentre());
    Settle();
    EXPECT_EQ(PageRect()->LocalScale(), (Engine::Vector3{2, 2, 2}));

    // 150 pixels is more than the 100 that turn a page at 1x, so only the zoom can be what
    // prevents the turn.
    DragPage(-150, 0);  // zoomed in, a drag pans and does not turn
    EXPECT_EQ(window->CurrentPageIndex(), 0);
    EXPECT_LT(PageRect()->LocalPosition().x, 0);

    input.Tap(PageCentre());
    input.Tap(PageCentre());
    Settle();
    EXPECT_EQ(PageRect()->LocalScale(), (Engine::Vector3{1, 1, 1}));
    // Zooming out also takes back the pan made above; the page does not stay shifted.
    EXPECT_EQ(PageRect()->LocalPosition(), (Engine::Vector3{0, 0, 0}));
}

TEST_F(CatalogViewWindowTest, PinchAndWheelZoomWithinTheirLimits) {
    OpenAndLoad(2);
    // The spread triples, yet the scale has to stay within the upper limit of 3.5.
    input.Pinch(PageCentre(), 200, 600, 10);
    Settle();
    EXPECT_GT(PageRect()->LocalScale().x, 2.0f);
    EXPECT_LE(PageRect()->LocalScale().x, 3.5f);
    EXPECT_FALSE(Zoom()->Pinching());

    // One wheel step adds 0.35, so twenty would add 7. Ending on exactly 3.5 shows that the scale
    // is clamped.
    for (int i = 0; i < 20; ++i) input.Wheel(PageCentre(), 1);
    Settle();
    EXPECT_EQ(PageRect()->LocalScale(), (Engine::Vector3{3.5f, 3.5f, 3.5f}));
    // Each step adds to the scale of that moment, so the steps are spread out.
    for (int i = 0; i < 10; ++i) {
        input.Wheel(PageCentre(), -1);
        driver->RunFor(0.5);
    }
    // Ten steps of 0.35 down from 3.5 would reach 0; the eighth already passes 1, and there the
    // scale has to stop.
    EXPECT_EQ(PageRect()->LocalScale(), (Engine::Vector3{1, 1, 1}));

    // Fingers moving less than the dead zone a frame do not zoom.
    input.Pinch(PageCentre(), 300, 320, 10);
    Settle();
    EXPECT_EQ(PageRect()->LocalScale(), (Engine::Vector3{1, 1, 1}));
}

TEST_F(CatalogViewWindowTest, ASlightZoomIsNotOneTimesSoDragsPanInsteadOfTurning) {
    OpenAndLoad(3);
    // One wheel step is 0.35 of scale, so this fraction of a step adds 0.005 and gives 1.005. It
    // must not be rounded to 1x, where the drag of 150 pixels below would turn the page.
    input.Wheel(PageCentre(), 0.005f / 0.35f);
    Settle();
    EXPECT_NEAR(PageRect()->LocalScale().x, 1.005f, 1e-4);
    DragPage(-150);
    EXPECT_EQ(window->CurrentPageIndex(), 0);
}

TEST_F(CatalogViewWindowTest, PanningStopsAtThePageEdgesAndASmallAxisStaysCentred) {
    OpenAndLoad(2);
    const Engine::Rect area = PageRect()->GetRect();
    const auto picture = window->_currentPageImage->GetSprite()->GetRect();
    // The picture fills the width of the area and keeps its shape, so its height at 1x follows
    // from the width and can differ from the height of the area.
    const float pageHeight = picture.height * area.width / picture.width;
    for (float scale : {3.5f, 1.2f}) {
        SCOPED_TRACE(scale);
        // OnZoom adds 0.35 of scale for each unit, so dividing the wanted change by 0.35 lands on
        // the scale exactly. In the second round this is (1.2 - 3.5) / 0.35, about -6.6 units.
        Zoom()->OnZoom({}, (scale - PageRect()->LocalScale().x) / 0.35f);
        Settle();
        for (float dx : {-4000.0f, 4000.0f}) {
            // 4000 is meant to be far beyond either edge, so the target position that results is
            // the limit itself. The same distance is used for both axes.
            Zoom()->FixPositionPostPan(dx, dx);
            // The page may move by half of what sticks out of the area: at a width of 100 and a
            // scale of 3.5 that is 175 - 50 = 125 either way.
            const float limitX = scale * area.width / 2 - area.width / 2;
            // Negative when the scaled picture is lower than the area. For an area of 100 by 200
            // and a 3:4 picture at 1.2 it is 80 - 100 = -20, and the page must then stay centred
            // at 0.
            const float limitY = scale * pageHeight / 2 - area.height / 2;
            EXPECT_NEAR(Zoom()->TargetPosition().x, dx < 0 ? -limitX : limitX, 0.01);
            EXPECT_NEAR(Zoom()->TargetPosition().y, limitY <= 0 ? 0 : (dx < 0 ? -limitY : limitY), 0.01);
        }
    }
}

TEST_F(CatalogViewWindowTest, AFailedPageShowsThePlaceholderAndStillTurnsAndZooms) {
    std::vector<int> arrived;
    ServePages(3, {2});
    window->OnPageDownloaded.Subscribe([&](int index) { arrived.push_back(index); });
    window->Open(MakeCatalog("Katalog", 3));
    ASSERT_TRUE(driver->RunUntil([&] { return arrived.size() == 3u; }));
    EXPECT_EQ(arrived, (std::vector<int>{0, 1, 2})) << "the failed page is announced too";
    // The failure is announced like an arrival but leaves no sprite, so a handler cannot take the
    // event to mean that there is a picture.
    EXPECT_EQ(window->GetPageSpriteAtIndex(1), nullptr);
    EXPECT_EQ(PageRequests().size(), 3u) << "no retry";

    window->_nextPageButtonControl->OnClick().Invoke();
    Settle();
    // The same Image object shows every page, so this pointer can be checked again after the next
    // turn, when page 3 must have switched the image on and the placeholder, its first child, off.
    Engine::Image* page = window->_currentPageImage.Get();
    EXPECT_FALSE(page->Enabled());
    EXPECT_TRUE(page->Object()->GetChild(0)->ActiveSelf());
    ASSERT_NE(page->GetSprite(), nullptr) << "the image keeps a page shape";
    input.Tap(PageCentre());
    input.Tap(PageCentre());
    Settle();
    // The pan limits depend on the proportions of the picture. The sprite kept on the disabled
    // image supplies them, so that the position below is a number and the page still pans.
    DragPage(-300, 200);
    EXPECT_FALSE(std::isnan(PageRect()->LocalPosition().x));
    EXPECT_LT(PageRect()->LocalPosition().x, 0);
    window->_nextPageButtonControl->OnClick().Invoke();
    Settle();
    EXPECT_EQ(window->CurrentPageIndex(), 2);
    EXPECT_TRUE(page->Enabled());
    EXPECT_FALSE(page->Object()->GetChild(0)->ActiveSelf());
}

TEST_F(CatalogViewWindowTest, AnalyticsAndHeaderWithAndWithoutARetailer) {
    ServePages(1);
    auto catalog = MakeCatalog("Tjedni katalog", 1);
    catalog->Id = 31;
    catalog->RetailerId = 4;
    catalog->Retailer = std::make_shared<Retailer>();
    catalog->Retailer->Name = "Trgovina";
    catalog->Retailer->ClientId = 77;
    window->Open(catalog);
    // The retailer's name comes first, then a space and the catalogue's name. Without a retailer
    // the name stands alone, with no leading space.
    EXPECT_EQ(window->_catalogNameHeaderTextControl->Text(), "Trgovina Tjedni katalog");
    ASSERT_FALSE(loggedEvents.empty());
    auto view = loggedEvents.back();
    EXPECT_EQ(view.eventName, "pdf_view");
    EXPECT_EQ(view.value, "[Trgovina] [Tjedni katalog]");
    EXPECT_EQ(view.details.clientId, 77);
    EXPECT_EQ(view.details.retailerId, 4);
    EXPECT_EQ(view.details.retailerName, "Trgovina");
    EXPECT_EQ(view.details.catalogId, 31);
    EXPECT_EQ(view.details.catalogName, "Tjedni katalog");
    window->OnReturnButtonClicked();
    driver->Step(2);

    window = windows->GetWindow<CatalogViewWindow>();
    window->Open(MakeCatalog("Letak", 1));
    EXPECT_EQ(window->_catalogNameHeaderTextControl->Text(), "Letak");
    // A slash takes the place of the missing retailer in the logged value, while the ids in the
    // details stay empty and are not sent as 0.
    EXPECT_EQ(loggedEvents.back().value, "[/] [Letak]");
    EXPECT_FALSE(loggedEvents.back().details.retailerId.has_value());
    EXPECT_FALSE(loggedEvents.back().details.catalogId.has_value());
}

TEST_F(CatalogViewWindowTest, ShareOffersTheFileOnlyAfterEnableShare) {
    ServePages(1);
    const auto file = Engine::Paths::PersistentDataPath() / "Letak.pdf";
    // Write returns an error, so a false result means that the file was written.
    ASSERT_FALSE(Engine::AtomicFile::Write(file, "%PDF-1.5"));
    std::vector<std::vector<std::string>> launched;
    // With a display claimed and the launcher replaced, the share ends in the recorded argument
    // list and no program is started on the machine running the tests.
    Engine::ExternalOpener::SetDisplay(true);
    Engine::ExternalOpener::SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    window->Open(MakeCatalog("Letak", 1));
    EXPECT_FALSE(window->_shareButtonControl->Object()->ActiveSelf());

    // An empty path still shows the button, but pressing it must launch nothing.
    window->EnableShare("");
    EXPECT_TRUE(window->_shareButtonControl->Object()->ActiveSelf());
    window->_shareButtonControl->OnClick().Invoke();
    EXPECT_TRUE(launched.empty());

    // This second call changes the file of a button that already has a handler. Adding another
    // handler would launch twice and fail the count below.
    window->EnableShare(file.string());
    // Opening has already logged pdf_view, so the list is emptied to make sure that the event
    // found next comes from the share.
    loggedEvents.clear();
    window->_shareButtonControl->OnClick().Invoke();
    ASSERT_EQ(launched.size(), 1u) << "one handler, one share";
    EXPECT_EQ(launched[0].back(), file.string()) << "the desktop's program opens the file";
    ASSERT_FALSE(loggedEvents.empty());
    EXPECT_EQ(loggedEvents.back().eventName, "pdf_share");
    EXPECT_EQ(loggedEvents.back().value, "[/] [Letak]");
}

TEST_F(CatalogViewWindowTest, ACatalogueWithoutPagesClosesAtOnceWithoutLoggingOrDownloading) {
    struct Case {
        const char* name;
        std::shared_ptr<Catalog> catalog;
        int errorLines;
    };
    // All four close the viewer before anything is logged as viewed. Only a first page of the
    // wrong name is an error worth a log line; a missing catalogue or count closes it silently.
    const Case cases[] = {
        {"none", nullptr, 0},
        {"no count", MakeCatalog("A", std::nullopt), 0},
        {"zero", MakeCatalog("B", 0), 0},
        {"cover", MakeCatalog("C", 5, "/catalogs/9/cover.jpg"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        loggedEvents.clear();
        // Each case destroys its viewer, so each gets a new one, held by a Ref that shows when it
        // is gone.
        Engine::Ref<CatalogViewWindow> viewer = windows->GetWindow<CatalogViewWindow>();
        viewer->Open(c.catalog);
        driver->Step(2);
        EXPECT_FALSE(viewer) << "destroyed";
        EXPECT_TRUE(loggedEvents.empty());
        EXPECT_EQ(log.Count("does not end in 0001.jpg"), c.errorLines);
    }
    // The server is not cleared between the cases, so this one check covers the requests of all of
    // them.
    EXPECT_TRUE(PageRequests().empty());
}

TEST_F(CatalogViewWindowTest, ClosingWhileDownloadingStopsAfterThePageInFlightAndReopensFresh) {
    ServePages(6);
    // The delay keeps a page in flight long enough for the close to fall in the middle of the run
    // of downloads.
    for (int i = 1; i <= 6; ++i) server.SetDelay("GET", PageName(i), 0.05);
    Engine::Ref<CatalogViewWindow> first = window;
    window->Open(MakeCatalog("Katalog", 6));
    ASSERT_TRUE(driver->RunUntil([&] { return PageRequests().size() >= 2u; }));
    input.PressKey(Engine::Key::Escape);  // the back key closes the top window
    driver->Step(2);
    EXPECT_FALSE(first) << "closing destroys the viewer";
    // All six pages would need about 0.3 seconds, so downloads that went on after the close would
    // have shown up within these three.
    driver->RunFor(3);
    // Two requests were out when the key was pressed. One more is allowed for, as the close takes
    // effect only during the steps after it.
    EXPECT_LE(PageRequests().size(), 3u);

    server.ClearRequests();
    window = windows->GetWindow<CatalogViewWindow>();
    ASSERT_NE(window, nullptr);
    window->Open(MakeCatalog("Katalog", 6));
    ASSERT_TRUE(AllPagesIn());
    EXPECT_EQ(PageRequests().front(), PageName(1));
    EXPECT_EQ(PageRequests().size(), 6u);
}

TEST_F(CatalogViewWindowTest, TheGridIsMadeOnceAndAThumbnailOpensItsPage) {
    ServePages(5);
    // The later pages are slow, so the grid can be opened while some of its pages are still on
    // their way.
    for (int i = 3; i <= 5; ++i) server.SetDelay("GET", PageName(i), 0.4);
    window->Open(MakeCatalog("Katalog", 5));
    // Pages come one after the other, so once index 1 is in, index 4 is certainly still missing.
    // The thumbnails are checked in both states on that account.
    ASSERT_TRUE(driver->RunUntil([&] { return window->GetPageSpriteAtIndex(1) != nullptr; }));
    window->_gridViewButtonControl->OnClick().Invoke();
    EXPECT_TRUE(window->GridShown());
    EXPECT_FALSE(window->_pageViewerRootGO->ActiveSelf());
    EXPECT_TRUE(window->_pageViewButtonControl->Object()->ActiveSelf());
    EXPECT_FALSE(window->_gridViewButtonControl->Object()->ActiveSelf());
    ASSERT_EQ(window->Thumbnails().size(), 5u);
    EXPECT_FALSE(window->Thumbnails()[1]->Loading());
    EXPECT_TRUE(window->Thumbnails()[4]->Loading());
    EXPECT_EQ(window->Thumbnails()[4]->_pageNumberTextControl->Text(), "5");
    ASSERT_TRUE(driver->RunUntil([&] { return window->GetPageSpriteAtIndex(4) != nullptr; }));
    EXPECT_FALSE(window->Thumbnails()[4]->Loading()) << "the mark goes when the page arrives";

    // Going to the page view and back must show the same five thumbnails, not add five more.
    window->_pageViewButtonControl->OnClick().Invoke();
    window->_gridViewButtonControl->OnClick().Invoke();
    EXPECT_EQ(window->Thumbnails().size(), 5u);

    window->Thumbnails()[3]->_pageButton->OnClick().Invoke();
    EXPECT_FALSE(window->GridShown());
    EXPECT_TRUE(window->_pageViewerRootGO->ActiveSelf());
    // The counter jumps to the chosen page at once; the page itself is current only after the
    // turn, hence the Settle before the index is checked.
    EXPECT_EQ(Counter(), "4/5");
    Settle();
    EXPECT_EQ(window->CurrentPageIndex(), 3);
}

// Pages wider than the grid's copies, so that the grid gets copies of its own.
std::vector<unsigned char> WidePageBytes(int shade) {
    Engine::Texture2D page(720, 1000);
    // The whole page has one colour, with the shade as its red part, so a page can be recognised
    // by any one pixel. The shade is cut to a byte, so it must not exceed 255.
    std::vector<Engine::Color32> pixels(720u * 1000u, Engine::Color32(static_cast<std::uint8_t>(shade), 100, 50, 255));
    page.SetPixels32(pixels);
    page.Apply();
    // JPEG loses a little colour, which is why the shades are later compared within 3 and lie 20
    // apart.
    auto bytes = page.EncodeToJPG(80);
    return {bytes.begin(), bytes.end()};
}

TEST_F(CatalogViewWindowTest, OnlyPagesNearTheOneShownStayDecodedAndTheRestComeBackFromTheirBytes) {
    constexpr int PAGES = 12;
    // Page 1 gets a red of 20 and page 12 one of 240, so each page has its own shade within the
    // range of a byte.
    for (int i = 1; i <= PAGES; ++i) server.SetBytes("GET", PageName(i), WidePageBytes(i * 20), "image/jpeg");
    window->Open(MakeCatalog("Debeli katalog", PAGES));
    ASSERT_TRUE(AllPagesIn());
    // Page 1 has neighbours on one side only, so the count is 1 plus the pages kept on that side.
    // In the middle of the catalogue both sides count.
    Settle();
    // Page 1 shown: it and the two after it are decoded; the others wait as file bytes.
    EXPECT_EQ(window->DecodedPageCount(), 1 + CatalogViewWindow::PAGES_KEPT_DECODED);
    for (int i = 0; i < PAGES; ++i) {
        // Asked of all pages, including those no longer decoded: the small copies must outlive the
        // full pictures.
        auto thumbnail = window->GetPageThumbnailAtIndex(i);
        ASSERT_TRUE(thumbnail) << "page " << i + 1;
        EXPECT_EQ(thumbnail->GetTexture()->Width(), CatalogViewWindow::THUMBNAIL_WIDTH);
        // 720 by 1000 scaled down in proportion: a height of 500 goes with a width of 360.
        EXPECT_EQ(thumbnail->GetTexture()->Height(), 500) << "the page's shape";
    }

    // Turning on one page at a time never waits for a decode: the pages coming near are
    // decoded again on a worker before they are turned to.
    for (int turn = 0; turn < 6; ++turn) {
        // Settling after each turn gives the worker time to decode the pages ahead, and keeps the
        // six turns from being merged into one.
        window->OnNextButtonClicked();
        Settle();
    }
    ASSERT_EQ(window->CurrentPageIndex(), 6);
    // Counted before any sprite is asked for, since asking for a page that is no longer decoded
    // brings it back and could change the number. At index 6 the pages 4 to 8 are decoded, five in
    // all.
    EXPECT_EQ(window->DecodedPageCount(), 1 + 2 * CatalogViewWindow::PAGES_KEPT_DECODED);
    for (int i = 4; i <= 8; ++i) EXPECT_EQ(window->GetPageSpriteAtIndex(i)->GetTexture()->Width(), 720) << i;

    // A page far away is still there when asked for, and shows what it showed before.
    auto far = window->GetPageSpriteAtIndex(0);
    ASSERT_TRUE(far);
    // A red of 20 marks page 1, so the bytes decoded again belong to the right page.
    EXPECT_NEAR(far->GetTexture()->DisplayPixels()[0].r, 20, 3);

    // The grid shows the copies; a thumbnail takes the reader to its page, decoded again.
    window->_gridViewButtonControl->OnClick().Invoke();
    ASSERT_EQ(window->Thumbnails().size(), static_cast<std::size_t>(PAGES));
    // The preview must be the small copy itself. Using the full page here would need all 12
    // decoded at once.
    EXPECT_EQ(window->Thumbnails()[11]->_pagePreviewImage->GetSprite(), window->GetPageThumbnailAtIndex(11));
    window->Thumbnails()[11]->_pageButton->OnClick().Invoke();
    Settle();
    EXPECT_EQ(window->CurrentPageIndex(), 11);
    ASSERT_TRUE(window->_currentPageImage->GetSprite());
    EXPECT_EQ(window->_currentPageImage->GetSprite()->GetTexture()->Width(), 720);
    EXPECT_NEAR(window->_currentPageImage->GetSprite()->GetTexture()->DisplayPixels()[0].r, 240, 3);
    // The last page has no neighbours after it, so fewer may be decoded; only the upper bound
    // matters here.
    EXPECT_LE(window->DecodedPageCount(), 1 + 2 * CatalogViewWindow::PAGES_KEPT_DECODED);
}

}  // namespace

