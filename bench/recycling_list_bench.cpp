// A recycling list of 10,000 rows of mixed heights, flung and dragged through from top to
// bottom: one benchmark iteration is one frame. Prints the frame time and the rows created,
// which stay at what one viewport shows plus a row or two whatever the list's length.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UISpace.hpp"
#include "engine/ui/recycling/RecyclingListAdapter.hpp"
#include "engine/ui/recycling/RecyclingListData.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"

using namespace Engine;

namespace {

constexpr int ITEMS = 10000;
const std::string ROW = "Bench/Row";

class Row : public RowViewsHolder {
public:
    void CollectViews() override {
        RowViewsHolder::CollectViews();
        label = Root()->Object()->Find("Label")->GetComponent<Text>();
    }
    Ref<Text> label;
};

class BenchList : public RecyclingListAdapter<Row> {
public:
    std::unique_ptr<RecyclingListData<std::string>> data;
    long long binds = 0;

protected:
    std::unique_ptr<Row> CreateViewsHolder(int itemIndex) override {
        auto row = std::make_unique<Row>();
        row->Init(parameters.rowResource, Content(), itemIndex);
        return row;
    }
    void UpdateViewsHolder(Row& row) override {
        ++binds;
        row.label->SetText((*data)[row.ItemIndex()]);
        // Every fifth row is a taller one, as header and banner rows are.
        if (row.ItemIndex() % 5 == 0 && ItemSize(row.ItemIndex()) != 180)
            RequestChangeItemSizeAndUpdateLayout(row.ItemIndex(), 180, false, true, false, true);
    }
};

void BM_RecyclingListScroll(benchmark::State& state) {
    Log::SetEcho(false);
    Player player;
    UISpace::SetScreenSize({1080, 1920});
    Resources::Clear();
    Resources::RegisterScreen(ROW, [](SceneObject* parent) {
        auto* rect = RectTransform::Create("Row", parent);
        rect->SetSizeDelta({1080, 120});
        rect->Object()->AddComponent<Image>();
        auto* label = RectTransform::Create("Label", rect->Object());
        label->SetAnchors({0, 0}, {1, 1});
        label->SetSizeDelta({0, 0});
        label->Object()->AddComponent<Text>();
        return rect->Object();
    });

    auto* canvas = RectTransform::Create("Canvas")->Object()->AddComponent<Canvas>();
    auto* viewport = RectTransform::Create("List", canvas->Object());
    viewport->SetAnchors({0, 0}, {1, 1});
    viewport->SetSizeDelta({0, 0});
    viewport->Object()->AddComponent<Image>();
    auto* scroll = viewport->Object()->AddComponent<ScrollRect>();
    scroll->SetContent(RectTransform::Create("Content", viewport->Object()));
    auto* list = viewport->Object()->AddComponent<BenchList>();
    list->parameters.rowResource = ROW;
    list->parameters.spacing = 8;
    player.Frame(1.0 / 60);
    list->data = std::make_unique<RecyclingListData<std::string>>(list);
    std::vector<std::string> entries;
    entries.reserve(ITEMS);
    for (int i = 0; i < ITEMS; ++i) entries.push_back("Row " + std::to_string(i));
    list->data->ResetItems(std::move(entries));

    int mostVisible = 0;
    long long frames = 0;
    for (auto _ : state) {
        // A fling every second; at the end of the list it starts again from the top.
        if (frames % 60 == 0) scroll->SetVelocity({0, 60000});
        if (list->GetNormalizedPosition() <= 0) list->SetNormalizedPosition(1);
        player.Frame(1.0 / 60);
        mostVisible = std::max(mostVisible, list->VisibleRowCount());
        ++frames;
    }
    state.counters["rows_created"] = list->CreatedRowCount();
    state.counters["most_rows_visible"] = mostVisible;
    state.counters["items"] = list->GetItemsCount();
    state.counters["binds_per_frame"] = frames ? static_cast<double>(list->binds) / frames : 0;
    Resources::Clear();
}
BENCHMARK(BM_RecyclingListScroll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
