#pragma once
// Keeps its graphic redrawing every frame while m_initialized is set, for effects (a gradient)
// whose fields are written without telling the graphic.
#include "engine/core/Component.hpp"

namespace Engine {

class SetDirty : public Component {
public:
    bool m_initialized = false;

    void LateUpdate() override;
};

}  // namespace Engine
