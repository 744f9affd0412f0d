// The catalogues module replayed headless against the demo backend from
// resources/replays/catalogs.txt: the module, the 24-page demo catalogue opened through the
// controller, pages turned by button and swipe, a pinch, the grid and its page, and return.
// Each step is judged by the header and counter texts, and by the pictures changing.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AppReplay.hpp"
#include "app/demo_backend/CatalogsDemo.hpp"
#include "modules/catalogs/controller/CatalogsController.hpp"
#include "modules/catalogs/windows/CatalogViewWindow.hpp"
#include "engine/net/WebRequest.hpp"
#include "shell/app/ApplicationController.hpp"

namespace {

using Orvalis::UI::Views::Catalogs::CatalogsController;

class CatalogsReplayTests : public Testing::AppReplay {
protected:
    // Asks the module's controller for the first retailer's catalogues and reads the long one.
    void ReadLongCatalogue() {
        // The instance exists only once the module is up, so this is called after the script has
        // opened it.
        auto* controller = CatalogsController::Instance.Get();
        ASSERT_NE(controller, nullptr);
        // Shares ownership, so the catalogue outlives the groups, which are gone when the callback
        // returns.
        std::shared_ptr<Orvalis::Database::Models::Catalog> wanted;
        // Kept apart from `wanted` so that a reply without the long catalogue fails on the pointer
        // check and not as a timeout.
        bool answered = false;
        controller->GET({}, {}, std::nullopt, 1, [&](std::vector<std::shared_ptr<CatalogsController::Group>> groups) {
            answered = true;
            for (const auto& group : groups)
                for (const auto& catalog : group->Catalogs)
                    if (catalog->Id == Orvalis::DemoBackend::CatalogsDemo::LONG_CATALOGUE_ID) wanted = catalog;
        });
        // The answer arrives while frames are stepped, so the test has to keep the app running to
        // receive it.
        ASSERT_TRUE(WaitFor([&] { return answered; }, 10));
        ASSERT_NE(wanted, nullptr);
        controller->Read(wanted);
    }
};

TEST_F(CatalogsReplayTests, ModuleCatalogueButtonsSwipePinchGridAndReturn) {
    // Texts each shot has to show. An empty list still makes the name an expected one, and the
    // picture must differ from its neighbours. "3/24" stays under the zoomed shot because a pinch
    // must not turn the page.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"catalogs-module", {"Katalozi"}},
        {"catalog-page-1", {"Kvart Market Tjedni katalog", "1/24"}},
        {"catalog-page-2", {"2/24"}},
        {"catalog-page-3", {"3/24"}},
        {"catalog-zoomed", {"3/24"}},
        {"catalog-grid", {"Stranice", "24"}},
        {"catalog-page-7", {"7/24"}},
        {"catalogs-left", {"Katalozi", "Sponzorirano", "Svi katalozi", "Zvonko Sport", "Bit i Bajt"}},
        {"catalogs-retailer", {"Katalozi trgovca", "Otvori katalog", "Zvonko Sport"}},
        {"catalogs-viewer", {"Zvonko Sport", "1/"}},
        {"catalogs-favourite", {"Zvonko Sport"}},
        {"catalogs-page-2", {}},
        {"catalogs-side-menu", {"Sve kategorije", "Moda", "Ljubimci"}},
        {"catalogs-fashion", {}},
        {"catalogs-categories", {"Opća roba", "Ljubimci"}},
        {"catalogs-home-category", {"Dom"}},
        {"catalogs-favourites-tab", {"Favoriti", "Zvonko Sport"}},
    };
    Launch();
    const std::string script = ReplayScript("catalogs.txt");
    ASSERT_FALSE(script.empty());
    std::istringstream lines(script);
    // `viewer` stays empty until the catalogue is open, so earlier stretches run as written. After
    // that each VIEWER in a stretch is replaced by the window's path, which is why this test walks
    // the script itself instead of using ReplayShowing.
    std::string chunk, line, viewer;
    std::vector<std::string> pictures;
    while (std::getline(lines, line)) {
        if (!line.starts_with("screenshot ")) {
            chunk += line + "\n";
            continue;
        }
        // The viewer's place in the scene is looked up once it is open.
        for (std::size_t at; !viewer.empty() && (at = chunk.find("VIEWER")) != std::string::npos;)
            chunk.replace(at, 6, viewer);
        Replay(chunk);
        chunk.clear();
        std::string name = line.substr(11);
        const Shot& shot = Screenshot(name);
        pictures.push_back(FileBytes(shot.file));
        auto it = expected.find(name);
        ASSERT_NE(it, expected.end()) << "unexpected screenshot " << name;
        for (const std::string& text : it->second) EXPECT_TRUE(ShowsText(text)) << name << ": " << text << "\n" << shot.tree;
        if (name == "catalogs-module") {
            // Opens the catalogue between two stretches, so the next lines of the script start
            // with the viewer on screen. A failed ASSERT inside leaves only the helper; the check
            // for an empty path below then stops the test.
            ReadLongCatalogue();
            viewer = PathOf("CatalogViewWindow");
            ASSERT_FALSE(viewer.empty());
        }
        if (name == "catalog-grid") {
            // 3/24 was the page shown before the grid opened, so this is the text that would
            // linger.
            EXPECT_FALSE(ShowsText("3/24")) << "the counter hides with the page view";
        }
        if (name == "catalogs-left") {
            EXPECT_TRUE(PathOf("CatalogViewWindow").empty()) << "return destroys the viewer";
        }
    }
    Replay(chunk);
    // Every shot was found in `expected`, so equal counts mean that, unless a name repeats, all 17
    // were reached.
    ASSERT_EQ(pictures.size(), expected.size());
    // Starts at the first catalogue page, so the first pair compared is page 1 with page 2. The
    // step before it was made by the controller call, not by the script.
    ExpectEachChanged(pictures, 1);
    auto* app = Orvalis::ApplicationManagement::ApplicationController::Instance.Get();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->CurrentModuleTag(), "catalogs_module") << "the module stays open behind the viewer";

    // What the lists asked the backend for, as it logged the requests.
    ASSERT_TRUE(WaitFor([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 60));
    auto asked = [&](const std::string& query) {
        // The status is part of the text matched from the start of the line, so the query must be
        // complete: "get?ids=103" does not match a request for ids=1034 or for 103 with more
        // arguments.
        const std::string wanted = "GET /api/catalogs/" + query + " -> 200";
        for (const std::string& logged : server.LogLines())
            if (logged.rfind(wanted, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(asked("get?categories=0,1,2,5,7,8,9,12,20&pageNumber=1"));
    EXPECT_TRUE(asked("get?categories=0,1,2,5,7,8,9,12,20&pageNumber=2")) << "the pull past the end";
    // Paging has to stop at the first page without catalogues, or every further pull would send
    // another request.
    EXPECT_FALSE(asked("get?categories=0,1,2,5,7,8,9,12,20&pageNumber=5")) << "the empty page 4 ends paging";
    EXPECT_TRUE(asked("get?categories=20&pageNumber=1")) << "Fashion alone in the side menu";
    EXPECT_TRUE(asked("get_count_per_category"));
    EXPECT_TRUE(asked("get?categories=1&pageNumber=1")) << "the Home button";
    EXPECT_TRUE(asked("get?ids=103")) << "the favourites tab";
}

}  // namespace
