#pragma once
// The user's favourite products (their handles) in the settings file. So far it loads the key
// and writes it back; adding, removing and the favourites view come with the promotions
// module's own work.
#include <string>
#include <vector>

#include "data/settings/IUserSaveable.hpp"
#include "data/settings/SaveableKeys.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Orvalis::User {

class FavoritesManager : public Engine::Component, public IUserSaveable {
public:
    static inline Engine::Ref<FavoritesManager> Instance;

    static constexpr const char* FAVORITES_KEY = "favorites";

    std::vector<std::string> favorites;  // product handles

    // IUserSaveable
    void Initialize() override { Instance = this; }
    bool OnSaveUserSettings() override;
    bool OnLoadUserSettings() override;

private:
    SaveableKeys keys_;
};

}  // namespace Orvalis::User
