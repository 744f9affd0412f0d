#pragma once
// A module's colour theme, set on its resource: the main colour every themed control takes,
// and the second colour of the header and menu gradients.
#include "engine/core/Math.hpp"

namespace Orvalis::ApplicationManagement::Modules {

struct Appearance {
    Engine::Color GradientColor1{0.6f, 0.6f, 0.6f, 1};
    Engine::Color GradientColor2{0.4f, 0.4f, 0.4f, 1};
};

}  // namespace Orvalis::ApplicationManagement::Modules
