#pragma once
// The typed face of a recycling list: a subclass names its row holder type and gets its
// holders back as that type in the two hooks.
#include <memory>
#include <type_traits>

#include "engine/ui/recycling/RecyclingListView.hpp"

namespace Engine {

template <class THolder>
class RecyclingListAdapter : public RecyclingListView {
    static_assert(std::is_base_of_v<RowViewsHolder, THolder>, "row holders derive from RowViewsHolder");

public:
    THolder* GetItemViewsHolderIfVisible(int itemIndex) const {
        return static_cast<THolder*>(GetRowIfVisible(itemIndex));
    }

protected:
    // A holder for a new row object that is to show `itemIndex`; it builds the row with
    // RowViewsHolder::Init from `parameters.rowResource` under Content().
    virtual std::unique_ptr<THolder> CreateViewsHolder(int itemIndex) = 0;
    // A new or pooled row has taken the list position newOrRecycled.ItemIndex(), or the list
    // under it changed.
    virtual void UpdateViewsHolder(THolder& newOrRecycled) = 0;

private:
    std::unique_ptr<RowViewsHolder> CreateRowHolder(int itemIndex) final { return CreateViewsHolder(itemIndex); }
    void UpdateRowHolder(RowViewsHolder& holder) final { UpdateViewsHolder(static_cast<THolder&>(holder)); }
};

}  // namespace Engine
