/*
 * Answers how much room a rectangle wants along an axis (0 is width, 1 is height) by asking the
 * layout elements among its object's components. The size queries pass a getter for their axis to
 * one shared scan, which settles competing answers by priority. A separate scan tells whether a
 * component takes the object out of its group's layout. Nothing is cached, so a query walks the
 * components again.
 */
#include "engine/ui/layout/LayoutUtility.hpp"

#include <climits>

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/ILayoutElement.hpp"

namespace Engine {

namespace {

// The highest priority that has an answer wins, and equal priorities give the larger value.
// Answers of 80 at priority 0 and 30 and 50 at priority 1 give 50.
template <class F>
float GetLayoutProperty(const RectTransform* rect, F property, float defaultValue) {
    if (!rect || !rect->Object()) return 0;
    float value = defaultValue;
    int maxPriority = INT_MIN;
    for (const auto& component : rect->Object()->Components()) {
        auto* element = dynamic_cast<ILayoutElement*>(component.get());
        if (!element || !component->IsActiveAndEnabled()) continue;
        int priority = element->LayoutPriority();
        if (priority < maxPriority) continue;
        float prop = property(*element);
        // Skipped before maxPriority is raised, so a lower priority still counts when a higher one
        // declines.
        if (prop < 0) continue;  // no opinion
        if (priority > maxPriority) {
            value = prop;
            maxPriority = priority;
        } else if (prop > value) {
            value = prop;
        }
    }
    return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
                     : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

// Minimum and preferred are resolved separately and may come from different elements: minimum 60
// with preferred 40 gives 60.
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    if (axis == 0)
        return std::max(GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0),
                        GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0));
    return std::max(GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0),
                    GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                     : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    // Without an object there is nothing to lay out, so it counts as ignored.
    if (!rect || !rect->Object()) return true;
    for (const auto& component : rect->Object()->Components()) {
        auto* ignorer = dynamic_cast<ILayoutIgnorer*>(component.get());
        if (ignorer && component->IsActiveAndEnabled() && ignorer->IgnoreLayout()) return true;
    }
    return false;
}

}  // namespace Engine
