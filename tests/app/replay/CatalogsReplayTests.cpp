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
#include "shell/app/ApplicationController.hpp"

namespace {

using Orvalis::UI::Views::Catalogs::CatalogsController;

std::string ReadScript() {
    std::ifstream in(std::string(ORVALIS_SOURCE_DIR) + "/resources/replays/catalogs.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class CatalogsReplayTests : public Testing::AppReplay {
protected:
    // Asks the module's controller for the first retailer's catalogues and reads the long one.
    void ReadLongCatalogue() {
        auto* controller = CatalogsController::Instance.Get();
        ASSERT_NE(controller, nullptr);
        std::shared_ptr<Orvalis::Database::Models::Catalog> wanted;
        bool answered = false;
        controller->GET({}, {}, std::nullopt, 1, [&](std::vector<std::shared_ptr<CatalogsController::Group>> groups) {
            answered = true;
            for (const auto& group : groups)
                for (const auto& catalog : group->Catalogs)
                    if (catalog->Id == Orvalis::DemoBackend::CatalogsDemo::LONG_CATALOGUE_ID) wanted = catalog;
        });
        ASSERT_TRUE(WaitFor([&] { return answered; }, 10));
        ASSERT_NE(wanted, nullptr);
        controller->Read(wanted);
    }
};

TEST_F(CatalogsReplayTests, ModuleCatalogueButtonsSwipePinchGridAndReturn) {
    const std::map<std::string, std::vector<std::string>> expected = {
        {"catalogs-module", {"Katalozi"}},
        {"catalog-page-1", {"Kvart Market Tjedni katalog", "1/24"}},
        {"catalog-page-2", {"2/24"}},
        {"catalog-page-3", {"3/24"}},
        {"catalog-zoomed", {"3/24"}},
        {"catalog-grid", {"Stranice", "24"}},
        {"catalog-page-7", {"7/24"}},
        {"catalogs-left", {"Katalozi"}},
    };
    Launch();
    std::string script = ReadScript();
    ASSERT_FALSE(script.empty());
    std::istringstream lines(script);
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
            ReadLongCatalogue();
            viewer = PathOf("CatalogViewWindow");
            ASSERT_FALSE(viewer.empty());
        }
        if (name == "catalog-grid") {
            EXPECT_FALSE(ShowsText("3/24")) << "the counter hides with the page view";
        }
        if (name == "catalogs-left") {
            EXPECT_TRUE(PathOf("CatalogViewWindow").empty()) << "return destroys the viewer";
        }
    }
    Replay(chunk);
    ASSERT_EQ(pictures.size(), expected.size());
    for (std::size_t i = 1; i + 1 < pictures.size(); ++i)
        EXPECT_NE(pictures[i], pictures[i + 1]) << "screenshot " << i + 1 << " and the next are the same";
    auto* app = Orvalis::ApplicationManagement::ApplicationController::Instance.Get();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->CurrentModuleTag(), "catalogs_module") << "the module stays open behind the viewer";
}

}  // namespace
