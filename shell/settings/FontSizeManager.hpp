#pragma once
// The text size the user chose, kept in the settings file. Listeners hear of a change of it,
// whether the user picked another size or a load brought one.
#include <tuple>

#include "data/settings/UserSaveable.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "shell/settings/FontSizeGroup.hpp"

namespace Orvalis::User {

class FontSizeManager : public UserSaveable<FontSizeManager> {
public:
    static inline Engine::Ref<FontSizeManager> Instance;

    static constexpr User::FontSizeGroup DEFAULT_FONT_SIZE = User::FontSizeGroup::Large;

    User::FontSizeGroup FontSizeGroup = DEFAULT_FONT_SIZE;
    Engine::Event<User::FontSizeGroup> OnFontSizeChanged;

    static auto SavedKeys() {
        return std::tuple{Saved("FontSizeGroup", &FontSizeManager::FontSizeGroup, DEFAULT_FONT_SIZE,
                                &FontSizeManager::AfterLoad)};
    }

    // Raises OnFontSizeChanged only when `group` differs; the next save pass writes it.
    void SetFontSizeGroup(User::FontSizeGroup group);

private:
    void AfterLoad();

    // What the listeners last heard (the starting value before any).
    User::FontSizeGroup announced_ = DEFAULT_FONT_SIZE;
};

}  // namespace Orvalis::User
