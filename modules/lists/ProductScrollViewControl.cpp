/*
 * Passes a screen's loading state to its indicator and colours the list's scrollbar, which it
 * reaches through the adapter's parameters.
 */
#include "modules/lists/ProductScrollViewControl.hpp"

#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/widgets/Scrollbar.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/lists/BasicListAdapter.hpp"

namespace Nimbrel::UI::Lists {

void ProductScrollViewControl::EnableLoadingIndicator(bool enabled) {
    if (Orvalis::UI::Misc::LoadingIndicator* indicator = loadingIndicator.Get()) indicator->Show(enabled);
}

// Registers for appearance changes, so that the handler below can recolour the scrollbar.
void ProductScrollViewControl::Start() { RegisterOnAppearanceChangedCallback(); }

void ProductScrollViewControl::OnAppearanceChangedEventHandler(const Appearance& appearance) {
    Control::OnAppearanceChangedEventHandler(appearance);
    Nimbrel::UI::Lists::BasicListAdapter* list = basicListAdapter.Get();
    // Adapter, scrollbar and target graphic may each be missing; the chain then ends in null and
    // no colour is set.
    Engine::Scrollbar* bar = list ? list->parameters.scrollbar.Get() : nullptr;
    if (Engine::Graphic* graphic = bar ? bar->TargetGraphic() : nullptr) graphic->SetColor(appearance.GradientColor1);
}

}  // namespace Nimbrel::UI::Lists
