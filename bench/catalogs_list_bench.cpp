// The catalogues' alphabetical list after 50 pages of 40 retailer blocks: the app against the
// demo backend (in this process, on a loopback port) at 1080x1920, in the catalogues module,
// with 2,000 blocks decoded from page answers as the backend sends them (a few sponsored
// first, then names A to Z, one to three catalogues each, the demo's logos). Prints the time
// to rebuild the letter rows from all the blocks and hand them to the list (what every page's
// arrival does; target 4 ms), then the p50 and p99 main-thread CPU time per frame of layout
// plus drawing while the list is flung down through the blocks, logos arriving as their tiles
// come into view (target: p99 within 16 ms).
#include <benchmark/benchmark.h>


#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AppBench.hpp"
#include "app/demo_backend/OffersDemoCatalog.hpp"
#include "engine/core/Player.hpp"
#include "engine/frontend/FrameTimes.hpp"
#include "engine/frontend/HeadlessFrontEnd.hpp"
#include "engine/json/JsonRecord.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "modules/catalogs/records/CatalogsData_ClientDTO.hpp"
#include "modules/catalogs/views/CatalogsHomeView_Alphabetically.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "shell/localization/LocalizationController.hpp"

using namespace Engine;
using Orvalis::UI::Views::Catalogs::CatalogsData_ClientDTO;
using Orvalis::UI::Views::Catalogs::CatalogsHomeView_Alphabetically;

namespace {

constexpr int PAGES = 50;
constexpr int BLOCKS_PER_PAGE = 40;
constexpr int SPONSORED = 3;

// After the first start: the catalogues module with its introduction and its three tips.
constexpr const char* TO_THE_CATALOGUES = R"(wait 3
tap MainScene/MainMenu/Modules/CatalogsModule
wait 3
tap MainScene/OnboardingManager/OnboardingCanvas/NextButton
wait 3
tap MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton
wait 1
tap MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton
wait 1
tap MainScene/WindowsCanvas/Onboarding/OnboardingWindow/Buttons/NextButtonHolder/NextButton
wait 2
)";

// Page `page` (1-based) of the backend's answer: sponsored blocks first on the first page,
// then retailers by name, their first letters spread over the alphabet.
std::string PageAnswer(int page, const std::vector<int>& logoIds) {
    static const char* const WORDS[] = {"Market", "Dom", "Sport", "Moda", "Tehnika", "Vrt", "Ljekarna", "Knjige"};
    std::string groups;
    for (int b = 0; b < BLOCKS_PER_PAGE; ++b) {
        const int index = (page - 1) * BLOCKS_PER_PAGE + b;
        const bool sponsored = index < SPONSORED;
        // 2,000 names in order: 26 letters, about 77 names under each.
        const int ordinal = index - SPONSORED;
        const char letter = static_cast<char>('A' + (sponsored ? index : ordinal * 26 / (PAGES * BLOCKS_PER_PAGE)));
        const std::string name = std::string(1, letter) + (sponsored ? "kcija " : "rgovac ") + WORDS[index % 8] + " " +
                                 std::to_string(10000 + index);
        const int id = 20000 + index;
        const int logo = logoIds[static_cast<std::size_t>(index) % logoIds.size()];
        std::string catalogs;
        for (int c = 0; c <= index % 3; ++c) {
            if (c) catalogs += ",";
            const int catalogId = id * 10 + c;
            catalogs += R"({"Id": )" + std::to_string(catalogId) + R"(, "Name": "Katalog )" + std::to_string(c + 1) +
                        R"(", "PageCount": 8, "Page1Path": "/media/catalogs/pages/5003/0001.jpg", "RetailerId": )" +
                        std::to_string(id) + R"(, "PromoStartDate": "2026-12-21T00:00:00", "PromoEndDate": "2027-01-10T00:00:00"})";
        }
        if (!groups.empty()) groups += ",";
        groups += R"({"Retailer": {"Id": )" + std::to_string(id) + R"(, "ClientId": )" + std::to_string(id + 1000) +
                  R"(, "Name": ")" + name + R"(", "LogoImagePath": ")" + Orvalis::DemoBackend::OffersDemoLogoPath(logo) +
                  R"("}, "IsSponsored": )" + (sponsored ? "true" : "false") + R"(, "Catalogs": [)" + catalogs + "]}";
    }
    return R"({"Groups": [)" + groups + "]}";
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

