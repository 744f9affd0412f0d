/*
 * Runs one search per submitted text and shows the providers found as rows in a scroll view.
 * OnSubmit removes the old rows and asks the controller, ShowAnswer builds rows from the answer,
 * and opening the view submits the bar's current text again. Answers can arrive late or out of
 * order, so a request remembers the value of generation_ and its callbacks act only if no later
 * submit has raised it.
 */
#include "modules/loyalty/views/LoyaltySearchView.hpp"

#include "data/models/LoyaltyProvider.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/loyalty/controls/LoyaltyProviderControl.hpp"
#include "modules/loyalty/views/LoyaltyCardsGridView.hpp"
#include "shell/controls/SearchBarControl.hpp"

namespace Orvalis::UI::Views::Loyalty {

using Database::Models::LoyaltyGeneralType;
using Database::Models::LoyaltyProvider;

void LoyaltySearchView::Awake() {
    View::Awake();
    if (auto* bar = searchBar.Get()) bar->OnSubmit.Subscribe(this, &LoyaltySearchView::OnSubmit);
    // Besides hiding the label, this stores its original text before an error text can take its
    // place.
    ShowNoResults(false, false);
}

void LoyaltySearchView::OnViewOpened() {
    View::OnViewOpened();
    OnSubmit(searchBar ? searchBar->Text() : std::string());
}

void LoyaltySearchView::DestroyRows() {
    for (auto& row : controls)
        if (LoyaltyProviderControl* control = row.Get()) Engine::Destroy(control->Object());
    controls.clear();
}

void LoyaltySearchView::OnSubmit(const std::string& text) {
    DestroyRows();
    // An answer to an earlier text is no longer wanted, nor one to a text now cleared.
    const int asked = ++generation_;
    // Spaces, tabs and line breaks are ignored only for this test; the text is sent to the
    // controller untrimmed.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
    auto* controller = LoyaltyController::Instance.Get();
    if (!controller) return;
    Engine::Ref<LoyaltySearchView> self(this);
    controller->GET(
        {}, std::nullopt, std::nullopt, {}, text, std::nullopt,
        [self, asked](LoyaltyController::ProviderList providers) {
            if (self && self->generation_ == asked) self->ShowAnswer(providers);
        },
        [self, asked](const std::string&) {
            if (!self || self->generation_ != asked) return;
            self->DestroyRows();
            self->ShowNoResults(true, true);
        });
}

void LoyaltySearchView::ShowAnswer(const std::vector<std::shared_ptr<LoyaltyProvider>>& providers) {
    // OnSubmit has already removed the rows, but this method is public, and a direct call must
    // also replace the rows instead of adding to them.
    DestroyRows();
    Engine::RectTransform* content = scrollView ? scrollView->Content() : nullptr;
    std::vector<Engine::RectTransform*> rects;
    auto add = [&](std::shared_ptr<LoyaltyProvider> provider, LoyaltyGeneralType kind) {
        if (!content) return;
        Engine::SceneObject* object = Engine::Resources::Instantiate(controlTemplate, content->Object());
        LoyaltyProviderControl* row = object ? object->GetComponentInChildren<LoyaltyProviderControl>(true) : nullptr;
        if (!row) {
            // A template without a LoyaltyProviderControl gives no row, and the object just made
            // is removed so that it does not stay under content.
            if (object) Engine::Destroy(object);
            return;
        }
        if (Engine::RectTransform* rect = Engine::RectTransform::Of(row->Object())) {
            rect->SetLocalScale({0, 0, 0});  // the list animation grows it
            rects.push_back(rect);
        }
        // DestroyRows finds the rows through this list, so a row left out here would outlive the
        // next search.
        controls.emplace_back(row);
        row->Initialize(std::move(provider), kind);
        row->Object()->SetActive(true);
    };
    for (const auto& provider : providers) {
        if (!provider) continue;
        // A provider with a loyalty card, a digital card and an app link gives three rows in that
        // order. The digital row gets the model made by FromDigitalCard; the other two share the
        // provider itself.
        if (provider->HasLoyaltyCard) add(provider, LoyaltyGeneralType::PhysicalCard);
        if (provider->HasDigitalCard) add(LoyaltyProvider::FromDigitalCard(*provider), LoyaltyGeneralType::DigitalCard);
        if (provider->HasAppDownloadLink()) add(provider, LoyaltyGeneralType::App);
    }
    ShowNoResults(controls.empty(), false);
    if (listAnimation && Object()->ActiveInHierarchy() && !rects.empty())
        listAnimation->Animate(scrollView.Get(), rects, nullptr, false);
}

void LoyaltySearchView::ShowNoResults(bool shown, bool failed) {
    if (Engine::Text* text = noResultsText.Get()) {
        if (!noResultsDefaultKnown_) {
            noResultsDefault_ = text->GetText();
            noResultsDefaultKnown_ = true;
        }
        text->SetText(failed ? LoadingErrorText() : noResultsDefault_);
        text->Object()->SetActive(shown);
    }
}

}  // namespace Orvalis::UI::Views::Loyalty
