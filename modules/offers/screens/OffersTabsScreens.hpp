#pragma once
// The offers module's favourites and search tabs: tiles of offer groups in a plain scroll view.
#include "engine/core/SceneObject.hpp"
#include "framework/views/View.hpp"

namespace Orvalis::Offers {

Nimbrel::UI::Views::View* BuildFavoritesView(Engine::SceneObject* views);
Nimbrel::UI::Views::View* BuildSearchView(Engine::SceneObject* views);

}  // namespace Orvalis::Offers
