#pragma once
// One row of a recycling list: the row object built from the row resource and the list
// position it shows now. The list keeps its holders for as long as it lives and moves them
// from position to position as rows scroll out of view and back in; a holder is a weak-handle
// target, so code that queues holders finds out when the list has gone.
#include <string>

#include "engine/core/Ref.hpp"

namespace Engine {

class RectTransform;
class RecyclingListView;

class RowViewsHolder : public Lifetime {
public:
    RowViewsHolder() = default;
    ~RowViewsHolder() override = default;

    // Builds the row resource under `content` for `itemIndex`, activating its root object and
    // collecting its views when asked. False (and a logged error) when the resource is missing
    // or its root has no rectangle.
    bool Init(const std::string& rowResource, RectTransform* content, int itemIndex, bool activateRootObject = true,
              bool callCollectViews = true);

    // Looks up the parts of the row once it is built; overrides call this first.
    virtual void CollectViews() {}

    // The row's root rectangle; null once the row object has been destroyed.
    RectTransform* Root() const { return root.Get(); }
    // The list position the row shows, or -1 while it waits in the pool.
    int ItemIndex() const { return itemIndex; }

protected:
    Ref<RectTransform> root;

private:
    friend class RecyclingListView;
    int itemIndex = -1;
    bool needsBind = false;  // placed at a new position and not yet filled
};

}  // namespace Engine
