/*
 * Binds a set of toggles to the radius index kept by the favorites manager. Enabling the window
 * attaches one handler per toggle and then marks the stored choice; switching a toggle on stores
 * its index, marks again and closes. The list of connections records what was attached, so a
 * repeated refresh and the destruction of the window remove just those listeners.
 */
#include "modules/working_hours/windows/MapRadiusWindow.hpp"

#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"

namespace Orvalis::UI::Windows {

namespace {

using Favorites = Orvalis::WorkingHours::WorkingHoursFavoritesManager;

}  // namespace

void MapRadiusWindow::Open(bool fade) { Window::Open(fade); }

void MapRadiusWindow::OnEnable() {
    Window::OnEnable();
    Refresh();
    Refr();
}

void MapRadiusWindow::OnDestroy() {
    DetachToggles();
    Window::OnDestroy();
}

void MapRadiusWindow::DetachToggles() {
    for (auto& [toggle, connection] : connections_)
        if (auto* control = toggle.Get()) control->OnValueChanged().RemoveListener(connection);
    connections_.clear();
}

void MapRadiusWindow::Refresh() {
    // One handler per toggle however often the window opens.
    DetachToggles();
    std::vector<Engine::RectTransform*> rects;
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        auto* toggle = toggles[i].Get();
        if (!toggle) continue;
        // The index is the position in the list, so a skipped empty reference does not shift the
        // radius of the toggles after it.
        int index = static_cast<int>(i);
        Engine::Connection connection =
            toggle->OnValueChanged().AddListener(this, [this, index](bool value) { OnToggleValueChanged(index, value); });
        connections_.emplace_back(toggle, connection);
        if (Engine::RectTransform* rect = toggle->Rect()) {
            rect->SetLocalScale({0, 0, 0});
            rects.push_back(rect);
        }
    }
    if (Object()->ActiveInHierarchy())
        if (auto* animation = listAnimation.Get()) animation->Animate(rects, nullptr, false);
}

void MapRadiusWindow::Refr() {
    Favorites* favorites = Favorites::Instance.Get();
    // Without a manager the default index is marked, so the window still shows a choice.
    int current = favorites ? favorites->GetRadiusIndex() : Favorites::DEFAULT_MAP_RADIUS_INDEX;
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (auto* toggle = toggles[i].Get()) toggle->SetIsOnWithoutNotify(static_cast<int>(i) == current);
}

void MapRadiusWindow::OnToggleValueChanged(int index, bool value) {
    // Only the toggle switched on chooses: the one it replaces reports too, switched off.
    if (!value) return;
    if (Favorites* favorites = Favorites::Instance.Get()) {
        int radius = 0;
        favorites->SetRadiusIndex(index, radius);
    }
    // Marks from the stored index, not from the toggle. Setting without notifying keeps this from
    // calling the handler again.
    Refr();
    Close(true);
}

}  // namespace Orvalis::UI::Windows