void BM_CatalogsAlphabeticalAfterFiftyPages(benchmark::State& state) {
    for (auto _ : state) {
        Bench::AppBench app("catalogs");
        std::string error;
        if (!app.Start(std::string(Bench::FIRST_START_TO_MENU) + TO_THE_CATALOGUES, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        Player& player = app.GetPlayer();
        HeadlessFrontEnd& frontEnd = app.FrontEnd();
        CatalogsHomeView_Alphabetically* view = nullptr;
        for (auto* candidate : player.FindObjectsOfType<CatalogsHomeView_Alphabetically>())
            if (candidate->IsActiveAndEnabled()) view = candidate;
        auto* container = view ? view->infiniteScrollList.Get() : nullptr;
        auto* adapter = container ? container->BasicListAdapter() : nullptr;
        if (!adapter || view->Data().empty()) {
            state.SkipWithError("no alphabetical list with the demo's first page on screen");
            break;
        }

        // The demo retailers' logos, shared out over the 2,000 blocks.
        std::vector<int> logoIds;
        for (const auto& group : view->Data())
            if (group && group->Retailer) logoIds.push_back(group->Retailer->Id);
        if (logoIds.empty()) logoIds.push_back(1);
        std::vector<std::shared_ptr<CatalogsData_ClientDTO::Group>> blocks;
        for (int page = 1; page <= PAGES; ++page) {
            auto decoded = JsonRecord::Decode<CatalogsData_ClientDTO>(PageAnswer(page, logoIds));
            if (!decoded.HasValue()) {
                state.SkipWithError("a generated page did not decode");
                return;
            }
            for (auto& group : decoded.Value().Groups) blocks.push_back(std::move(group));
        }
        auto* localization = Orvalis::ApplicationManagement::LocalizationController::Instance.Get();
        const std::string sponsored = localization ? localization->GetLocalizedString("General", "Sponsored") : "Sponsored";
        const std::string header =
            localization ? localization->GetLocalizedString("CatalogsModule", "CatalogListHeader") : "CatalogListHeader";

        // The rows rebuilt and handed over as at the 50th page's arrival, a number of times.
        constexpr int REBUILDS = 200;
        std::vector<double> rebuilds;
        std::size_t rows = 0;
        for (int i = 0; i < REBUILDS; ++i) {
            const double before = FrameTimes::ThreadMilliseconds();
            auto built = CatalogsHomeView_Alphabetically::BuildRows(blocks, sponsored, header);
            rows = built.size();
            adapter->SetItems(std::move(built));
            rebuilds.push_back(FrameTimes::ThreadMilliseconds() - before);
            player.Frame(HeadlessFrontEnd::FRAME_LENGTH);
        }
        adapter->SetNormalizedPosition(1);

        Engine::ScrollRect* scroll = adapter->GetScrollRect();
        Renderer& renderer = frontEnd.GetRenderer();
        // The first screen of tiles and their logos before the fling.
        for (int frame = 0; frame < 120; ++frame) {
            if (player.WorkInFlight() > 0) player.WaitForMainThreadWork(5);
            player.Frame(HeadlessFrontEnd::FRAME_LENGTH);
            renderer.Render();
        }
        std::vector<double> frames;
        int mostRowsVisible = 0;
        constexpr int FRAMES = 1200;
        for (int frame = 0; frame < FRAMES; ++frame) {
            // A fling every second, down the list.
            if (frame % 60 == 0) scroll->SetVelocity({0, 9000});
            if (player.WorkInFlight() > 0) player.WaitForMainThreadWork(1);
            const double before = FrameTimes::ThreadMilliseconds();
            player.Frame(HeadlessFrontEnd::FRAME_LENGTH);
            const bool drawn = renderer.Render();
            const double spent = FrameTimes::ThreadMilliseconds() - before;
            if (drawn) frames.push_back(spent);
            mostRowsVisible = std::max(mostRowsVisible, adapter->VisibleRowCount());
        }
        state.counters["rebuild_p50_ms"] = Percentile(rebuilds, 0.5);
        state.counters["rebuild_max_ms"] = Percentile(rebuilds, 1.0);
        state.counters["blocks"] = static_cast<double>(blocks.size());
        state.counters["rows"] = static_cast<double>(rows);
        state.counters["p50_ms"] = Percentile(frames, 0.5);
        state.counters["p99_ms"] = Percentile(frames, 0.99);
        state.counters["frames_drawn"] = static_cast<double>(frames.size());
        state.counters["most_rows_visible"] = mostRowsVisible;
        state.counters["rows_created"] = adapter->CreatedRowCount();
        state.counters["scrolled_px"] = adapter->ScrollOffset();
        state.counters["pages_asked"] = view->PageNumber();
    }
}
BENCHMARK(BM_CatalogsAlphabeticalAfterFiftyPages)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
