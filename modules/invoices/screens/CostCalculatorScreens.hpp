#pragma once
// The cost calculator's three views of the invoices module: the start screen, the limits and
// the spendings.
#include "framework/views/View.hpp"

namespace Engine {
class SceneObject;
}

namespace Orvalis::Invoices {

Nimbrel::UI::Views::View* BuildCostCalculatorView(Engine::SceneObject* views);
Nimbrel::UI::Views::View* BuildCostCalculatorLimitsView(Engine::SceneObject* views);
Nimbrel::UI::Views::View* BuildCostCalculatorSpendingsView(Engine::SceneObject* views);

}  // namespace Orvalis::Invoices
