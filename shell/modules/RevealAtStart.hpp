#pragma once
// Reports a module's start-up data ready as the module starts, for modules that wait for none.
#include "engine/core/Component.hpp"

namespace Orvalis::ApplicationManagement::Modules {

class RevealAtStart : public Engine::Component {
public:
    // Component
    void Start() override;
};

}  // namespace Orvalis::ApplicationManagement::Modules
