// The favourites tab's answer of 200 products of 10 retailers, from the answer's JSON text to
// the list built (decoded, initialised, grouped under separators, one tile each). Prints the
// time of one such answer; the target is 100 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/models/Product.hpp"
#include "data/models/Retailer.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Resources.hpp"
#include "engine/json/JsonRecord.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISpace.hpp"
#include "modules/promotions/controller/PromotionsController.hpp"
#include "modules/promotions/controls/ProductControl.hpp"
#include "modules/promotions/screens/PromotionsListsScreens.hpp"
#include "modules/promotions/screens/PromotionsScreens.hpp"
#include "modules/promotions/views/PromoFavoritesView.hpp"

using namespace Engine;
using Orvalis::UI::Views::Promotions::PromoFavoritesView;
using Orvalis::UI::Views::Promotions::PromotionsController;

namespace {

constexpr int PRODUCTS = 200;
constexpr int RETAILERS = 10;

// Product ids run from 1 to 200 and the retailer is i % 10 + 1, so products 1, 11, 21 and so on
// belong to retailer 1. Each retailer gets 20 products and no two neighbours share one, which
// leaves the grouping real work to do.
std::string Answer() {
    std::string json = "[";
    for (int i = 0; i < PRODUCTS; ++i) {
        if (i) json += ",";
        // Interleaved retailers, as the backend answers in its own order.
        json += R"({"Id":)" + std::to_string(i + 1) + R"(,"Handle":"p-)" + std::to_string(i + 1) +
                R"(","Name":"Proizvod )" + std::to_string(i + 1) + R"( s malo duljim imenom","Brand":"Marka",)" +
                R"("RegularPrice":2.49,"PromoPrice":1.99,"SalePercentage":20,"PromoStartDate":"2026-12-01T00:00:00",)" +
                R"("PromoEndDate":"2026-12-31T00:00:00","RetailerId":)" + std::to_string(i % RETAILERS + 1) + "}";
    }
    return json + "]";
}

// Google Benchmark may call this function several times while it settles the number of passes, so
// each call builds its own scene and clears the registered resources at both ends.
void BM_FavoritesAnswerToList(benchmark::State& state) {
    Log::SetEcho(false);
    Player player;
    UISpace::SetScreenSize({1080, 1920});
    Resources::Clear();
    Orvalis::Promotions::RegisterPromotionsScreens();
    Orvalis::Promotions::RegisterPromotionsListsScreens();
    // Registered only when the two calls above left the name free. This tile carries a
    // ProductControl and nothing else.
    if (!Resources::Exists(Orvalis::Promotions::PRODUCT_TILE_RESOURCE))
        Resources::RegisterScreen(Orvalis::Promotions::PRODUCT_TILE_RESOURCE, [](SceneObject* parent) {
            BuildScope scope;
            SceneObject* tile = RectTransform::Create("Tile", parent)->Object();
            tile->AddComponent<Orvalis::UI::Controls::ProductControl>();
            return tile;
        });

    auto* controller = RectTransform::Create("Promotions")->Object()->AddComponent<PromotionsController>();
    // Disabled before the first frame runs and given its Data by hand, so the retailers are the
    // ones made here.
    controller->SetEnabled(false);
    controller->Data = std::make_shared<PromotionsController::InitializationData>();
    // Pushed from 10 down to 1, so the list is not in id order, yet every RetailerId of the answer
    // finds its retailer.
    for (int id = RETAILERS; id >= 1; --id) {
        auto retailer = std::make_shared<Orvalis::Database::Models::Retailer>();
        retailer->Id = id;
        retailer->Name = "Trgovac " + std::to_string(id);
        controller->Data->Retailers.push_back(retailer);
    }
    auto* canvas = RectTransform::Create("Canvas")->Object()->AddComponent<Canvas>();
    PromoFavoritesView* view = nullptr;
    {
        BuildScope scope;
        SceneObject* views = RectTransform::Create("Views", canvas->Object())->Object();
        view = static_cast<PromoFavoritesView*>(Orvalis::Promotions::BuildFavoritesView(views));
    }
    // One frame before the timing starts, so work the new objects leave for their first frame does
    // not fall on the first pass.
    player.Frame(1.0 / 60);
    const std::string answer = Answer();

    std::size_t tiles = 0;
    for (auto _ : state) {
        auto decoded = JsonRecord::Decode<PromoFavoritesView::Products>(answer);
        // The generation is read at the call itself, so the answer carries the view's current one.
        // The decoded products are moved out, and decoded is not read again in this pass.
        view->OnProducts(view->Generation(), std::move(decoded).Value());
        tiles = view->Controls().size();
        // The clean-up frame is left out of the time but must run in each pass, or the objects of
        // replaced lists would pile up.
        state.PauseTiming();
        player.Frame(1.0 / 60);  // the previous list's objects go at the end of the frame
        state.ResumeTiming();
    }
    // Both counters describe the last list built; compare them with PRODUCTS and RETAILERS to see
    // that the measured work was complete.
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["separators"] = static_cast<double>(view->Separators().size());
    Resources::Clear();
}
BENCHMARK(BM_FavoritesAnswerToList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
