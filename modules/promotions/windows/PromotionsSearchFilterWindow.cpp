/*
 * Builds a list of filter toggles and writes their states back when the window closes. A subclass
 * supplies the entries, the dictionary and the event name, and calls Build and then FinishBuild,
 * because new toggles have scale 0 until the second step. While the window is open the choice
 * lives only in the toggles; StoreApplyAndLog reads them before the base window closes. Changes
 * made by code are silent, so they don't set off the listeners.
 */
#include "modules/promotions/windows/PromotionsSearchFilterWindow.hpp"

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/lists/ListAnimation.hpp"

namespace Orvalis::UI::Windows {

using Views::Promotions::PromotionsFavoritesManager;
using Views::Promotions::SearchFilter;

void PromotionsSearchFilterWindow::Awake() {
    Window::Awake();
    if (auto* all = selectAllToggle.Get()) all->OnValueChanged().AddListener(this, [this](bool isOn) { SelectAll(isOn); });
    if (auto* templateToggle = toggleTemplate.Get()) templateToggle->Object()->SetActive(false);
}

void PromotionsSearchFilterWindow::DestroyEntries() {
    for (auto& toggle : toggles)
        if (ToggleControl* t = toggle.Get()) Engine::Destroy(t->Object());
    // Both lists are cleared together because StoreApplyAndLog reads them with one index.
    toggles.clear();
    analyticsNames_.clear();
}

std::vector<PromotionsSearchFilterWindow::ToggleControl*> PromotionsSearchFilterWindow::Build(const std::vector<Entry>& entries) {
    DestroyEntries();
    std::vector<ToggleControl*> made;
    Engine::SceneObject* content = nullptr;
    if (auto* scroll = scrollView.Get())
        if (auto* rect = scroll->Content()) content = rect->Object();
    // Without scroll content the new toggles become siblings of the template.
    if (!content && toggleTemplate) content = toggleTemplate->Object()->Parent();
    Filters* filters = Dictionary();

    for (const Entry& entry : entries) {
        ToggleControl* toggle = toggleTemplateBuilder && content ? toggleTemplateBuilder(content) : nullptr;
        // A failed toggle keeps its place as null in the result but is left out of the member
        // lists: if the second of A, B, C fails, the result is A, null, C, while toggles and
        // analyticsNames_ both hold A, C.
        made.push_back(toggle);
        if (!toggle) continue;
        if (auto* rect = Engine::RectTransform::Of(toggle->Object())) rect->SetLocalScale({0, 0, 0});
        toggle->SetText(entry.label);
        toggle->SetStringValue(std::to_string(entry.id));
        toggle->Object()->SetActive(true);
        if (Engine::Text* label = toggle->text.Get()) {
            Engine::SceneObject* labelObject = label->Object();
            auto* button = labelObject->GetComponent<Engine::Button>();
            if (!button) button = labelObject->AddComponent<Engine::Button>();
            // The label has to receive the tap itself, or its button would never be clicked.
            label->SetRaycastTarget(true);
            std::string value = toggle->StringValue();
            button->onClick.AddListener(this, [this, value] { SingleChoice(value); });
        }
        // An id with no entry in the dictionary keeps the state its toggle was made with.
        if (filters)
            if (auto found = filters->find(entry.id); found != filters->end()) toggle->SetIsOnWithoutNotify(found->second.Show);
        toggle->OnValueChanged().AddListener(this, [this](bool) { RefreshSelectAll(); });
        toggles.emplace_back(toggle);
        analyticsNames_.push_back(entry.analyticsName);
    }
    return made;
}

void PromotionsSearchFilterWindow::FinishBuild() {
    // An inactive window takes the other branch and gets its rows at full size at once.
    if (listAnimation && Object()->ActiveInHierarchy()) {
        std::vector<Engine::RectTransform*> rows;
        for (auto& toggle : toggles)
            if (ToggleControl* t = toggle.Get())
                if (auto* rect = Engine::RectTransform::Of(t->Object())) rows.push_back(rect);
        listAnimation->Animate(scrollView.Get(), rows, nullptr, false);
    } else {
        // Without an animation the entries must not stay at scale 0.
        for (auto& toggle : toggles)
            if (ToggleControl* t = toggle.Get())
                if (auto* rect = Engine::RectTransform::Of(t->Object())) rect->SetLocalScale({1, 1, 1});
    }
    RefreshSelectAll();
}

void PromotionsSearchFilterWindow::RefreshSelectAll() {
    bool all = true;
    for (auto& toggle : toggles)
        if (ToggleControl* t = toggle.Get(); t && !t->IsOn()) all = false;
    if (auto* selectAll = selectAllToggle.Get()) selectAll->SetIsOnWithoutNotify(all);
}

void PromotionsSearchFilterWindow::SelectAll(bool state) {
    // Set silently, or each entry would make RefreshSelectAll recompute the select-all toggle from
    // a half-changed list.
    for (auto& toggle : toggles)
        if (ToggleControl* t = toggle.Get()) t->SetIsOnWithoutNotify(state);
}

void PromotionsSearchFilterWindow::SingleChoice(const std::string& value) {
    for (auto& toggle : toggles)
        if (ToggleControl* t = toggle.Get()) t->SetIsOnWithoutNotify(t->StringValue() == value);
    // This class's Close stores the choice, so the toggles must be set before it.
    Close(true);
}

void PromotionsSearchFilterWindow::StoreApplyAndLog() {
    Filters* filters = Dictionary();
    std::vector<std::string> names;
    bool everyOn = true;
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        ToggleControl* toggle = toggles[i].Get();
        if (!toggle) continue;
        // A toggle whose value is not a number is neither stored nor logged.
        std::optional<int> id = toggle->IntValue();
        if (!id) continue;
        bool on = toggle->IsOn();
        if (filters) filters->insert_or_assign(*id, SearchFilter(*id, on));
        if (on)
            names.push_back(analyticsNames_[i]);
        else
            everyOn = false;
    }
    // Applied after the loop, once every listed id has its new state.
    if (auto* manager = PromotionsFavoritesManager::Instance.Get()) manager->ApplySearchFilters();
    // With three entries, two on are logged through JoinNames; three on or none on are both logged
    // as "all".
    EventLogging::AnalyticsEvent::Log("promotions_module", EventName(),
                                      names.empty() || everyOn ? std::string("all") : JoinNames(names));
    AfterStore();
}

void PromotionsSearchFilterWindow::Close(bool fade) {
    // Only a close of an open window stores: a second close during the fade-out, or a
    // window on its way out with its module, must not store or log again.
    if (IsOpen() && !IsDestroyPending() && !Object()->IsDestroyPending()) StoreApplyAndLog();
    Window::Close(fade);
}

void PromotionsSearchFilterWindow::ApplyAndClose(bool fade) {
    // The base Close is called directly, since this class's own Close would run the store step
    // again.
    if (IsOpen() && !IsDestroyPending() && !Object()->IsDestroyPending()) StoreApplyAndLog();
    Window::Close(fade);
}

}  // namespace Orvalis::UI::Windows
