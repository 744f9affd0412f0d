#pragma once
// The entries behind a recycling list: a list of models that tells the list view about every
// change, so that the count on screen and the data never disagree. The list view reads the
// entries back when it fills a row, so each change is made to the data first.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/recycling/RecyclingListView.hpp"

namespace Engine {

template <class T>
class RecyclingListData {
public:
    explicit RecyclingListData(RecyclingListView* view, bool keepVelocityOnCountChange = true)
        : view_(view), keepVelocity_(keepVelocityOnCountChange) {}

    int Count() const { return static_cast<int>(list_.size()); }
    const T& operator[](int index) const { return list_[static_cast<std::size_t>(index)]; }
    T& operator[](int index) { return list_[static_cast<std::size_t>(index)]; }
    const std::vector<T>& List() const { return list_; }
    bool KeepVelocityOnCountChange() const { return keepVelocity_; }

    // Replaces every entry.
    void ResetItems(std::vector<T> items, bool freezeEndEdge = false) {
        list_ = std::move(items);
        if (RecyclingListView* view = view_.Get()) view->ResetItems(Count(), freezeEndEdge, keepVelocity_);
    }
    void InsertItems(int index, std::vector<T> items, bool freezeEndEdge = false) {
        if (index < 0 || index > Count()) {
            Log::Error("RecyclingListData: cannot insert at " + std::to_string(index) + " into " +
                       std::to_string(Count()) + " entries");
            return;
        }
        int count = static_cast<int>(items.size());
        list_.insert(list_.begin() + index, std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        if (RecyclingListView* view = view_.Get()) view->InsertItems(index, count, freezeEndEdge, keepVelocity_);
    }
    void InsertItemsAtEnd(std::vector<T> items, bool freezeEndEdge = false) {
        InsertItems(Count(), std::move(items), freezeEndEdge);
    }
    void RemoveItems(int index, int count, bool freezeEndEdge = false) {
        if (index < 0 || count < 0 || index + count > Count()) {
            Log::Error("RecyclingListData: cannot remove " + std::to_string(count) + " entries from " +
                       std::to_string(index) + " of " + std::to_string(Count()));
            return;
        }
        list_.erase(list_.begin() + index, list_.begin() + index + count);
        if (RecyclingListView* view = view_.Get()) view->RemoveItems(index, count, freezeEndEdge, keepVelocity_);
    }

private:
    Ref<RecyclingListView> view_;
    bool keepVelocity_;
    std::vector<T> list_;
};

}  // namespace Engine
