/*
 * Builds a toggle for each assortment and carries its state from the favorites manager's filter
 * map to the screen and back. While the window is open, changes live in the toggles alone; Close
 * writes them to the map, applies the filters and logs before the base class closes. Code that
 * sets a toggle does so without notifying, so that the row listeners and the select-all listener
 * do not set each other off. Opening can reach Build through two hooks, and builtForOpening_ keeps
 * the second from repeating the work of the first.
 */
#include "modules/offers/windows/AssortmentFilterWindow.hpp"

#include <string>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/OfferCategory.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "modules/offers/controller/OffersController.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "modules/promotions/favorites/SearchFilter.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::UI::Windows {

using Nimbrel::UI::Controls::ToggleControl;
using User::OffersFavoritesManager;
using Views::Offers::OffersController;

namespace {

// The name of the offer category with this id ("Fashion" for 20); empty for an unknown id.
std::string CategoryName(int id) {
    for (const auto& entry : Database::Models::JsonEnumNames(Database::Models::OfferCategory{}))
        if (static_cast<int>(entry.value) == id) return std::string(entry.name);
    return {};
}

}  // namespace

void AssortmentFilterWindow::Awake() {
    Window::Awake();
    if (auto* toggle = selectAllToggle.Get())
        toggle->OnValueChanged().AddListener(this, [this](bool state) { OnSelectAllChanged(state); });
}

void AssortmentFilterWindow::OnEnable() {
    Window::OnEnable();
    Build();
}

void AssortmentFilterWindow::OnViewOpened() {
    Window::OnViewOpened();
    // Opened again while its closing fade still ran: it was never disabled, so it builds here.
    if (!builtForOpening_) Build();
}

std::vector<ToggleControl*> AssortmentFilterWindow::Toggles() const {
    std::vector<ToggleControl*> live;
    for (const auto& toggle : toggles)
        if (ToggleControl* t = toggle.Get()) live.push_back(t);
    return live;
}

void AssortmentFilterWindow::Build() {
    // Set before the early return below, so that an opening that could build nothing is not tried
    // again by OnViewOpened. Close clears it for the next opening.
    builtForOpening_ = true;
    // Destroyed at once, so that no old row still sits under the content while the new ones are
    // added.
    for (const auto& toggle : toggles)
        if (ToggleControl* old = toggle.Get()) Engine::DestroyImmediate(old->Object());
    toggles.clear();
    auto* view = scrollView.Get();
    Engine::RectTransform* content = view ? view->Content() : nullptr;
    // With nothing to build from, the list stays empty and select-all shows as on, since no toggle
    // is off.
    if (!content || toggleTemplate.empty()) {
        RefreshSelectAll();
        return;
    }
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    const bool english = localization && localization->CurrentLocale() == ApplicationManagement::Locale::EN;
    auto* favorites = OffersFavoritesManager::Instance.Get();
    std::vector<Engine::RectTransform*> rows;
    // The row listeners hold this Ref and look the window up when they fire, so one that outlasts
    // the window does nothing.
    Engine::Ref<AssortmentFilterWindow> self(this);
    for (const auto& assortment : OffersController::GetAssortment()) {
        Engine::SceneObject* object = Engine::Resources::Instantiate(toggleTemplate, content->Object());
        ToggleControl* toggle = object ? object->GetComponent<ToggleControl>() : nullptr;
        if (!toggle) {
            if (object) Engine::DestroyImmediate(object);
            continue;
        }
        if (auto* rect = Engine::RectTransform::Of(object)) {
            rect->SetLocalScale({0, 0, 0});
            rows.push_back(rect);
        }
        object->SetName("Assortment" + std::to_string(assortment->Id));
        toggle->SetText(english ? assortment->NameEn : assortment->NameHr);
        object->SetActive(true);
        // The id as text is the row's key: for id 20 it is "20", which SelectOnly compares as text
        // and StoreApplyAndLog reads back as the number 20.
        const std::string value = std::to_string(assortment->Id);
        toggle->SetStringValue(value);
        if (Engine::Text* label = toggle->text.Get()) {
            // The name needs to catch taps itself to act apart from its toggle: a tap on it
            // selects this assortment alone. A button already on the label is reused.
            label->SetRaycastTarget(true);
            Engine::Button* tap = label->Object()->GetComponent<Engine::Button>();
            if (!tap) tap = label->Object()->AddComponent<Engine::Button>();
            tap->onClick.AddListener(this, [self, value] {
                if (auto* window = self.Get()) window->SelectOnly(value);
            });
        }
        // An assortment with no stored filter keeps the state its template came with.
        if (favorites) {
            auto it = favorites->Offers_AssortmentFilters.find(assortment->Id);
            if (it != favorites->Offers_AssortmentFilters.end()) toggle->SetIsOnWithoutNotify(it->second.Show);
        }
        toggle->OnValueChanged().AddListener(this, [self](bool) {
            if (auto* window = self.Get()) window->RefreshSelectAll();
        });
        toggles.emplace_back(toggle);
    }
    if (Object()->ActiveInHierarchy())
        if (auto* animation = listAnimation.Get()) animation->Animate(scrollView.Get(), rows, {}, false);
    RefreshSelectAll();
}

