/*
 * Builds a row object under the list's content and ties the holder to it, leaving the holder's
 * fields as they were when a step fails.
 */
#include "engine/ui/recycling/RowViewsHolder.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Engine {

bool RowViewsHolder::Init(const std::string& rowResource, RectTransform* content, int index, bool activateRootObject,
                          bool callCollectViews) {
    if (!content) {
        Log::Error("RowViewsHolder: no content rectangle to build the row '" + rowResource + "' under");
        return false;
    }
    SceneObject* object = Resources::Instantiate(rowResource, content->Object());
    if (!object) return false;
    RectTransform* rect = object->GetComponent<RectTransform>();
    if (!rect) {
        Log::Error("RowViewsHolder: the row resource '" + rowResource + "' has no rectangle at its root");
        // The object already hangs under the content, so a rejected row would otherwise stay
        // there.
        DestroyImmediate(object);
        return false;
    }
    root = rect;
    itemIndex = index;
    if (activateRootObject) object->SetActive(true);
    // Comes last so that an override finds root and itemIndex already set.
    if (callCollectViews) CollectViews();
    return true;
}

}  // namespace Engine
