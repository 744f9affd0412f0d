#pragma once
// The app's one window manager, on the main scene, with the tutorials on top: sequences of
// hint bubbles (OnboardingWindow) shown once per installation. A sequence is completed when
// the user finishes it, closes it or skips it; switching hints off keeps the completed ids,
// switching them on again forgets them all.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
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

    // Shows the sequence `id` step by step when hints are on (or `force`) and it is not
    // completed yet; otherwise runs the callback at once. A new call replaces a sequence still
    // showing, whose callback is dropped.
    void ShowOnboarding(const std::string& id, std::vector<Tutorial> tutorials, bool force,
                        std::function<void()> onDoneCallback);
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

    void NextStep(const std::shared_ptr<Sequence>& sequence);
    void RunPendingCallback();

    std::vector<std::string> completedOnboardings;
    bool isOnboardingEnabled_ = true;
    std::function<void()> onDoneCallback;
    std::shared_ptr<Sequence> showing_;
};

}  // namespace Orvalis::ApplicationManagement
