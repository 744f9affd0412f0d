/*
 * Raises OnClicked on the press itself, not on release.
 */
#include "framework/views/Blocker.hpp"

namespace Nimbrel::UI::Views {

void Blocker::OnPointerDown(Engine::PointerEventData& /*eventData*/) { OnClicked.Invoke(); }

}  // namespace Nimbrel::UI::Views
