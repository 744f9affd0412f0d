#include "shell/settings/FontSizeManager.hpp"

namespace Orvalis::User {

void FontSizeManager::SetFontSizeGroup(User::FontSizeGroup group) {
    if (group == FontSizeGroup) return;
    FontSizeGroup = group;
    announced_ = group;
    OnFontSizeChanged.Raise(group);
}

void FontSizeManager::AfterLoad() {
    // The load has already written the member; only a value that differs from the one in use
    // is news.
    if (FontSizeGroup == announced_) return;
    announced_ = FontSizeGroup;
    OnFontSizeChanged.Raise(FontSizeGroup);
}

}  // namespace Orvalis::User
