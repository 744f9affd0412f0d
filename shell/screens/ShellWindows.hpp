#pragma once
// The shell's general window resources: "Windows/MessageWindow", "Windows/DialogWindow" and
// "Windows/OnboardingWindow" (the tutorials' hint bubble).
namespace Orvalis {

void RegisterShellWindows();

}  // namespace Orvalis
