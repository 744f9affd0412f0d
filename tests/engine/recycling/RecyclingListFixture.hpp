/*
 * Builds a live recycling list for each test and checks its rows against the list's own
 * arithmetic. The fixture registers a row resource, and MakeList assembles viewport, mask, scroll
 * rect and content, hands over the parameters, steps one frame so that Start runs, and only then
 * fills in the entries. From there the list asks LabelList to create and bind rows, and LabelList
 * records those binds for tests to inspect. ExpectRowsMatchTheList compares positions, sizes and
 * labels on screen with what the list and its data report.
 */
#pragma once
// A 400 x 600 vertical recycling list at (100, 100) of a 1080 x 1920 screen, over a list of
// strings; each row is a 100 high resource with a label that shows its entry.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.hpp"
#include "engine/input/InputFixture.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/recycling/RecyclingListAdapter.hpp"
#include "engine/ui/recycling/RecyclingListData.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"

namespace Testing {

inline const std::string TEST_ROW = "Tests/RecyclingRow";

class LabelRow : public Engine::RowViewsHolder {
public:
    void CollectViews() override {
        RowViewsHolder::CollectViews();
        // The child is found by name, so a row resource used with this holder needs a child called
        // "Label" that carries a Text.
        label = Root()->Object()->Find("Label")->GetComponent<Engine::Text>();
    }
    Engine::Ref<Engine::Text> label;
};

class LabelList : public Engine::RecyclingListAdapter<LabelRow> {
public:
    std::unique_ptr<Engine::RecyclingListData<std::string>> data;
    int binds = 0;
    std::vector<int> boundIndexes;

    void Start() override {
        // The data object exists only from Start on, so nothing may touch `data` before the first
        // frame has run. It is made ahead of the base Start, so a bind during that call finds it.
        data = std::make_unique<Engine::RecyclingListData<std::string>>(this, keepVelocity);
        RecyclingListAdapter::Start();
    }
    // Read once, in Start; a later change has no effect on the data object already made.
    bool keepVelocity = true;

protected:
    std::unique_ptr<LabelRow> CreateViewsHolder(int itemIndex) override {
        auto holder = std::make_unique<LabelRow>();
        holder->Init(parameters.rowResource, Content(), itemIndex);
        return holder;
    }
    void UpdateViewsHolder(LabelRow& row) override {
        ++binds;
        // Recorded before the data check, so a bind counts even when there is no text to set. The
        // order of the indexes is the order of binding.
        boundIndexes.push_back(row.ItemIndex());
        if (data && row.label) row.label->SetText((*data)[row.ItemIndex()]);
    }
};

inline std::vector<std::string> Entries(int count, const std::string& prefix = "Item ") {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

class RecyclingListFixture : public InputFixture {
protected:
    RecyclingListFixture() {
        // Registrations outlive a single test, so they are cleared on both sides: here for a clean
        // start, and in the destructor so that none leak into the next test.
        Engine::Resources::Clear();
        Engine::Resources::RegisterScreen(TEST_ROW, [](Engine::SceneObject* parent) {
            auto* rect = Engine::RectTransform::Create("Row", parent);
            rect->SetSizeDelta({400, 100});
            auto* label = Engine::RectTransform::Create("Label", rect->Object());
            // Anchors on opposite corners with a zero size delta stretch the label over the whole
            // row, whatever height the row is given later.
            label->SetAnchors({0, 0}, {1, 1});
            label->SetSizeDelta({0, 0});
            label->Object()->AddComponent<Engine::Text>();
            return rect->Object();
        });
    }
    ~RecyclingListFixture() override { Engine::Resources::Clear(); }

    // The list, started, with `count` entries.
    LabelList* MakeList(int count, Engine::RecyclingListView::Parameters params = {}) {
        viewport = PlaceImage("List", CanvasObject(), {100, 100, 400, 600});
        viewport->Object()->AddComponent<Engine::RectMask2D>();
        scroll = viewport->Object()->AddComponent<Engine::ScrollRect>();
        auto* content = Engine::RectTransform::Create("Content", viewport->Object());
        scroll->SetContent(content);
        list = viewport->Object()->AddComponent<LabelList>();
        if (params.rowResource.empty()) params.rowResource = TEST_ROW;
        // Parameters must be in place before the step below, since Start runs in it.
        list->parameters = params;
        driver->Step(1);
        list->data->ResetItems(Entries(count));
        return list;
    }

    // Screen top of the viewport and of a shown row.
    float ViewTop() const { return viewport->GetRectTransform()->GetWorldCorners()[1].y; }
    // World corners start at the bottom left and go clockwise: 0 gives the bottom edge and 1 the
    // top, with y pointing up.
    static float Top(const Engine::RowViewsHolder* row) { return row->Root()->GetWorldCorners()[1].y; }
    static float Bottom(const Engine::RowViewsHolder* row) { return row->Root()->GetWorldCorners()[0].y; }
    static std::string Label(const Engine::RowViewsHolder* row) {
        // The cast is unchecked; it holds because CreateViewsHolder makes LabelRow objects only.
        return static_cast<const LabelRow*>(row)->label->GetText();
    }

    // Every shown row sits where its list position says and shows its own entry; the run of
    // shown rows covers the viewport.
    void ExpectRowsMatchTheList() {
        auto rows = list->VisibleRows();
        // An empty list fails here, so tests that expect no rows check the count instead. The
        // assertion leaves this helper, not the calling test.
        ASSERT_FALSE(rows.empty());
        double offset = list->ScrollOffset();
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const auto* row = rows[k];
            int index = row->ItemIndex();
            if (k > 0) {
                EXPECT_EQ(index, rows[k - 1]->ItemIndex() + 1);
            }
            EXPECT_TRUE(row->Root()->Object()->ActiveSelf());
            // List positions grow downwards while world y grows upwards, hence the subtraction.
            // With an offset of 950, row 10 of a plain list starts at 1000 and its top lies 50
            // below the view's top.
            EXPECT_NEAR(Top(row), ViewTop() - (list->ItemStart(index) - offset), 0.05) << "row " << index;
            EXPECT_NEAR(Top(row) - Bottom(row), list->ItemSize(index), 0.01) << "row " << index;
            EXPECT_EQ(Label(row), (*list->data)[index]);
        }
        // Nothing that overlaps the view is missing at either end.
        int first = rows.front()->ItemIndex(), last = rows.back()->ItemIndex();
        if (first > 0) {
            EXPECT_LE(list->ItemStart(first - 1) + list->ItemSize(first - 1), offset + 0.01);
        }
        if (last < list->GetItemsCount() - 1) {
            EXPECT_GE(list->ItemStart(last + 1), offset + list->ViewportSize() - 0.01);
        }
    }

    Engine::Image* viewport = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    LabelList* list = nullptr;
};

}  // namespace Testing
