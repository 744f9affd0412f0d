#pragma once
// The settings windows the profile view opens ("Windows/LanguageWindow", "Windows/HapticsWindow",
// "Windows/OnboardingSettingsWindow", "Windows/FontSizeWindow"), the two legal texts
// ("Windows/AboutWindow_PrivacyPolicy", "Windows/AboutWindow_TermsOfUse") and the reminders
// window that nothing opens ("Windows/RemindersWindow").
namespace Orvalis {

void RegisterSettingsWindows();

}  // namespace Orvalis
