/*
 * Marks the graphic beside it wholly dirty in every LateUpdate once initialized.
 */
#include "engine/ui/SetDirty.hpp"

#include "engine/ui/Graphic.hpp"

namespace Engine {

void SetDirty::LateUpdate() {
    if (!m_initialized) return;
    if (auto* graphic = GetComponent<Graphic>()) graphic->SetAllDirty();
}

}  // namespace Engine