void AssortmentFilterWindow::RefreshSelectAll() {
    auto* all = selectAllToggle.Get();
    if (!all) return;
    bool every = true;
    for (ToggleControl* toggle : Toggles())
        if (!toggle->IsOn()) every = false;
    all->SetIsOnWithoutNotify(every);
}

void AssortmentFilterWindow::OnSelectAllChanged(bool state) {
    // With notifying, each row would recompute select-all halfway: of three rows going on, the
    // first two would switch it off again until the third was set.
    for (ToggleControl* toggle : Toggles()) toggle->SetIsOnWithoutNotify(state);
}

void AssortmentFilterWindow::SelectOnly(const std::string& value) {
    // The toggles must be set before Close, which reads them to store the choice.
    for (ToggleControl* toggle : Toggles()) toggle->SetIsOnWithoutNotify(toggle->StringValue() == value);
    RefreshSelectAll();
    Close(true);
}

void AssortmentFilterWindow::Close(bool fade) {
    // Storing comes before the base class closes, while IsOpen still tells an open window from one
    // already closed. A call on a window that is not open, or is about to be destroyed, stores and
    // logs nothing.
    if (IsOpen() && !IsDestroyPending()) StoreApplyAndLog();
    builtForOpening_ = false;
    Window::Close(fade);
}

// Closes through Close, so that the choice is stored and logged once.
void AssortmentFilterWindow::ApplyAndClose(bool fade) { Close(fade); }

void AssortmentFilterWindow::StoreApplyAndLog() {
    auto* favorites = OffersFavoritesManager::Instance.Get();
    std::vector<std::string> names;
    bool every = true;
    for (ToggleControl* toggle : Toggles()) {
        // A toggle whose key is not a number is left out of the filters, the names and the test
        // for every one chosen.
        std::optional<int> id = toggle->IntValue();
        if (!id) continue;
        const bool on = toggle->IsOn();
        if (favorites) favorites->Offers_AssortmentFilters[*id] = Views::Promotions::SearchFilter(*id, on);
        if (on) names.push_back(CategoryName(*id));
        else every = false;
    }
    // Applied once, after the whole map is written, so that the filters never run on a half-stored
    // choice.
    if (favorites) favorites->ApplySearchFilters();
    // No assortment chosen filters nothing, as every one chosen does.
    std::string value = "all";
    // The names are formatted as one text joined by ";", and only then does each ";" become ", ".
    // If the formatting leaves them alone, "A" and "B" give "A;B" and then "A, B".
    if (!every && !names.empty()) {
        std::string joined;
        for (std::size_t i = 0; i < names.size(); ++i) joined += (i ? ";" : "") + names[i];
        joined = EventLogging::AnalyticsEvent::ToFormat(joined);
        value.clear();
        for (char c : joined) {
            if (c == ';') value += ", ";
            else value += c;
        }
    }
    EventLogging::AnalyticsEvent::Log(OffersController::MODULE_NAME, "search_filter_categories", value);
}

}  // namespace Orvalis::UI::Windows
