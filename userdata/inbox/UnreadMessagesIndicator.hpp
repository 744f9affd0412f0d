#pragma once
// The badge on the inbox buttons: the number of downloaded messages the user has neither read
// nor deleted, hidden at none. Live while enabled.
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"
#include "userdata/inbox/MessageState.hpp"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine
namespace Orvalis::Database::Models {
class ApplicationUser;
}

namespace Orvalis::UI::Controls {

class UnreadMessagesIndicator : public Nimbrel::UI::Controls::Control {
public:
    // Set on the resource.
    Engine::Ref<Engine::SceneObject> backgroundImage;
    Engine::Ref<Engine::Text> counterText;

    void Refresh();
    // The messages of the last download without a read or deleted state.
    static int UnreadCount();

    // Component
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStateChanged(User::MessageState) { Refresh(); }

    Engine::Connection userChanged_ = 0;
};

}  // namespace Orvalis::UI::Controls
