#pragma once
// Sizes the texts beside it to the user's text size while enabled: Large 63, Small 50, any
// other 55, Large and Medium held under maxSizeOverride when that is 0 or more.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "shell/settings/FontSizeGroup.hpp"

namespace Engine {
class Text;
}

class FontSizeUpdater : public Engine::Component {
public:
    static constexpr int FONT_SIZE_SMALL = 50;
    static constexpr int FONT_SIZE_MEDIUM = 55;
    static constexpr int FONT_SIZE_LARGE = 63;

    // Set on the resource.
    int maxSizeOverride = -1;  // below 0: no cap
    std::vector<Engine::Ref<Engine::Text>> textComponents;

    // The size a text gets for `group` under `maxSizeOverride`.
    static int SizeFor(Orvalis::User::FontSizeGroup group, int maxSizeOverride);

    // Puts an updater for `text` on the text's own object, so a screen builder gives a reading
    // text the user's size in one line. Null text: nothing is added.
    static FontSizeUpdater* Follow(Engine::Text* text, int maxSizeOverride = -1);

    // Component
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(Orvalis::User::FontSizeGroup group);
};
