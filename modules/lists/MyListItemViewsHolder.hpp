#pragma once
// The row holder of the app's recycling lists: decides which kind an entry is and hands it
// to the row's ListItem.
#include "engine/core/Ref.hpp"
#include "engine/ui/recycling/RowViewsHolder.hpp"
#include "modules/lists/MyListItemModel.hpp"

namespace Nimbrel::UI::Lists {

class BasicListAdapter;
class ListItem;

class MyListItemViewsHolder : public Engine::RowViewsHolder {
public:
    // Found on the row's root object when the row's views are collected.
    Engine::Ref<Nimbrel::UI::Lists::ListItem> ListItem;
    // Set while queuing: the row is to show the banner kind.
    bool InitializeAsPromotion = false;
    // The entry the row will be (or was last) bound to.
    MyListItemModel Model;

    void CollectViews() override;
    // Binds the row to Model by the kind test order.
    void CustomInitialize(BasicListAdapter* adapter);
};

}  // namespace Nimbrel::UI::Lists
