#pragma once
// The button of the filter bars: a button control with nothing of its own, so that the bars'
// buttons can be told apart by type.
#include "framework/controls/ButtonControl.hpp"

namespace Orvalis::Controls {

class SearchFilterButton : public Nimbrel::UI::Controls::ButtonControl {};

}  // namespace Orvalis::Controls
