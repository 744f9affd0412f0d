/*
 * Runs the onboarding sequences one at a time and keeps the completed ids in the preferences.
 * ShowOnboarding shows a request, queues it in waiting_ or, when it need not be shown, runs its
 * callback. NextStep opens one bubble per step, and each bubble's callback leads to the next step.
 * AddOnboarding ends a sequence: it frees showing_, schedules the queue and runs the pending
 * callback. Awake loads the completed ids, so it has to run before a request can be judged.
 */
#include "shell/app/WindowsController.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/Prefs.hpp"
#include "engine/localization/StringTables.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "engine/device/ShareSheet.hpp"
#include "shell/onboarding/OnboardingWindow.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::ApplicationManagement {

namespace {

// An empty id counts as blank too, since all_of is true for an empty range. Blank ids are not
// stored and are not reported as completed.
bool IsBlank(const std::string& id) {
    return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c); });
}

std::string OnboardingText(const std::string& entry) {
    if (LocalizationController* localization = LocalizationController::Instance.Get())
        return localization->GetLocalizedString("Onboarding", entry);
    return Engine::StringTables::Default().GetLocalizedString("Onboarding", entry);
}

// Gives ShowingTutorials something that outlives the call to refer to while no sequence is
// showing.
const std::vector<Tutorial>& NoTutorials() {
    static const std::vector<Tutorial> none;
    return none;
}

}  // namespace

void WindowsController::Awake() {
    WindowManager::Awake();
    Instance = this;
    Engine::ShareSheet::OnTextCopied().Subscribe(this, [this](const Engine::SharedItem&) { ShowTextCopiedMessage(); });
    isOnboardingEnabled_ = Engine::Prefs::GetInt("OnboardingEnabled", 1) != 0;
    completedOnboardings.clear();
    std::string stored = Engine::Prefs::GetString("Onboarding", "");
    std::size_t start = 0;
    // Splits the stored list at semicolons and skips empty pieces: "Welcome;;Menu" gives "Welcome"
    // and "Menu". The last id needs no semicolon after it.
    while (start < stored.size()) {
        std::size_t end = stored.find(';', start);
        if (end == std::string::npos) end = stored.size();
        if (end > start) completedOnboardings.push_back(stored.substr(start, end - start));
        start = end + 1;
    }
}

void WindowsController::ShowTextCopiedMessage() {
    auto* localization = LocalizationController::Instance.Get();
    bool english = localization && localization->CurrentLocale() == Locale::EN;
    if (auto* message = GetWindow<UI::Windows::MessageWindow>())
        message->Open(english ? "The text was copied to the clipboard." : "Tekst je kopiran u međuspremnik.",
                      UI::Windows::MessageType::Info, true);
}

bool WindowsController::HasOnboarding(const std::string& id) const {
    return !IsBlank(id) &&
           std::find(completedOnboardings.begin(), completedOnboardings.end(), id) != completedOnboardings.end();
}

const std::string& WindowsController::ShowingOnboardingId() const {
    static const std::string none;
    return showing_ ? showing_->id : none;
}

const std::vector<Tutorial>& WindowsController::ShowingTutorials() const {
    return showing_ ? showing_->tutorials : NoTutorials();
}

int WindowsController::ShowingStep() const { return showing_ ? showing_->current : -1; }

bool WindowsController::MustWait() const {
    return held_ || (showing_ && showing_->id == WELCOME_ONBOARDING_ID);
}

std::vector<std::string> WindowsController::WaitingOnboardingIds() const {
    std::vector<std::string> ids;
    for (const Request& request : waiting_) ids.push_back(request.id);
    return ids;
}

void WindowsController::ShowOnboarding(const std::string& id, std::vector<Tutorial> tutorials, bool force,
                                       std::function<void()> onDone) {
    bool wouldShow = (isOnboardingEnabled_ || force) && !HasOnboarding(id);
    // A repeated request for the sequence already showing is not queued; it replaces that one and
    // starts again at the first step.
    if (wouldShow && MustWait() && !(showing_ && showing_->id == id)) {
        // It keeps its own callback; the one of the sequence showing stays pending.
        waiting_.push_back(Request{id, std::move(tutorials), force, std::move(onDone)});
        return;
    }
    // A callback still pending from an earlier sequence is dropped.
    onDoneCallback = std::move(onDone);
    if ((isOnboardingEnabled_ || force) && !HasOnboarding(id)) {
        auto sequence = std::make_shared<Sequence>();
        sequence->id = id;
        sequence->tutorials = std::move(tutorials);
        // Set before the first step, because a sequence without steps goes straight on to
        // AddOnboarding, which frees showing_ only when the id matches.
        showing_ = sequence;
        NextStep(sequence);
        return;
    }
    RunPendingCallback();
}

