/*
 * Finds the clip for an object by walking to the root and intersecting the world bounds of the
 * masks it meets. The hit test uses the same result.
 */
#include "engine/ui/RectMask2D.hpp"

#include <algorithm>

#include "engine/ui/RectTransform.hpp"

namespace Engine {

std::optional<Rect> RectMask2D::ClipRectFor(const SceneObject* object) {
    std::optional<Rect> clip;
    for (const SceneObject* o = object; o; o = o->Parent()) {
        // Skips this object's masks but goes on to its parents.
        if (!o->ActiveInHierarchy()) continue;
        for (RectMask2D* mask : o->GetComponents<RectMask2D>()) {
            if (!mask->Enabled()) continue;
            auto* rect = o->GetComponent<RectTransform>();
            if (!rect) continue;
            Rect r = rect->WorldRect();
            if (!clip) {
                clip = r;
                continue;
            }
            float minX = std::max(clip->XMin(), r.XMin()), minY = std::max(clip->YMin(), r.YMin());
            float maxX = std::min(clip->XMax(), r.XMax()), maxY = std::min(clip->YMax(), r.YMax());
            // Masks that do not overlap give a zero-sized clip, not an absent one, which would
            // mean unclipped: x 0..10 and 20..30 give minX 20 and width 0.
            clip = Rect(minX, minY, std::max(0.f, maxX - minX), std::max(0.f, maxY - minY));
        }
    }
    return clip;
}

bool RectMask2D::IsVisibleAt(const SceneObject* object, Vector2 screenPoint) {
    auto clip = ClipRectFor(object);
    return !clip || clip->Contains(screenPoint);
}

}  // namespace Engine
