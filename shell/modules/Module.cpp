/*
 * Runs the common frame of a module: its header, tabs, view trail and loading screen. viewTrail
 * holds the views visited, with the current one last; tab changes and OpenView add to it, while
 * CloseView and the exit button take from it. The exit button steps back along the trail or closes
 * the module through the app. Entries are Refs that can go null, so PruneTrail runs before code
 * relies on the last entry or the count.
 */
#include "shell/modules/Module.hpp"

#include <algorithm>

#include "engine/core/Resources.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIGradient.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/Control.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "shell/app/ApplicationController.hpp"

namespace Orvalis::ApplicationManagement::Modules {

void Module::Awake() {
    if (exitToMainMenuButton) {
        exitToMainMenuButton->Object()->SetActive(showExitToMainMenuButton);
        Engine::Ref<Module> self(this);
        exitToMainMenuButton->OnClick().AddListener(this, [self] {
            if (self) self->OnExitButtonClickEventHandler(false);
        });
    }
    if (initializerScreenImage) initializerScreenImage->SetColor(appearance.GradientColor1);
    // Starts transparent; RevealRoutine brings it to 1 once initialization ends.
    if (initializerScreenCanvasGroup) initializerScreenCanvasGroup->SetAlpha(0);
    if (tabGroup) {
        tabGroup->OnTabChanged.Subscribe(this, &Module::AddToTrail);
        subscribedTabGroup_ = tabGroup;
    }
}

void Module::OnDestroy() {
    if (subscribedTabGroup_) subscribedTabGroup_->OnTabChanged.Unsubscribe(this, &Module::AddToTrail);
}

void Module::OnModuleOpened() {
    viewTrail.clear();
    for (Engine::UIGradient* gradient : {headerGradientComponent.Get(), menuGradientComponent.Get()}) {
        if (!gradient) continue;
        gradient->m_color1 = appearance.GradientColor1;
        gradient->m_color2 = appearance.GradientColor2;
    }
}

void Module::OnModuleClosed() {
    viewTrail.clear();
    Engine::Resources::UnloadUnusedAssets();
}

int Module::TabIndexOf(const View* view) const { return tabGroup ? tabGroup->GetIndexOf(view) : -1; }

bool Module::IsHomeView(const View* view) const { return view && TabIndexOf(view) == 0; }

void Module::PruneTrail() {
    std::erase_if(viewTrail, [](const auto& view) { return !view; });
}

std::vector<Module::View*> Module::Trail() const {
    std::vector<View*> out;
    for (const auto& view : viewTrail)
        if (view) out.push_back(view.Get());
    return out;
}

void Module::SwapOrAppend(View* view) {
    PruneTrail();
    auto it = std::find_if(viewTrail.begin(), viewTrail.end(), [view](const auto& v) { return v.Get() == view; });
    // Swaps with the last entry rather than shifting the others: with a trail of A, B, C, going to
    // A gives C, B, A. A view is appended only when absent, so it is not listed twice, and one
    // already last stays put.
    if (it != viewTrail.end()) std::iter_swap(it, viewTrail.end() - 1);
    else viewTrail.emplace_back(view);
}

void Module::AddToTrail(View* view) {
    if (!view) return;
    // The home view starts the trail afresh, so the exit button there leaves the module instead of
    // stepping back.
    if (IsHomeView(view)) viewTrail.clear();
    SwapOrAppend(view);
}

void Module::OpenView(View* view) {
    if (!view) return;
    int index = TabIndexOf(view);
    if (index >= 0) tabGroup->ShowTab(index);
    else view->Open(true);
    // If ShowTab raises OnTabChanged, AddToTrail has already put the view last and this changes
    // nothing.
    SwapOrAppend(view);
}

void Module::CloseView(View* view) {
    if (!view) return;
    view->Close(true);
    RemoveFromTrail(view);
}

void Module::RemoveFromTrail(View* view) {
    auto it = std::find_if(viewTrail.begin(), viewTrail.end(), [view](const auto& v) { return v.Get() == view; });
    if (it != viewTrail.end()) viewTrail.erase(it);
    PruneTrail();
}

void Module::OnExitButtonClickEventHandler(bool forceModuleExit) {
    PruneTrail();
    // From a trail of home, detail, the first press closes detail and shows the home tab; on the
    // next press home is last and the module closes. An empty trail or forceModuleExit goes
    // straight to the close.
    if (!forceModuleExit && !viewTrail.empty() && !IsHomeView(viewTrail.back().Get())) {
        // A single view that is not the home tab's stays: the user leaves it by its own controls.
        if (viewTrail.size() < 2) return;
        View* top = viewTrail.back().Get();
        View* previous = viewTrail[viewTrail.size() - 2].Get();
        viewTrail.pop_back();
        top->Close(true);
        int index = TabIndexOf(previous);
        if (index >= 0) tabGroup->ShowTab(index);
        else previous->Open(true);
        return;
    }
    if (ApplicationController* app = ApplicationController::Instance.Get()) app->CloseModule();
}

void Module::OnInitializationComplete() {
    if (loadingIndicator) loadingIndicator->Object()->SetActive(false);
    if (!initializerScreenCanvasGroup) return;
    initializerScreenCanvasGroup->Object()->SetActive(true);
    // A second completion, or an error after one, restarts the fade instead of running two at
    // once.
    StopRoutine(std::string("Reveal"));
    StartRoutine(RevealRoutine(), "Reveal");
}

// A failed start hides the loading indicator and reveals the screen in the same way as a
// successful one.
void Module::OnInitializationError(const std::string& /*errorMessage*/) { OnInitializationComplete(); }

Engine::Routine Module::RevealRoutine() {
    Engine::Ref<Engine::CanvasGroup> group = initializerScreenCanvasGroup;
    // Unscaled time keeps the fade running when game time is slowed or stopped.
    for (float elapsed = 0; elapsed < REVEAL_DURATION; elapsed += Engine::Time::UnscaledDeltaTime()) {
        if (!group) co_return;
        group->SetAlpha(std::clamp(elapsed / REVEAL_DURATION, 0.f, 1.f));
        co_await Engine::NextFrame();
    }
    if (group) group->SetAlpha(1);
}

void Module::AddControlsToHeader(View* view, bool left, const std::vector<Control*>& controls) {
    AddControlsToHeader(view, view, left, controls);
}

void Module::AddControlsToHeader(View* view, View* parentView, bool left, const std::vector<Control*>& controls) {
    auto entry = std::find_if(headerControls.begin(), headerControls.end(),
                              [view](const HeaderControl& e) { return e.IdView.Get() == view; });
    // One entry serves a view's left and right controls; parentView is stored only when the entry
    // is created, so later calls do not change it.
    if (entry == headerControls.end()) {
        headerControls.emplace_back(view, parentView);
        // emplace_back may move the storage, so the iterator is taken anew.
        entry = headerControls.end() - 1;
    }
    Engine::HorizontalLayoutGroup* container = left ? leftHeaderContainer.Get() : rightHeaderContainer.Get();
    for (Control* control : controls) {
        if (!control) continue;
        entry->Controls.emplace_back(control);
        if (container) control->Object()->SetParent(container->Object());
    }
}

void Module::RemoveControlsFromHeader(View* view) {
    auto entry = std::find_if(headerControls.begin(), headerControls.end(),
                              [view](const HeaderControl& e) { return e.IdView.Get() == view; });
    if (entry == headerControls.end()) return;
    View* parent = entry->ParentView.Get();
    // Controls go back under the parent view so they do not stay in the header; if the parent is
    // gone they are left where they are.
    for (const auto& control : entry->Controls)
        if (control && parent) control->Object()->SetParent(parent->Object());
    headerControls.erase(entry);
}

void Module::ToggleBottomMenu(bool toggle) {
    if (bottomMenuRootRect) bottomMenuRootRect->Object()->SetActive(toggle);
}

}  // namespace Orvalis::ApplicationManagement::Modules
