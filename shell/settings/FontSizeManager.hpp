#pragma once
// The text size setting in the settings file. So far it loads the key and writes it back;
// changing the size and the texts that follow it come with the settings windows' own work.
#include "data/settings/IUserSaveable.hpp"
#include "data/settings/SaveableKeys.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "shell/settings/FontSizeGroup.hpp"

namespace Orvalis::User {

class FontSizeManager : public Engine::Component, public IUserSaveable {
public:
    static inline Engine::Ref<FontSizeManager> Instance;

    static constexpr const char* FONT_SIZE_GROUP_KEY = "FontSizeGroup";
    static constexpr User::FontSizeGroup DEFAULT_FONT_SIZE = User::FontSizeGroup::Large;

    User::FontSizeGroup FontSizeGroup = DEFAULT_FONT_SIZE;

    // IUserSaveable
    void Initialize() override { Instance = this; }
    bool OnSaveUserSettings() override;
    bool OnLoadUserSettings() override;

private:
    SaveableKeys keys_;
};

}  // namespace Orvalis::User
