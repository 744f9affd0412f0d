#include "modules/lists/BasicListAdapter.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/ui/RectTransform.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"

namespace Nimbrel::UI::Lists {

namespace {
constexpr const char* QUEUE_ROUTINE = "ListItemCRT";
}

void BasicListAdapter::Awake() {
    RecyclingListAdapter::Awake();
    svControl = Object()->GetComponentInParent<ProductScrollViewControl>(true);
}

void BasicListAdapter::OnEnable() {
    RecyclingListAdapter::OnEnable();
    if (_useQueuedItemUpdate) StartRoutine(ListItemCRT(), QUEUE_ROUTINE);
}

void BasicListAdapter::Start() {
    Data = std::make_unique<Engine::RecyclingListData<MyListItemModel>>(this, true);
    RecyclingListAdapter::Start();
    ResetItems(0);
    if (pendingItems_) {
        std::vector<MyListItemModel> items = std::move(*pendingItems_);
        pendingItems_.reset();
        SetItems(std::move(items));
    }
}

void BasicListAdapter::OnDisable() {
    RecyclingListAdapter::OnDisable();
    // Rows still queued stay queued and are bound once the adapter runs again.
    StopRoutine(QUEUE_ROUTINE);
}

void BasicListAdapter::SetItems(std::vector<MyListItemModel> items) {
    if (!Data) {
        pendingItems_ = std::move(items);
        return;
    }
    Data->ResetItems(std::move(items), false);
}

void BasicListAdapter::CustomClearAll() {
    CustomInitialize();
    pendingItems_.reset();
    // Rows still queued would bind entries the list no longer has.
    _itemViewsHolderList.clear();
    // The entries go too, so that the data and the list view never disagree on the count.
    if (Data) Data->ResetItems({}, false);
    ResetItems(0, false, false);
}

void BasicListAdapter::CustomInitialize() {
    if (!IsInitialized()) Init();
}

void BasicListAdapter::AddItemsAt(int index, std::vector<MyListItemModel> items) {
    if (!Data) {
        Engine::Log::Error("BasicListAdapter: entries added before the list has started are dropped", Object());
        return;
    }
    Data->InsertItems(index, std::move(items), false);
}

void BasicListAdapter::RemoveItemsFrom(int index, int count) {
    if (!Data) return;
    Data->RemoveItems(index, count, false);
}

void BasicListAdapter::RetrieveDataAndUpdate(int count) {
    StartRoutine(FetchMoreItemsFromDataSourceAndUpdate(count));
}

Engine::Routine BasicListAdapter::FetchMoreItemsFromDataSourceAndUpdate(int count) {
    co_await Engine::WaitSeconds(0.5);
    OnDataRetrieved(std::vector<MyListItemModel>(static_cast<std::size_t>(std::max(0, count))));
}

void BasicListAdapter::OnDataRetrieved(std::vector<MyListItemModel> newItems) {
    if (!Data) return;
    Data->InsertItemsAtEnd(std::move(newItems), false);
}

std::unique_ptr<MyListItemViewsHolder> BasicListAdapter::CreateViewsHolder(int itemIndex) {
    auto holder = std::make_unique<MyListItemViewsHolder>();
    holder->Init(parameters.rowResource, Content(), itemIndex, true, true);
    return holder;
}

void BasicListAdapter::UpdateViewsHolder(MyListItemViewsHolder& newOrRecycled) {
    if (!Data || newOrRecycled.ItemIndex() >= Data->Count()) return;
    const MyListItemModel& entry = (*Data)[newOrRecycled.ItemIndex()];
    if (!_useQueuedItemUpdate) return;
    ProductScrollViewControl* container = svControl.Get();
    newOrRecycled.Model = entry;
    newOrRecycled.InitializeAsPromotion = container && container->HasPromotion() && !entry.SpecialPromotions.empty();
    // A row re-bound before its turn keeps its place and binds its newest entry once.
    Engine::Ref<MyListItemViewsHolder> handle(&newOrRecycled);
    if (std::find(_itemViewsHolderList.begin(), _itemViewsHolderList.end(), handle) == _itemViewsHolderList.end())
        _itemViewsHolderList.push_back(handle);
}

Engine::Routine BasicListAdapter::ListItemCRT() {
    while (true) {
        int done = 0;
        while (done < _maxItemsToUpdatePerFrame && !_itemViewsHolderList.empty()) {
            MyListItemViewsHolder* holder = _itemViewsHolderList.front().Get();
            _itemViewsHolderList.pop_front();
            // A row that went back to the pool before its turn shows nothing; it is queued
            // again with its new entry when it comes back.
            if (!holder || holder->ItemIndex() < 0 || !holder->Root()) continue;
            holder->CustomInitialize(this);
            ++done;
        }
        co_await Engine::NextFrame();
    }
}

}  // namespace Nimbrel::UI::Lists
