/*
 * Initialize publishes the component through the static Instance; the save and load hooks both
 * answer false, so the reminder hour keeps its initial -1, outside the 1 to 24 range given by the
 * constants, until other code assigns it.
 */
#pragma once
// A saveable that holds a reminder time and stores nothing.
#include "data/settings/IUserSaveable.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Orvalis::User::Management::Notifications {

class NotificationsManager : public Engine::Component, public IUserSaveable {
public:
    static inline Engine::Ref<NotificationsManager> Instance;

    static constexpr int DEFAULT_REMINDER_TIME_IN_HOURS = 20;
    static constexpr int MIN_REMINDER_TIME_IN_HOURS = 1;
    static constexpr int MAX_REMINDER_TIME_IN_HOURS = 24;

    int ReminderTimeInHours = -1;

    // IUserSaveable
    void Initialize() override { Instance = this; }
    bool OnSaveUserSettings() override { return false; }
    bool OnLoadUserSettings() override { return false; }
};

}  // namespace Orvalis::User::Management::Notifications
