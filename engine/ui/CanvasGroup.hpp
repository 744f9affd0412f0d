#pragma once
// Settings for a whole subtree of UI: its alpha multiplies the drawing of every graphic below,
// `interactable` false makes the controls below ignore input, `blocksRaycasts` false lets
// pointer hits pass through the graphics below. Groups nest: alphas multiply and the flags
// combine (a false anywhere up the chain wins) up to and including a group that ignores its
// parent groups. Disabled group components take no part.
#include "engine/core/Component.hpp"

namespace Engine {

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);  // clamped to 0..1
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    // Values in effect at `object` through every group on it and above it.
    static float EffectiveAlpha(const SceneObject* object);
    static bool IsInteractable(const SceneObject* object);
    static bool IsBlockingRaycasts(const SceneObject* object);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Engine
