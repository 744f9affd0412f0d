#pragma once
// The control that holds one recycling list on a screen: it tells the adapter whether banner
// rows are shown and switches the list's loading indicator.
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Orvalis::UI::Misc {
class LoadingIndicator;
}

namespace Nimbrel::UI::Lists {

class BasicListAdapter;

class ProductScrollViewControl : public Nimbrel::UI::Controls::Control {
public:
    // Set on the screen object.
    Engine::Ref<Orvalis::UI::Misc::LoadingIndicator> loadingIndicator;
    // Entries with special promotions show as banner rows only where this is on.
    bool hasPromotion = false;
    Engine::Ref<Nimbrel::UI::Lists::BasicListAdapter> basicListAdapter;

    bool HasPromotion() const { return hasPromotion; }
    Nimbrel::UI::Lists::BasicListAdapter* BasicListAdapter() const { return basicListAdapter.Get(); }

    // Shows or hides the loading indicator, when there is one.
    void EnableLoadingIndicator(bool enabled);

    // Control: the list's scrollbar takes the module colour.
    void OnAppearanceChangedEventHandler(const Appearance& appearance) override;

    // Component
    void Start() override;
};

}  // namespace Nimbrel::UI::Lists
