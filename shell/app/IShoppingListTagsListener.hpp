#pragma once
// The user-data manager as the shopping list sees it: every saved change of the active list's
// items is handed over, for the push backend's custom user data. The manager serves it
// through Engine::Service while it lives.
#include <string>
#include <vector>

#include "engine/core/Service.hpp"

namespace Orvalis::ApplicationManagement {

class IShoppingListTagsListener {
public:
    virtual ~IShoppingListTagsListener() = default;
    virtual void PromoShoppingListViewTagsChanged(const std::vector<std::string>& tagTexts, const std::string& separator) = 0;
};

}  // namespace Orvalis::ApplicationManagement
