/*
 * Answers what a chain of groups means for one object by walking from it towards the root. One
 * shared walk feeds three static queries: alpha is a product over the groups met, while each flag
 * stops at the first false. With no enabled group the answers are alpha 1 and both flags true.
 */
#include "engine/ui/CanvasGroup.hpp"

#include <algorithm>

namespace Engine {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.f, 1.f); }

namespace {

// Walks the groups that take part at `object`, nearest first; `visit` returns false to stop.
template <class F>
void ForEachGroup(const SceneObject* object, F visit) {
    for (const SceneObject* o = object; o; o = o->Parent()) {
        bool stop = false;
        for (CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            if (!visit(*group)) return;
            // Only remembered here, so other groups on the same object still count before the walk
            // ends.
            if (group->IgnoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject* object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::IsInteractable(const SceneObject* object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Returning the flag itself ends the walk at the first false, so a later true cannot
        // overwrite it.
        result = g.Interactable();
        return result;
    });
    return result;
}

bool CanvasGroup::IsBlockingRaycasts(const SceneObject* object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        result = g.BlocksRaycasts();
        return result;
    });
    return result;
}

}  // namespace Engine
