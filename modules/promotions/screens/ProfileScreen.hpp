#pragma once
// The profile and settings view of the promotions module: a column of setting buttons, each
// opening its window, in the app's language and text size.
#include "engine/core/SceneObject.hpp"
#include "modules/promotions/views/ProfileView.hpp"

namespace Orvalis::Promotions {

UI::Views::Shared::ProfileView* BuildProfileView(Engine::SceneObject* views);

}  // namespace Orvalis::Promotions
