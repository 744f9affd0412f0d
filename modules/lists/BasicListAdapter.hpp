#pragma once
// The app's recycling list adapter: it owns the list's entries, makes row holders and, instead
// of filling a row the moment the list view asks, queues the row and fills at most a few
// queued rows per frame, so that a page change or a fast scroll spreads the rows' work (image
// downloads, subscriptions, analytics) over frames.
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/recycling/RecyclingListAdapter.hpp"
#include "engine/ui/recycling/RecyclingListData.hpp"
#include "modules/lists/MyListItemModel.hpp"
#include "modules/lists/MyListItemViewsHolder.hpp"

namespace Nimbrel::UI::Lists {

class ProductScrollViewControl;

class BasicListAdapter : public Engine::RecyclingListAdapter<MyListItemViewsHolder> {
public:
    // The container found on this object or above it when the adapter is created.
    Engine::Ref<ProductScrollViewControl> svControl;
    // The entries, made when the adapter starts; it tells the list view about every change.
    std::unique_ptr<Engine::RecyclingListData<MyListItemModel>> Data;
    // May be changed on the screen object.
    bool _useQueuedItemUpdate = true;
    int _maxItemsToUpdatePerFrame = 1;

    // Replaces every entry (screens pass the whole list after every page). Items given before
    // the adapter has started are kept until it starts.
    void SetItems(std::vector<MyListItemModel> items);
    // Empties the list, its entries and the binding queue.
    void CustomClearAll();
    // Runs the list view's initialisation if it has not run yet.
    void CustomInitialize();
    void AddItemsAt(int index, std::vector<MyListItemModel> items);
    void RemoveItemsFrom(int index, int count);
    // After 0.5 s of scaled time, appends `count` placeholder entries.
    void RetrieveDataAndUpdate(int count);
    void OnDataRetrieved(std::vector<MyListItemModel> newItems);

    // Rows waiting to be bound, first to be bound first.
    int QueuedRowCount() const { return static_cast<int>(_itemViewsHolderList.size()); }

    // Component
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

protected:
    std::unique_ptr<MyListItemViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(MyListItemViewsHolder& newOrRecycled) override;

private:
    Engine::Routine ListItemCRT();
    Engine::Routine FetchMoreItemsFromDataSourceAndUpdate(int count);

    std::deque<Engine::Ref<MyListItemViewsHolder>> _itemViewsHolderList;
    std::optional<std::vector<MyListItemModel>> pendingItems_;
};

}  // namespace Nimbrel::UI::Lists
