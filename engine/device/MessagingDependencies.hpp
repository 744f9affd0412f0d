#pragma once
// The messaging platform's dependency check at start-up. A healthy device answers Available,
// on the main thread in the next frame; tests can make it answer any other status.
#include "engine/core/Task.hpp"

namespace Engine {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The status's name as written above ("Available", "UnavailableMissing", ...).
const char* DependencyStatusName(DependencyStatus status);

class MessagingDependencies {
public:
    static Task<DependencyStatus> CheckAndFixDependenciesAsync();
    // The platform's default app instance: made on first touch.
    static void TouchDefaultApp();
    static bool DefaultAppCreated();

    // Tests, for the current player: the status the check answers.
    static void SetStatus(DependencyStatus status);
};

}  // namespace Engine
