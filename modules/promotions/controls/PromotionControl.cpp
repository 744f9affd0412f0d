/*
 * Builds the banner slides and dots from a list of promotions and keeps them advancing. Initialize
 * replaces the old slides and starts a set-up routine that waits until the active slides are
 * ready, then hands the callbacks to the drag handler and starts the stay timer. The drag handler
 * owns the selected index; clicks and the timer change it there, and it reports back through
 * OnSlideChanged, which marks the dot and logs the event. Layout runs each frame and gives the
 * handler the slide width. Disabling the object stops the routines, and OnEnable starts the one
 * that is due.
 */
#include "modules/promotions/controls/PromotionControl.hpp"

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/GridLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/promotions/controls/PromotionControlDragHandler.hpp"
#include "modules/promotions/controls/PromotionControlSlide.hpp"
#include "modules/promotions/windows/PromotionBannerWindow.hpp"
#include "shell/app/WindowsController.hpp"

namespace Orvalis::UI::Controls {

using EventLogging::AnalyticsEvent;

namespace {

EventLogging::AnalyticsEventDetails DetailsOf(const Database::Models::SpecialPromotion& p) {
    return {.clientId = p.ClientId, .specialPromotionId = p.Id, .specialPromotionName = p.Name};
}

}  // namespace

void PromotionControl::Awake() {
    Control::Awake();
    // The templates stay hidden beside their copies, so Initialize switches each copy on after
    // building it.
    if (auto* dot = slideButtonTemplate.Get()) dot->Object()->SetActive(false);
    if (auto* slide = slideTemplate.Get()) slide->Object()->SetActive(false);
    if (auto* prev = prevButton.Get()) prev->onClick.AddListener(this, [this] { OnPrevClicked(); });
    if (auto* next = nextButton.Get()) next->onClick.AddListener(this, [this] { OnNextClicked(); });
}

int PromotionControl::CurrentSlide() const { return dragHandler ? dragHandler->CurrentSlide() : 0; }

void PromotionControl::Initialize(Promotions specialPromotions, int initialSlide) {
    ++initializeCount;
    // Gone at once, not at the end of the frame: the drag handler counts the strip's children.
    for (const auto& slide : slides)
        if (slide) Engine::DestroyImmediate(slide->Object());
    for (const auto& dot : slideButtons)
        if (dot) Engine::DestroyImmediate(dot->Object());
    slides.clear();
    slideButtons.clear();
    specialPromotions_ = specialPromotions;

    for (std::size_t j = 0; j < specialPromotions.size(); ++j) {
        if (slideTemplateBuilder && slideTemplate) {
            if (PromotionControlSlide* slide = slideTemplateBuilder(slideTemplate->Object()->Parent())) {
                slide->Object()->SetActive(true);
                slide->Initialize(specialPromotions[j]);
                slides.emplace_back(slide);
            }
        }
        if (slideButtonTemplateBuilder && slideButtonTemplate) {
            if (auto* dot = slideButtonTemplateBuilder(slideButtonTemplate->Object()->Parent())) {
                // Captured by value, so each dot keeps its own slide index after the loop has
                // ended.
                int index = static_cast<int>(j);
                dot->OnClick().AddListener(this, [this, index] { OnDotClicked(index); });
                dot->Object()->SetActive(true);
                slideButtons.emplace_back(dot);
            }
        }
    }
    // A carousel set up while hidden (a view not open yet) sets up when it is shown.
    setUpPending_ = true;
    // Kept for OnEnable, which starts the set-up later if the carousel is hidden now or becomes
    // hidden before the set-up ends.
    pendingInitialSlide_ = initialSlide;
    // An earlier set-up may still be waiting for its slides; left running, it would finish beside
    // the new one and initialize the drag handler twice.
    StopRoutine("SetUp");
    if (Object()->ActiveInHierarchy()) StartRoutine(SetUpRoutine(initialSlide), "SetUp");
    if (auto* loading = loadingIndicator.Get()) loading->Object()->SetActive(false);
}

Engine::Routine PromotionControl::SetUpRoutine(int initialSlide) {
    for (;;) {
        // Checked again each frame. With no slides nothing waits, and the handler below is then
        // set inactive and ignores every move.
        bool waiting = false;
        for (const auto& slide : slides)
            if (slide && slide->Object()->ActiveSelf() && !slide->VideoPlayerInitialized()) waiting = true;
        if (!waiting) break;
        co_await Engine::NextFrame();
    }
    // The strip snaps to the selected slide at once, so it needs the width of this frame.
    Layout();
    if (auto* handler = dragHandler.Get()) {
        // The handler selects a slide inside this call, so OnSlideChanged runs before it returns;
        // the slides and dots must already be built.
        handler->Initialize(
            !slides.empty(), [this](int i) { OnSlideChanged(i); }, [this] { OnDragStarted(); },
            [this] { OnDragEnded(); }, initialSlide);
    }
    isInitialized = true;
    // Cleared only here, so a set-up cut off by OnDisable starts again from the beginning in
    // OnEnable.
    setUpPending_ = false;
    // The set-up ends here; from now on the stay timer is the carousel's only routine.
    RestartStayTimer();
}

// Stopping the running timer first begins a full wait and keeps two timers from advancing the
// strip together. A hidden carousel starts none until OnEnable.
void PromotionControl::RestartStayTimer() {
    StopRoutine("StayTimer");
    if (Object()->ActiveInHierarchy()) StartRoutine(StayTimer(), "StayTimer");
}

Engine::Routine PromotionControl::StayTimer() {
    // Each slide stays once for its own time: a wait of its own before the first one would
    // keep the first slide (and every slide picked by hand) twice as long.
    for (;;) {
        int c = CurrentSlide();
        PromotionControlSlide* slide =
            c >= 0 && c < static_cast<int>(slides.size()) ? slides[static_cast<std::size_t>(c)].Get() : nullptr;
        const auto* promotion = slide ? slide->SpecialPromotion().get() : nullptr;
        // A video length above zero replaces stayDuration: a 12 second video stays 12 seconds,
        // while a missing or zero length gives the default 5.
        if (promotion && promotion->BannerVideoLength && *promotion->BannerVideoLength > 0) {
            co_await Engine::WaitSeconds(*promotion->BannerVideoLength);
        } else if (!slides.empty()) {
            co_await Engine::WaitSeconds(stayDuration);
        } else {
            // With no slides the loop must still yield, or it would spin within one frame for
            // ever.
            co_await Engine::NextFrame();
            continue;
        }
        // The next pass reads the index again, so its wait is that of the slide selected here.
        if (auto* handler = dragHandler.Get()) handler->NextSlide(true);
    }
}

void PromotionControl::Update() { Layout(); }

// Three slides in an area of 1080 by 400 give cells of that size and a strip of 3240 by 400.
// Without slides or a root the handler keeps its last width.
void PromotionControl::Layout() {
    if (slides.empty()) return;
    Engine::RectTransform* root = rootTransform.Get();
    if (!root) return;
    Engine::Vector2 size = root->GetRect().Size();
    if (auto* grid = gridLayout.Get()) {
        grid->SetCellSize(size);
        if (auto* strip = Engine::RectTransform::Of(grid->Object()))
            strip->SetSizeDelta({size.x * static_cast<float>(slides.size()), size.y});
    }
    if (auto* handler = dragHandler.Get()) handler->Tick(size.x);
}

void PromotionControl::OnSlideChanged(int index) {
    // The active dot is the record of the slide shown before, so it must be read before the dots
    // are updated.
    int previous = -1;
    for (std::size_t i = 0; i < slideButtons.size(); ++i)
        if (slideButtons[i] && slideButtons[i]->IsActive()) {
            previous = static_cast<int>(i);
            break;
        }
    for (std::size_t i = 0; i < slideButtons.size(); ++i)
        if (slideButtons[i]) slideButtons[i]->SetActive(static_cast<int>(i) == index);
    // A drag from slide 1 to 2 reports 2 on crossing and again on release; the second time the dot
    // already matches, so nothing is logged twice.
    if (index < 0 || index == previous || index >= static_cast<int>(slides.size())) return;
    PromotionControlSlide* slide = slides[static_cast<std::size_t>(index)].Get();
    if (!slide || !slide->SpecialPromotion()) return;
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    // The dots still follow the slides behind an open window, but no slide event is logged.
    if (windows && windows->OpenWindowsCount() > 0) return;
    const auto& promotion = *slide->SpecialPromotion();
    AnalyticsEvent::Log(aeModuleName, "banner_slide", promotion.Name, DetailsOf(promotion));
}

// Restarting the timer keeps an advance that was already nearly due from moving the strip right
// after the click.
void PromotionControl::OnDotClicked(int index) {
    StopAllRoutines();
    RestartStayTimer();
    if (auto* handler = dragHandler.Get()) handler->SetCurrentSlide(index);
}

void PromotionControl::OnPrevClicked() {
    StopAllRoutines();
    RestartStayTimer();
    if (auto* handler = dragHandler.Get()) handler->PrevSlide(false);
}

void PromotionControl::OnNextClicked() {
    StopAllRoutines();
    RestartStayTimer();
    // Without looping the handler limits the index, so a click on the last slide stays there.
    if (auto* handler = dragHandler.Get()) handler->NextSlide(false);
}

// Without the timer the strip cannot advance under the finger; OnDragEnded starts it again.
void PromotionControl::OnDragStarted() { StopAllRoutines(); }

void PromotionControl::OnDragEnded() {
    StopAllRoutines();
    RestartStayTimer();
}

void PromotionControl::ClickButton(const std::shared_ptr<Database::Models::SpecialPromotion>& specialPromotion) {
    if (!specialPromotion) return;
    // Logged before the window is looked up, so the event counts the tap even when no window
    // opens.
    AnalyticsEvent::Log(aeModuleName, "banner_open", specialPromotion->Name, DetailsOf(*specialPromotion));
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (!windows) return;
    if (auto* window = windows->GetWindow<Windows::PromotionBannerWindow>()) window->Open(specialPromotion, true);
}

void PromotionControl::OnEnable() {
    // A pending set-up comes first, since it starts the timer itself when it ends. Before the
    // first Initialize neither case holds and nothing starts.
    if (setUpPending_) StartRoutine(SetUpRoutine(pendingInitialSlide_), "SetUp");
    else if (isInitialized) RestartStayTimer();
}

void PromotionControl::OnDisable() { StopAllRoutines(); }

}  // namespace Orvalis::UI::Controls
