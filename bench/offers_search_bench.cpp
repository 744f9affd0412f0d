// The offers search tab's answer of 200 groups, from the answer's JSON text to the tiles built
// (decoded, one tile each, bound, tracked for the expiring-soon icons). Prints the time of one
// such answer; the target is 100 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Resources.hpp"
#include "engine/json/JsonRecord.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISpace.hpp"
#include "modules/offers/records/OffersData_ClientDTO.hpp"
#include "modules/offers/screens/OffersScreens.hpp"
#include "modules/offers/screens/OffersTabsScreens.hpp"
#include "modules/offers/views/OffersSearchView.hpp"

using namespace Engine;
using Orvalis::UI::Views::Offers::OffersData_ClientDTO;
using Orvalis::UI::Views::Offers::OffersSearchView;

namespace {

constexpr int GROUPS = 200;

// Each group holds one retailer and two offers whose ids add a digit to the group's: group 12 has
// offers 121 and 122, so no offer id repeats among the 400. Every third group, starting with the
// first, has a top offer, 67 in all, and every group has a soon expiring one.
std::string Answer() {
    std::string groups;
    for (int i = 0; i < GROUPS; ++i) {
        if (i) groups += ",";
        std::string id = std::to_string(i + 1);
        groups += R"({"Retailer":{"Id":)" + id + R"(,"Name":"Trgovac )" + id + R"("},"Offers":[)" +
                  R"({"Id":)" + id + R"(1,"Name":"Ponuda","IsStore":true,"ExpiresSoon":true},)" +
                  R"({"Id":)" + id + R"(2,"Name":"Kupon","IsCoupon":true}],"HasTopOffer":)" +
                  (i % 3 == 0 ? "true" : "false") +
                  R"(,"MaxSalePercentageDescriptionHeader":"do -30%","MaxSalePercentage":30,"HasSoonExpiringOffer":true})";
    }
    return R"({"Groups":[)" + groups + "]}";
}

void BM_OffersSearchAnswerToTiles(benchmark::State& state) {
    Log::SetEcho(false);
    Player player;
    UISpace::SetScreenSize({1080, 1920});
    // Cleared before registering, so that screens from an earlier call of this function do not
    // remain.
    Resources::Clear();
    Orvalis::Offers::RegisterOffersScreens();
    auto* canvas = RectTransform::Create("Canvas")->Object()->AddComponent<Canvas>();
    OffersSearchView* view = nullptr;
    {
        BuildScope scope;
        SceneObject* views = RectTransform::Create("Views", canvas->Object())->Object();
        view = static_cast<OffersSearchView*>(Orvalis::Offers::BuildSearchView(views));
        // Switched on by hand before the first frame, as no tab is tapped here to show the view.
        view->Object()->SetActive(true);
    }
    player.Frame(1.0 / 60);
    const std::string answer = Answer();

    std::size_t tiles = 0;
    for (auto _ : state) {
        auto decoded = JsonRecord::Decode<OffersData_ClientDTO>(answer);
        // The groups are read out of decoded, which stays alive until the pass ends.
        view->ShowAnswer(decoded.Value().Groups);
        // Must be read before ClearTiles, which empties the view for the next pass.
        tiles = view->controls.size();
        state.PauseTiming();
        // Done with the clock stopped, so each pass starts from an emptied view and the time
        // covers building tiles, not removing them.
        view->ClearTiles();
        player.Frame(1.0 / 60);  // the tiles' objects go at the end of the frame
        state.ResumeTiming();
    }
    // The count from the last pass; with one tile for each group it equals GROUPS.
    state.counters["tiles"] = static_cast<double>(tiles);
    Resources::Clear();
}
BENCHMARK(BM_OffersSearchAnswerToTiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
