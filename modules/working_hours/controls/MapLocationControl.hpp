#pragma once
// One row of the saved map locations: a button with the location's name that picks it and a
// button that deletes it. The row knows its location by position, the location's key.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace Nimbrel::UI::Controls {
class ButtonControl;
}

namespace Orvalis::UI::Controls {

class MapLocationControl : public Engine::Component {
public:
    using Callback = std::function<void(Engine::Vector2)>;

    // Set on the screen resource.
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> selectButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> deleteButton;

    Engine::Vector2 Id() const { return id; }

    void Initialize(Engine::Vector2 id, Callback onSelectedCallback, Callback onChangedCallback, Callback onDeletedCallback);
    // The name of the location, or "ERROR" once it is no longer saved.
    void Refresh();
    void OnSelectButtonClickEventHandler();
    // Removes the location from the saved ones (kept with the next save of the settings).
    void OnDeleteButonClickEventHandler();

    // Component
    void Awake() override;

private:
    Callback onSelectedCallback;
    Callback onDeletedCallback;
    Engine::Vector2 id{0, 0};
};

}  // namespace Orvalis::UI::Controls