// The index starts at -1 and is raised before use. With three steps the calls open 0, 1 and 2, the
// last flagged as final because 2 >= 3 - 1; the fourth call reaches 3 and completes the sequence.
void WindowsController::NextStep(const std::shared_ptr<Sequence>& sequence) {
    ++sequence->current;
    int count = static_cast<int>(sequence->tutorials.size());
    if (sequence->current < count) {
        const Tutorial& step = sequence->tutorials[static_cast<std::size_t>(sequence->current)];
        std::string text = OnboardingText(step.MessageText);
        Onboarding::OnboardingWindow* bubble = GetWindow<Onboarding::OnboardingWindow>();
        if (!bubble) return;
        // The bubble may outlive this controller, so its callbacks check a weak reference. The
        // captured shared pointer keeps the steps alive even if showing_ has moved on.
        Engine::Ref<WindowsController> self(this);
        std::string id = sequence->id;
        bubble->Open(
            text, sequence->current >= count - 1, step.ContextObject.Get(), step.ContextHeightAdjust,
            [self, sequence] {
                if (self) self->NextStep(sequence);
            },
            [self, id] {
                if (self) self->AddOnboarding(id);
            });
        return;
    }
    AddOnboarding(sequence->id);
    RunPendingCallback();
}

void WindowsController::AddOnboarding(const std::string& id) {
    // An id is stored once, and the whole list is written again each time, joined with semicolons
    // as Awake reads it.
    if (!IsBlank(id) && !HasOnboarding(id)) {
        completedOnboardings.push_back(id);
        std::string joined;
        for (const std::string& done : completedOnboardings) joined += (joined.empty() ? "" : ";") + done;
        Engine::Prefs::SetString("Onboarding", joined);
    }
    // Freed before the callback runs, so that a callback asking for another sequence is not made
    // to wait for a welcome tutorial that has just ended. The queue moves a frame later and yields
    // to that new sequence.
    if (showing_ && showing_->id == id) {
        showing_.reset();
        ScheduleWaiting();
    }
    RunPendingCallback();
}

void WindowsController::HoldOnboarding(bool hold) {
    if (hold == held_) return;
    held_ = hold;
    Onboarding::OnboardingWindow* bubble = GetWindow<Onboarding::OnboardingWindow>();
    if (hold) {
        if (showing_ && bubble && bubble->IsOpen()) {
            bubble->Withdraw();
            // Offsets the increment in NextStep: held at step 2, the index drops to 1, and the
            // release raises it to 2 and opens the same bubble again.
            --showing_->current;  // shown again from this step
        }
        return;
    }
    // An interrupted sequence comes back before the queue gets its turn; the queue is scheduled
    // again when that sequence ends.
    if (showing_ && !(bubble && bubble->IsOpen())) {
        NextStep(showing_);
        return;
    }
    ScheduleWaiting();
}

void WindowsController::ScheduleWaiting() {
    // The flag keeps a second routine from starting while one is waiting for its frame.
    if (waiting_.empty() || waitingScheduled_) return;
    waitingScheduled_ = true;
    StartRoutine(ShowWaitingRoutine(), "ShowWaitingOnboarding");
}

Engine::Routine WindowsController::ShowWaitingRoutine() {
    co_await Engine::NextFrame();
    waitingScheduled_ = false;
    // Judged again after the frame, as things may have changed. The requests stay queued; the end
    // of the showing sequence or the release of the hold schedules another try.
    if (waiting_.empty() || MustWait() || showing_) co_return;
    // Taken off the queue before it is shown, since its callback may run at once and ask for more
    // sequences.
    Request next = std::move(waiting_.front());
    waiting_.pop_front();
    ShowOnboarding(next.id, std::move(next.tutorials), next.force, std::move(next.onDone));
    // One that did not show (hints went off, completed meanwhile) makes way for the next.
    if (!showing_) ScheduleWaiting();
}

void WindowsController::EnableOnboarding(bool state) {
    if (state != isOnboardingEnabled_) {
        isOnboardingEnabled_ = state;
        Engine::Prefs::SetInt("OnboardingEnabled", state ? 1 : 0);
        if (state) ResetOnboarding();
    }
    // No further bubble is needed for the caller to go on, so its callback runs now instead of at
    // the end of the sequence.
    if (!state) RunPendingCallback();
}

void WindowsController::ResetOnboarding() {
    completedOnboardings.clear();
    Engine::Prefs::DeleteKey("Onboarding");
}

// Moves the callback out and clears the member before the call: the callback may itself call
// ShowOnboarding, and clearing afterwards would wipe the new one. This way each callback runs at
// most once.
void WindowsController::RunPendingCallback() {
    auto callback = std::move(onDoneCallback);
    onDoneCallback = nullptr;
    if (callback) callback();
}

}  // namespace Orvalis::ApplicationManagement
