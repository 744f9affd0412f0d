#pragma once
// What the favourite stores and favourite places lists share: rows under one scroll view, the
// no-results note while there are none, and a tap that opens the all-stores view.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"

namespace Engine {
class RectTransform;
class SceneObject;
}
namespace Nimbrel::UI::Controls {
class WorkingHoursButtonTemplate;
}
namespace Nimbrel::UI::Lists {
class ListAnimation;
}
namespace Orvalis::Controls {
class ScrollViewControl;
}
namespace Orvalis::UI::Views::WorkingHours {
class WorkingHoursHomeView_AllView;
}

namespace Orvalis::UI::Views::Loyalty {

class WorkingHoursFavoriteListViewBase : public Nimbrel::UI::Views::View {
public:
    using Row = Nimbrel::UI::Controls::WorkingHoursButtonTemplate;

    // Set on the screen resource.
    std::string controlTemplate;  // the row's screen resource
    Engine::Ref<Engine::SceneObject> noResultsGO;
    Engine::Ref<Orvalis::Controls::ScrollViewControl> scrollView;
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> listAnimation;

    std::vector<Engine::Ref<Row>> controls;

    virtual void Refresh() = 0;

    // Component
    void Awake() override;
    void OnEnable() override;

protected:
    using AllView = Orvalis::UI::Views::WorkingHours::WorkingHoursHomeView_AllView;

    void ShowNoResults();
    // A new row under the scroll view, or null; the caller fills it before ShowRow.
    Row* MakeRow();
    // Shows a filled row; its tap opens the all-stores view and hands it to `onTap`.
    void ShowRow(Row& row, std::vector<Engine::RectTransform*>& rects, std::function<void(AllView&)> onTap);
    // Back at the top with the note brought up to date; the new rows animate in while visible.
    void FinishRows(const std::vector<Engine::RectTransform*>& rects);
    // Drops the rows `gone` picks (and rows already destroyed), keeping the note right.
    void RemoveRows(const std::function<bool(const Row&)>& gone);
};

}  // namespace Orvalis::UI::Views::Loyalty
