#pragma once
// The text size setting in the settings file.
#include <tuple>

#include "data/settings/UserSaveable.hpp"
#include "engine/core/Ref.hpp"
#include "shell/settings/FontSizeGroup.hpp"

namespace Orvalis::User {

class FontSizeManager : public UserSaveable<FontSizeManager> {
public:
    static inline Engine::Ref<FontSizeManager> Instance;

    static constexpr User::FontSizeGroup DEFAULT_FONT_SIZE = User::FontSizeGroup::Large;

    User::FontSizeGroup FontSizeGroup = DEFAULT_FONT_SIZE;

    static auto SavedKeys() {
        return std::tuple{Saved("FontSizeGroup", &FontSizeManager::FontSizeGroup, DEFAULT_FONT_SIZE)};
    }
};

}  // namespace Orvalis::User
