/*
 * Keeps one screen size in a function-local static and ties it to the current player's scene root.
 * Each access goes through State(), which first checks that the size still belongs to that root.
 */
#include "engine/ui/UISpace.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Engine {

namespace {

// The size belongs to one player; a new player (a new scene root) starts from the default.
struct ScreenState {
    Ref<SceneObject> sceneRoot;
    Vector2 size = UISpace::DEFAULT_SCREEN_SIZE;
};

ScreenState& State() {
    static ScreenState state;
    Player* player = Player::Current();
    SceneObject* root = player ? player->SceneRoot() : nullptr;
    // Without a root the default is restored on each call, so a size set then does not last.
    if (state.sceneRoot.Get() != root || !root) {
        state.sceneRoot = root;
        state.size = UISpace::DEFAULT_SCREEN_SIZE;
    }
    return state;
}

}  // namespace

Vector2 UISpace::ScreenSize() { return State().size; }

void UISpace::SetScreenSize(Vector2 size) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(size.x >= 1 && size.y >= 1)) {
        Log::Error("UISpace: screen size " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                   " refused");
        return;
    }
    ScreenState& state = State();
    if (state.size == size) return;
    state.size = size;
    if (Player* player = Player::Current()) {
        // Passing true and marking only root canvases leaves nested ones to follow their root's
        // layout.
        for (Canvas* canvas : player->FindObjectsOfType<Canvas>(true))
            if (canvas->IsRootCanvas())
                if (RectTransform* rect = canvas->GetRectTransform()) rect->MarkLayoutDirty();
    }
}

}  // namespace Engine
