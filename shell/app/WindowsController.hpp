#pragma once
// The app's one window manager, on the main scene, with the tutorials on top: sequences of
// hint bubbles (OnboardingWindow) shown once per installation. A sequence is completed when
// the user finishes it, closes it or skips it; switching hints off keeps the completed ids,
// switching them on again forgets them all.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/windows/WindowManager.hpp"
#include "shell/app/Tutorial.hpp"

namespace Orvalis::ApplicationManagement {

class WindowsController : public Nimbrel::UI::Views::WindowManager {
public:
    static inline Engine::Ref<WindowsController> Instance;

    bool IsOnboardingEnabled() const { return isOnboardingEnabled_; }
    // Writing the property directly stores nothing; EnableOnboarding does.
    void SetOnboardingEnabled(bool enabled) { isOnboardingEnabled_ = enabled; }
    // True when the id is not blank and completed.
    bool HasOnboarding(const std::string& id) const;
    // Marks a sequence completed (stored in "Onboarding") and runs the pending callback.
    void AddOnboarding(const std::string& id);
    // Hints on or off ("OnboardingEnabled"); switching on forgets every completed id.
    void EnableOnboarding(bool state);
    void ResetOnboarding();
    const std::vector<std::string>& CompletedOnboardings() const { return completedOnboardings; }

    // The welcome tutorial: the main menu stays locked until it is completed.
    static constexpr const char* WELCOME_ONBOARDING_ID = "Welcome";

    // Shows the sequence `id` step by step when hints are on (or `force`) and it is not
    // completed yet; otherwise runs the callback at once. A new call replaces a sequence still
    // showing, whose callback is dropped; but the welcome tutorial is never replaced (the menu
    // would stay locked): a sequence asked for while it shows waits until it ends, and so does
    // one asked for while the bubbles are held. Waiting sequences follow in the order asked.
    void ShowOnboarding(const std::string& id, std::vector<Tutorial> tutorials, bool force,
                        std::function<void()> onDoneCallback);
    // While held, no bubble is on screen: a slide gallery shows, and its controls must not be
    // covered. The sequence showing is put away and comes back at the same step once released.
    void HoldOnboarding(bool hold);
    bool OnboardingHeld() const { return held_; }
    // Sequences waiting for the welcome tutorial or the hold to end, in order.
    std::vector<std::string> WaitingOnboardingIds() const;
    // The sequence shown now ("" when none), its steps and the index of the step on screen.
    const std::string& ShowingOnboardingId() const;
    const std::vector<Tutorial>& ShowingTutorials() const;
    int ShowingStep() const;

    // Component
    void Awake() override;

private:
    // Where there is no share sheet, a shared text goes onto the clipboard; the user is told.
    void ShowTextCopiedMessage();
    struct Sequence {
        std::string id;
        std::vector<Tutorial> tutorials;
        int current = -1;
    };

    struct Request {
        std::string id;
        std::vector<Tutorial> tutorials;
        bool force = false;
        std::function<void()> onDone;
    };

    void NextStep(const std::shared_ptr<Sequence>& sequence);
    void RunPendingCallback();
    // Whether a sequence asked for now has to wait.
    bool MustWait() const;
    // Shows the first waiting sequence at the next frame, once nothing holds it back (a skip
    // that switches hints off finishes before it is judged).
    void ScheduleWaiting();
    Engine::Routine ShowWaitingRoutine();

    std::vector<std::string> completedOnboardings;
    bool isOnboardingEnabled_ = true;
    std::function<void()> onDoneCallback;
    std::shared_ptr<Sequence> showing_;
    std::deque<Request> waiting_;
    bool held_ = false;
    bool waitingScheduled_ = false;
};

}  // namespace Orvalis::ApplicationManagement
