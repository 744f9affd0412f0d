/*
 * Stores hand-set layout sizes and queues a rebuild whenever one changes or the component is
 * switched on or off.
 */
#include "engine/ui/layout/LayoutElement.hpp"

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/LayoutRebuilder.hpp"

namespace Engine {

// Does not ask whether the component is enabled, because OnDisable uses it too and the layout must
// then be redone without these sizes.
void LayoutElement::SetDirty() {
    if (!Object()) return;
    if (auto* rect = Object()->GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

// Setting the value already held queues nothing.
#define ORVALIS_LAYOUT_SETTER(Name, field, Type) \
    void LayoutElement::Set##Name(Type value) {  \
        if (field == value) return;              \
        field = value;                           \
        SetDirty();                              \
    }

ORVALIS_LAYOUT_SETTER(IgnoreLayout, ignoreLayout_, bool)
ORVALIS_LAYOUT_SETTER(MinWidth, minWidth_, float)
ORVALIS_LAYOUT_SETTER(MinHeight, minHeight_, float)
ORVALIS_LAYOUT_SETTER(PreferredWidth, preferredWidth_, float)
ORVALIS_LAYOUT_SETTER(PreferredHeight, preferredHeight_, float)
ORVALIS_LAYOUT_SETTER(FlexibleWidth, flexibleWidth_, float)
ORVALIS_LAYOUT_SETTER(FlexibleHeight, flexibleHeight_, float)
ORVALIS_LAYOUT_SETTER(LayoutPriority, layoutPriority_, int)

#undef ORVALIS_LAYOUT_SETTER

void LayoutElement::OnEnable() { SetDirty(); }
void LayoutElement::OnDisable() { SetDirty(); }

}  // namespace Engine
